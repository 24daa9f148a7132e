/*
 * Drives the planner and reminders screens end to end through the navigator, the cloud store and
 * the local notification queue, and checks that the module's screens are registered. Each test
 * opens a screen by its registered name, acts through clicks and dialog fields, then polls with
 * waitFor until the effect shows up in the visible texts, the stored documents or the pending
 * notifications, because store writes and listener callbacks land after the click returns. The
 * clock is pinned with setNow so scheduled times compare exactly, and storeDown is paired with
 * storeUp inside a test to force one failed write and then a retry. PlannerTest's helpers fill the
 * add-session dialog and read the sessions collection; RemindersTest reuses them under its own
 * name.
 */
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/TimeModule/PlannerScreen.h"
#include "app/TimeModule/Reminders/RemindersScreen.h"
#include "app/TimeModule/Reminders/reminder_service.h"
#include "app/TimeModule/reminder_rules.h"
#include "app/TimeModule/module_ui.h"
#include "module_fixture.h"
#include "platform/cloud/firestore.h"
#include "platform/notifications/local_notifications.h"

using namespace zv::app::time;
using namespace zv::app::time::test;
using zv::LocalNotifications;
using zv::NotificationRepeat;
using zv::PendingNotification;
namespace cloud = zv::cloud;
using zv::test::visibleTexts;
using zv::test::waitFor;

namespace {

class PlannerTest : public ModuleTest {
protected:
    bool shows(const QString& text) { return visibleTexts(top()).contains(text); }
    // Start and end are optional: an invalid QTime skips that picker. Days are clicked in the
    // order given, so a name listed twice clicks the same toggle twice and leaves it off.
    void fillDialog(const QString& subject, QTime start, QTime end, const QStringList& days)
    {
        auto* field = nav->findChild<QLineEdit*>("Subject");
        ASSERT_TRUE(field);
        field->setText(subject);
        if (start.isValid()) {
            zv::test::click(nav->findChild<QWidget*>("startTime"));
            pickInSheet(start);
        }
        if (end.isValid()) {
            zv::test::click(nav->findChild<QWidget*>("endTime"));
            pickInSheet(end);
        }
        for (const QString& d : days)
            ASSERT_TRUE(clickName(d)) << d.toStdString();
    }
    // Returns null once the dialog has closed, which is how the tests tell that a refused add left
    // the dialog open.
    QPushButton* addButton() { return nav->findChild<QPushButton*>("addSessionButton"); }
    // Reads the collection straight from the store by blocking on the coroutine, so the count
    // reflects what was written, not what the screen lists.
    QList<cloud::DocumentSnapshot> sessions()
    {
        return QCoro::waitFor(cloud::Firestore::instance().collection(userPath("sessions")).get()).docs();
    }
};

using RemindersTest = PlannerTest;

// The pointer points into the given list, so the list must outlive it; tests copy pending() into a
// local before several lookups, and a lookup on the temporary is only used within the same
// expression.
const PendingNotification* findPending(const QList<PendingNotification>& all, int id)
{
    for (const auto& p : all)
        if (p.id == id) return &p;
    return nullptr;
}

// Matches on the accessible name, not the object name; on a miss it records a non-fatal failure
// naming the switch and returns null.
QCheckBox* switchNamed(QWidget* root, const QString& name)
{
    for (QCheckBox* b : root->findChildren<QCheckBox*>())
        if (b->accessibleName() == name) return b;
    ADD_FAILURE() << "no switch " << name.toStdString();
    return nullptr;
}

// Counts over the whole pending queue, so alerts left from earlier steps of the same test are
// included.
int countChannel(const QString& channel)
{
    int n = 0;
    for (const auto& p : LocalNotifications::instance().pending())
        if (p.channel == channel) ++n;
    return n;
}

} // namespace

TEST_F(PlannerTest, SessionsAreAddedListedLiveAndDeleted)
{
    auto* planner = open<PlannerScreen>("PlannerScreen");
    ASSERT_TRUE(waitFor([&] { return shows("No sessions yet. Add one!"); }));

    ASSERT_TRUE(clickName("Add Session"));
    // Mon is clicked twice and ends up off, so only Wed and Fri are stored; the surrounding spaces
    // of the subject are trimmed and 21:30 is stored as 9:30 PM.
    fillDialog("  Current Affairs  ", QTime(21, 30), QTime(20, 0), {"Wed", "Mon", "Fri", "Mon"});
    zv::test::click(addButton());
    ASSERT_TRUE(waitFor([&] { return planner->currentMessage() == "Session added successfully!"; }));
    ASSERT_TRUE(waitFor([&] { return shows("Current Affairs"); })) << "the list follows the store";
    EXPECT_TRUE(shows("9:30 PM - 8:00 PM")) << "an end before the start is kept as entered";
    const auto docs = sessions();
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].get("subject").toString(), "Current Affairs");
    EXPECT_EQ(docs[0].get("days").toStringList(), QStringList({"Wed", "Fri"}));
    EXPECT_EQ(docs[0].get("startTime").toString(), "9:30 PM");

    // Incomplete input does nothing and keeps the dialog.
    ASSERT_TRUE(clickName("Add Session"));
    // A subject of only spaces is empty once trimmed, so the add is refused; the dialog keeps the
    // times and day already picked, which is why setting a real subject and clicking again is
    // enough.
    fillDialog("   ", QTime(9, 0), QTime(10, 0), {"Tue"});
    zv::test::click(addButton());
    EXPECT_TRUE(addButton()) << "still open";
    nav->findChild<QLineEdit*>("Subject")->setText("Essay");
    zv::test::click(addButton());
    ASSERT_TRUE(waitFor([&] { return shows("Essay"); }));
    const QStringList texts = visibleTexts(top());
    // A lower index for Essay means it is listed above the older session.
    EXPECT_LT(texts.indexOf("Essay"), texts.indexOf("Current Affairs")) << "newest first";

    // Delete: the card goes when the store says so.
    zv::test::click(zv::test::findByName(top(), "Delete"));
    // The card disappears only after the store reports the delete, so this waits rather than
    // checking at once.
    ASSERT_TRUE(waitFor([&] { return !shows("Essay"); }));
    // One document left proves the delete reached the store and not just the list.
    EXPECT_EQ(sessions().size(), 1);
}

TEST_F(PlannerTest, FailedAddKeepsTheInputAndSaysSo)
{
    auto* planner = open<PlannerScreen>("PlannerScreen");
    ASSERT_TRUE(waitFor([&] { return shows("No sessions yet. Add one!"); }));
    ASSERT_TRUE(clickName("Add Session"));
    fillDialog("Pakistan Affairs", QTime(9, 5), QTime(10, 0), {"Thu"});
    // The store goes down only after the dialog is filled, so the only step that fails is the
    // write.
    storeDown();
    zv::test::click(addButton());
    ASSERT_TRUE(waitFor([&] { return planner->currentMessage() == "Could not add the session. Please try again."; }));
    auto* field = nav->findChild<QLineEdit*>("Subject");
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_EQ(field->text(), "Pakistan Affairs");
    // The chosen start survives the failure in the tile's accessible name, written with no leading
    // zero on the hour.
    EXPECT_EQ(nav->findChild<QWidget*>("startTime")->accessibleName(), "9:05 AM");
    storeUp();
    zv::test::click(addButton());
    // Allows up to 8000 ms here, since the first write after the store comes back can take longer.
    ASSERT_TRUE(waitFor([&] { return planner->currentMessage() == "Session added successfully!"; }, 8000));
    EXPECT_EQ(sessions().value(0).get("days").toStringList(), QStringList({"Thu"}));
}

TEST_F(PlannerTest, TwentyFourHourTimeTexts)
{
    // With 24-hour time on, both ends are shown as 21:30 and 22:00 instead of the 12-hour form.
    setUse24HourTime(true);
    open<PlannerScreen>("PlannerScreen");
    ASSERT_TRUE(clickName("Add Session"));
    fillDialog("Maths", QTime(21, 30), QTime(22, 0), {"Sat"});
    zv::test::click(addButton());
    ASSERT_TRUE(waitFor([&] { return shows("21:30 - 22:00"); }));
}

TEST_F(RemindersTest, SwitchesScheduleAtKarachiTimes)
{
    // 08:59 on a Monday is one minute before the 09:00 daily slot, so the daily reminder still
    // falls on the same day.
    setNow(karachi(2026, 3, 9, 8, 59)); // Monday
    auto* screen = open<RemindersScreen>("RemindersScreen");
    ASSERT_TRUE(waitFor([&] { return screen->currentMessage() == "Daily reminder set for 9:00"; }));
    for (const char* name : {"Daily Study Reminder", "Session Start Alerts", "Weekly Progress Report"})
        EXPECT_TRUE(switchNamed(screen, name)->isChecked()) << name;
    EXPECT_TRUE(log().contains("🎉 Notification initialization complete!"));
    // Waits for the weekly report to be queued before reading the queue, so both defaults are in
    // place when the list is copied.
    ASSERT_TRUE(waitFor([&] { return findPending(LocalNotifications::instance().pending(), kWeeklyReportId); }));
    auto pending = LocalNotifications::instance().pending();
    const auto* daily = findPending(pending, kDailyReminderId);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->next, karachi(2026, 3, 9, 9, 0)) << "the same day at 09:00";
    EXPECT_EQ(daily->repeat, NotificationRepeat::Daily);
    EXPECT_EQ(daily->channel, "daily_reminder");
    const auto* weekly = findPending(pending, kWeeklyReportId);
    EXPECT_EQ(weekly->next, karachi(2026, 3, 15, 18, 0)) << "the Sunday six days later";
    EXPECT_EQ(weekly->repeat, NotificationRepeat::Weekly);
    EXPECT_FALSE(docExists(userPath("settings/reminders"))) << "written only by a flip";

    // A session planned elsewhere gets its alert through the one listener.
    setNow(karachi(2026, 3, 9, 8, 50));
    writeDoc(userPath("sessions/s1"), {{"subject", "Maths"}, {"startTime", "9:00 AM"}, {"endTime", "10:00 AM"},
                                       {"days", QVariantList{"Mon", "Thu"}}});
    // Monday is weekday 1 and Thursday 4; each day of a session gets its own id.
    const int mon = sessionAlertId("s1", 1), thu = sessionAlertId("s1", 4);
    ASSERT_TRUE(waitFor([&] { return countChannel("study_sessions") == 2; }));
    pending = LocalNotifications::instance().pending();
    // The alert goes five minutes before the start: 9:00 AM gives 08:55.
    EXPECT_EQ(findPending(pending, mon)->next, karachi(2026, 3, 9, 8, 55));
    EXPECT_EQ(findPending(pending, mon)->title, "Upcoming Session: Maths");
    EXPECT_EQ(findPending(pending, mon)->body, "Your Maths session starts in 5 minutes. Get ready!");
    EXPECT_EQ(findPending(pending, thu)->next, karachi(2026, 3, 12, 8, 55));
    // The label says Today because at 08:50 on Monday the 09:00 Monday session has not started
    // yet.
    ASSERT_TRUE(waitFor([&] { return visibleTexts(screen).contains("Today at 09:00 AM"); }));
    EXPECT_TRUE(visibleTexts(screen).contains("Upcoming Sessions"));

    // Session alerts off: only they go; the document holds all four keys.
    zv::test::click(switchNamed(screen, "Session Start Alerts"));
    ASSERT_TRUE(waitFor([&] { return countChannel("study_sessions") == 0; }));
    pending = LocalNotifications::instance().pending();
    EXPECT_TRUE(findPending(pending, kDailyReminderId));
    EXPECT_TRUE(findPending(pending, kWeeklyReportId));
    const QVariantMap settings = readDoc(userPath("settings/reminders"));
    EXPECT_EQ(settings.value("sessionStartAlerts"), QVariant(false));
    // breakTimeReminder was never flipped here and is still written as false with the other three
    // keys.
    EXPECT_EQ(settings.value("breakTimeReminder"), QVariant(false));
    EXPECT_EQ(settings.value("dailyStudyReminder"), QVariant(true));
    EXPECT_EQ(settings.value("weeklyProgressReport"), QVariant(true));

    // With alerts off, a changed plan schedules nothing; on again, it does.
    writeDoc(userPath("sessions/s2"), {{"subject", "Essay"}, {"startTime", "4:00 PM"}, {"days", QVariantList{"Wed"}}});
    // A fixed pump rather than waitFor, because the check is that nothing is scheduled; 300 ms
    // gives the session listener time to react.
    zv::test::pump(300);
    EXPECT_EQ(countChannel("study_sessions"), 0);
    zv::test::click(switchNamed(screen, "Session Start Alerts"));
    // Three alerts: Monday and Thursday for s1 and Wednesday for s2, which is scheduled even
    // though it has no end time.
    ASSERT_TRUE(waitFor([&] { return countChannel("study_sessions") == 3; }));

    // Deleting a session removes its alerts.
    QCoro::waitFor(cloud::Firestore::instance().doc(userPath("sessions/s1")).remove());
    // Only s2's Wednesday alert is left after s1's document is removed.
    ASSERT_TRUE(waitFor([&] { return countChannel("study_sessions") == 1; }));
    EXPECT_TRUE(findPending(LocalNotifications::instance().pending(), sessionAlertId("s2", 3)));
}

TEST_F(RemindersTest, DailyReminderAfterNineAndStoredSwitchesFirst)
{
    // Stored before the screen opens, so the first scheduling pass must use these values and not
    // the defaults; only the weekly report is on.
    writeDoc(userPath("settings/reminders"), {{"dailyStudyReminder", false}, {"sessionStartAlerts", false},
                                              {"breakTimeReminder", false}, {"weeklyProgressReport", true}});
    writeDoc(userPath("sessions/s1"), {{"subject", "Maths"}, {"startTime", "9:00 AM"}, {"days", QVariantList{"Mon"}}});
    // Sunday 18:00 is exactly the weekly slot.
    setNow(karachi(2026, 3, 15, 18, 0)); // Sunday at 18:00
    auto* screen = open<RemindersScreen>("RemindersScreen");
    ASSERT_TRUE(waitFor([&] { return findPending(LocalNotifications::instance().pending(), kWeeklyReportId); }));
    // Gives any wrongly scheduled daily or session alert time to reach the queue before the checks
    // below.
    zv::test::pump(200);
    // A slot equal to now counts as passed, so the weekly report moves to the following Sunday at
    // 18:00.
    EXPECT_EQ(findPending(LocalNotifications::instance().pending(), kWeeklyReportId)->next, karachi(2026, 3, 22, 18, 0));
    EXPECT_FALSE(findPending(LocalNotifications::instance().pending(), kDailyReminderId)) << "stored off";
    EXPECT_EQ(countChannel("study_sessions"), 0) << "stored off, never scheduled on the defaults";
    EXPECT_FALSE(switchNamed(screen, "Daily Study Reminder")->isChecked());
    // The upcoming card lists Monday's 9:00 AM session as Tomorrow even though session alerts are
    // stored off.
    EXPECT_TRUE(visibleTexts(screen).contains("Tomorrow at 09:00 AM"));

    // Flipped on at 09:01 it is set for tomorrow.
    setNow(karachi(2026, 3, 16, 9, 1));
    // 09:01 is past the 09:00 slot, so turning the switch on sets the reminder for the next day
    // and writes the log line.
    zv::test::click(switchNamed(screen, "Daily Study Reminder"));
    ASSERT_TRUE(waitFor([&] { return findPending(LocalNotifications::instance().pending(), kDailyReminderId); }));
    EXPECT_EQ(findPending(LocalNotifications::instance().pending(), kDailyReminderId)->next, karachi(2026, 3, 17, 9, 0));
    EXPECT_TRUE(log().contains("Time passed, scheduling for tomorrow: "));
}

TEST_F(RemindersTest, FailedSettingsWritePutsTheSwitchBack)
{
    auto* screen = open<RemindersScreen>("RemindersScreen");
    // Waits until the service has its settings, so the flip below starts from a settled switch
    // state.
    ASSERT_TRUE(waitFor([&] { return ReminderService::instance().settingsKnown(); }));
    auto* weekly = switchNamed(screen, "Weekly Progress Report");
    storeDown();
    zv::test::click(weekly);
    ASSERT_TRUE(waitFor([&] { return screen->currentMessage() == "Could not save your reminder settings. Please try again."; }));
    // The failed write undoes the flip in both places: the switch and the service's flags.
    EXPECT_TRUE(weekly->isChecked()) << "back where it was";
    EXPECT_TRUE(ReminderService::instance().flags().weeklyProgressReport);
    storeUp();
}

TEST_F(RemindersTest, CustomReminder)
{
    auto* screen = open<RemindersScreen>("RemindersScreen");
    ASSERT_TRUE(clickName("Custom"));
    ASSERT_TRUE(waitFor([&] { return nav->findChild<QLineEdit*>("Title") != nullptr; }));
    // The empty form is refused at once, so the message is checked without waiting.
    ASSERT_TRUE(clickText("Create Reminder"));
    EXPECT_EQ(screen->currentMessage(), "Please fill all required fields");
    // The spaces around the title are trimmed before it becomes the notification title.
    nav->findChild<QLineEdit*>("Title")->setText("  Review Notes ");
    nav->findChild<QPlainTextEdit*>("Message")->setPlainText("Chapter 3");
    zv::test::click(nav->findChild<QWidget*>("dateTile"));
    QCalendarWidget* cal = nullptr;
    ASSERT_TRUE(waitFor([&] { return (cal = nav->findChild<QCalendarWidget*>()) != nullptr; }));
    // The calendar runs from the pinned clock's date to 365 days after it.
    EXPECT_EQ(cal->minimumDate(), QDate(2026, 3, 9));
    EXPECT_EQ(cal->maximumDate(), QDate(2026, 3, 9).addDays(365));
    cal->setSelectedDate(QDate(2026, 3, 10));
    ASSERT_TRUE(clickText("OK"));
    // The date tile shows day/month/year with no leading zeros.
    EXPECT_EQ(nav->findChild<QWidget*>("dateTile")->accessibleName(), "Date: 10/3/2026");
    ASSERT_TRUE(clickText("Create Reminder"));
    EXPECT_EQ(screen->currentMessage(), "Please fill all required fields") << "no time yet";
    zv::test::click(nav->findChild<QWidget*>("timeTile"));
    pickInSheet(QTime(9, 5));
    ASSERT_TRUE(clickText("Create Reminder"));
    // The confirmation shows day/month and 12-hour time.
    ASSERT_TRUE(waitFor([&] { return screen->currentMessage() == "Custom reminder set for 10/3 at 9:05 AM"; }));
    // Only the custom channel is counted, so the default daily and weekly reminders don't
    // interfere, and exactly one must match.
    int found = 0;
    for (const auto& p : LocalNotifications::instance().pending()) {
        if (p.channel != "custom_reminders") continue;
        ++found;
        EXPECT_EQ(p.title, "Review Notes");
        EXPECT_EQ(p.body, "Chapter 3");
        EXPECT_EQ(p.next, karachi(2026, 3, 10, 9, 5));
    }
    EXPECT_EQ(found, 1);
}

TEST_F(RemindersTest, UpcomingCardFollowsThePlan)
{
    auto* screen = open<RemindersScreen>("RemindersScreen");
    // Waits for the first sessions snapshot and pumps briefly, so an absent card means no sessions
    // rather than data not yet loaded.
    ASSERT_TRUE(waitFor([&] { return ReminderService::instance().sessionsArrived(); }));
    zv::test::pump(50);
    EXPECT_FALSE(visibleTexts(screen).contains("Upcoming Sessions")) << "no session, no card";
    // An unparsable start time: the heading appears because a session exists, but the session
    // itself is left out and the parse error is logged.
    writeDoc(userPath("sessions/bad"), {{"subject", "Broken"}, {"startTime", "nine:30 AM"}, {"days", QVariantList{"Mon"}}});
    ASSERT_TRUE(waitFor([&] { return visibleTexts(screen).contains("Upcoming Sessions"); }));
    EXPECT_FALSE(visibleTexts(screen).contains("Broken")) << "the heading only";
    EXPECT_TRUE(log().contains("Error parsing time: "));
}

TEST(TimeModuleRegistry, ScreensAreRegisteredByName)
{
    // Each name must be registered and must not resolve to a placeholder screen.
    for (const char* name : {"TimerScreen", "PlannerScreen", "RemindersScreen", "AnalyticsScreen"}) {
        EXPECT_TRUE(zv::ui::registry::has(name)) << name;
        EXPECT_FALSE(zv::ui::registry::isPlaceholder(name)) << name;
    }
}
