/*
 * Exercises the timer screen, the floating timer bubble on the dashboard and the saving of study
 * figures, with the module clock held still. Ticks are made by calling TimerService::tickNow
 * directly, so elapsed seconds are exact, and openTimer waits for the screen's figures to load,
 * because saves and the streak write both depend on them. The figures live in study_stats/current
 * and in one daily_stats document per day under the user's path; tests seed them with writeDoc
 * before opening a screen and read them back after confirming Stop & Save in the stop dialog.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "app/TimeModule/TimerScreen.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/floating_timer_button.h"
#include "app/TimeModule/study_stats.h"
#include "app/TimeModule/timer_service.h"
#include "module_fixture.h"

using namespace zv::app::time;
using namespace zv::app::time::test;
using zv::test::findByText;
using zv::test::visibleTexts;
using zv::test::waitFor;

namespace {

class TimerScreenTest : public ModuleTest {
protected:
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
    // returning void; the short pump lets the loaded figures reach the labels.
    TimerScreen* openTimer()
    {
        auto* s = open<TimerScreen>("TimerScreen");
        EXPECT_TRUE(waitFor([&] { return s->stats().loaded(); }));
        zv::test::pump(50);
        return s;
    }
    // Synchronous: n calls count n seconds, whatever the wall clock does.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            TimerService::instance().tickNow();
    }
    bool shows(const QString& text) { return visibleTexts(top()).contains(text); }
    // Stop opens a confirmation, so this waits for its button before clicking it.
    void stopAndSave()
    {
        ASSERT_TRUE(clickName("Stop"));
        ASSERT_TRUE(waitFor([&] { return zv::test::findByText(nav.get(), "Stop & Save") != nullptr; }));
        EXPECT_TRUE(visibleTexts(nav.get()).contains("Stop Session?"));
        ASSERT_TRUE(clickText("Stop & Save"));
    }
    // Both paths are relative and go through userPath before use.
    QString stats() const { return "study_stats/current"; }
    QString day(const QString& d) const { return "daily_stats/" + d; }
};

// A pointer drag in screen coordinates: the grabbed point follows the pointer.
void dragBy(QWidget* w, QPoint delta)
{
    // The grab point is fixed at (50,50) inside the widget; each move is sent with the local point
    // recomputed from the global target, since the widget itself moves during the drag.
    const QPoint startGlobal = w->mapToGlobal(QPoint(50, 50));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(50, 50));
    for (int i = 1; i <= 8; ++i) {
        // Eight equal steps; at i = 8 the offset is exactly delta, so the release point matches
        // the last move.
        const QPoint g = startGlobal + delta * i / 8;
        QMouseEvent move(QEvent::MouseMove, w->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    const QPoint end = startGlobal + delta;
    QMouseEvent up(QEvent::MouseButtonRelease, w->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    // Lets queued events from the drag run before the caller reads the position.
    zv::test::pump(0);
}

} // namespace

TEST_F(TimerScreenTest, SessionCountsAcrossScreensShowsBubbleAndIsSavedOnce)
{
    auto* bubble = static_cast<FloatingTimerButton*>(home->bubble);
    EXPECT_FALSE(bubble->isVisible()) << "no bubble before a session";
    auto* timer = openTimer();
    EXPECT_TRUE(shows("00:00:00"));
    EXPECT_TRUE(shows("Ready to Start"));
    EXPECT_TRUE(shows("Goal: 4h 0m"));

    ASSERT_TRUE(clickName("Start"));
    EXPECT_TRUE(shows("Ready to Start")) << "the look changes with the first tick";
    ticks(1);
    EXPECT_TRUE(shows("00:00:01"));
    EXPECT_TRUE(shows("Focus Time"));
    EXPECT_TRUE(zv::test::findByName(timer, "Pause"));
    EXPECT_TRUE(zv::test::findByName(timer, "Stop"));
    EXPECT_FALSE(zv::test::findByName(timer, "Start"));

    // Back on the dashboard the session keeps counting in the bubble.
    ASSERT_TRUE(clickName("Back"));
    ASSERT_EQ(top(), home);
    ticks(2);
    EXPECT_TRUE(TimerService::instance().isRunning());
    ASSERT_TRUE(waitFor([&] { return bubble->isVisible(); }));
    // The bubble shows minutes and seconds: 1 tick on the timer screen plus 2 on the dashboard
    // gives 00:03.
    EXPECT_EQ(bubble->accessibleName(), "00:03");
    // The starting place on the dashboard before any drag.
    EXPECT_EQ(bubble->pos(), QPoint(20, 600));

    // Dragged, it stays where it was dropped; dragged far out, it stays inside.
    dragBy(bubble, QPoint(100, -300));
    // The bubble moves by the drag: 20 + 100 = 120 and 600 − 300 = 300.
    EXPECT_EQ(bubble->pos(), QPoint(120, 300));
    dragBy(bubble, QPoint(2000, 2000));
    // A drag far past the edge is limited so the whole bubble stays inside the dashboard.
    EXPECT_TRUE(home->rect().contains(bubble->geometry())) << bubble->geometry().x() << "," << bubble->geometry().y();

    // A tap opens a timer screen that shows the running count at once.
    const QPoint kept = bubble->pos();
    zv::test::click(bubble);
    ASSERT_TRUE(waitFor([&] { return top() != home; }));
    auto* again = qobject_cast<TimerScreen*>(top());
    ASSERT_TRUE(again);
    // The new screen shows the running count before its figures have loaded.
    EXPECT_TRUE(shows("00:00:03"));
    EXPECT_TRUE(shows("Focus Time"));
    ASSERT_TRUE(waitFor([&] { return again->stats().loaded(); }));
    ticks(1);

    // "Cancel" in the stop dialog changes nothing.
    ASSERT_TRUE(clickName("Stop"));
    ASSERT_TRUE(waitFor([&] { return zv::test::findByText(nav.get(), "Cancel") != nullptr; }));
    ASSERT_TRUE(clickText("Cancel"));
    EXPECT_TRUE(TimerService::instance().isRunning());
    // 1 + 2 + 1 = 4 ticks; Cancel neither stops nor resets the count.
    EXPECT_EQ(TimerService::instance().elapsedSeconds(), 4);

    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return again->currentMessage() == "Study session saved successfully!"; }));
    EXPECT_TRUE(shows("00:00:00"));
    EXPECT_TRUE(shows("Ready to Start"));
    const QVariantMap s = readDoc(userPath(stats()));
    // A new user's figures all start from zero, so each holds the session's 4 s.
    EXPECT_EQ(s.value("todaySeconds").toLongLong(), 4);
    EXPECT_EQ(s.value("weekSeconds").toLongLong(), 4);
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 4);
    EXPECT_EQ(s.value("lastStudyDate").toString(), "2026-03-09");
    EXPECT_EQ(readDoc(userPath(day("2026-03-09"))).value("seconds").toLongLong(), 4);

    ASSERT_TRUE(clickName("Back"));
    EXPECT_FALSE(bubble->isVisible()) << "a stopped session hides the bubble";
    // The dashboard keeps the bubble's place while hidden.
    EXPECT_EQ(bubble->pos(), kept) << "the same dashboard keeps the place";
}

TEST_F(TimerScreenTest, PausedSessionIsNotCountedTwiceByANewScreen)
{
    // One hour already studied today, with a 4 h goal.
    writeDoc(userPath(stats()), {{"todaySeconds", qint64(3600)}, {"weekSeconds", qint64(3600)}, {"totalSeconds", qint64(3600)},
                                 {"streakDays", qint64(1)}, {"lastStudyDate", "2026-03-09"}, {"lastAppOpenDate", "2026-03-09"},
                                 {"dailyGoal", qint64(14400)}});
    auto* first = openTimer();
    ASSERT_TRUE(waitFor([&] { return shows("1h 0m"); }));
    ASSERT_TRUE(clickName("Start"));
    // 600 ticks are ten minutes.
    ticks(600);
    ASSERT_TRUE(clickName("Pause"));
    EXPECT_TRUE(shows("1h 10m")) << "the paused count stays in today's total";
    // Pausing writes the seconds: 3600 + 600 = 4200.
    ASSERT_TRUE(waitFor([&] { return readDoc(userPath(stats())).value("todaySeconds").toLongLong() == 4200; }));
    (void)first;

    // Leave and come back through the bubble: the stored 600 s are not added again.
    ASSERT_TRUE(clickName("Back"));
    zv::test::click(home->bubble);
    ASSERT_TRUE(waitFor([&] { return top() != home; }));
    auto* second = qobject_cast<TimerScreen*>(top());
    ASSERT_TRUE(waitFor([&] { return second->stats().loaded(); }));
    zv::test::pump(50);
    // The new screen shows the paused count of ten minutes, and today stays 1h 10m because the 600
    // s already saved are not added a second time.
    EXPECT_TRUE(shows("00:10:00"));
    EXPECT_TRUE(shows("1h 10m"));
    EXPECT_FALSE(shows("1h 20m"));

    ASSERT_TRUE(clickName("Start"));
    // 900 more seconds: 4200 + 900 = 5100, shown as 1h 25m; the day document, empty before, holds
    // 600 + 900 = 1500.
    ticks(900);
    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return second->currentMessage() == "Study session saved successfully!"; }));
    EXPECT_TRUE(shows("1h 25m"));
    const QVariantMap s = readDoc(userPath(stats()));
    EXPECT_EQ(s.value("todaySeconds").toLongLong(), 5100);
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 5100);
    EXPECT_EQ(readDoc(userPath(day("2026-03-09"))).value("seconds").toLongLong(), 1500);
}

TEST_F(TimerScreenTest, UnreadableFiguresAreNeverOverwritten)
{
    // todaySeconds is a string, so loading the figures fails.
    writeDoc(userPath(stats()), {{"todaySeconds", "a lot"}, {"totalSeconds", qint64(90000)}, {"lastStudyDate", "2026-03-09"}});
    auto* timer = open<TimerScreen>("TimerScreen");
    ASSERT_TRUE(waitFor([&] { return log().contains("Error loading data: "); }));
    ASSERT_TRUE(clickName("Start"));
    ticks(30);
    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return !timer->currentMessage().isEmpty(); }));
    EXPECT_NE(timer->currentMessage(), "Study session saved successfully!");
    const QVariantMap s = readDoc(userPath(stats()));
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 90000) << "the stored total is untouched";
    // No streak write happened either, since streakDays never appears in the document.
    EXPECT_FALSE(s.contains("streakDays")) << "no streak rule after a failed load";
    // The 30 s stay unsaved under today's date.
    EXPECT_EQ(TimerService::instance().unsaved().value(QDate(2026, 3, 9)), 30) << "the seconds wait for the next save";
}

TEST_F(TimerScreenTest, FailedSaveSaysSoAndLosesNothing)
{
    auto* timer = openTimer();
    // A new user's document is first written by the streak step; waiting here keeps that write
    // ahead of the store going down.
    ASSERT_TRUE(waitFor([&] { return docExists(userPath(stats())); })); // the streak write of a new user
    ASSERT_TRUE(clickName("Start"));
    ticks(20);
    storeDown();
    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return !timer->currentMessage().isEmpty(); }));
    EXPECT_NE(timer->currentMessage(), "Study session saved successfully!");
    EXPECT_TRUE(log().contains("Error saving data: "));
    storeUp();

    // The 20 s from the failed save were kept, so 10 more give 30 in total.
    ASSERT_TRUE(clickName("Start"));
    ticks(10);
    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return timer->currentMessage() == "Study session saved successfully!"; }, 8000));
    const QVariantMap s = readDoc(userPath(stats()));
    EXPECT_EQ(s.value("todaySeconds").toLongLong(), 30);
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 30);
    EXPECT_EQ(s.value("streakDays").toLongLong(), 1);
}

TEST_F(TimerScreenTest, SessionPastMidnightIntoANewWeekIsSplit)
{
    writeDoc(userPath(stats()), {{"todaySeconds", qint64(100)}, {"weekSeconds", qint64(5000)}, {"totalSeconds", qint64(9000)},
                                 {"streakDays", qint64(3)}, {"lastStudyDate", "2026-03-15"}, {"lastAppOpenDate", "2026-03-15"}});
    // Sunday 23:59:57: two ticks stay on Sunday, then the clock jumps to Monday 00:00:01 for the
    // third.
    setNow(karachi(2026, 3, 15, 23, 59, 57)); // Sunday night
    auto* timer = openTimer();
    ASSERT_TRUE(clickName("Start"));
    ticks(2);
    setNow(karachi(2026, 3, 16, 0, 0, 1)); // Monday, a new week
    ticks(1);
    stopAndSave();
    ASSERT_TRUE(waitFor([&] { return timer->currentMessage() == "Study session saved successfully!"; }));
    const QVariantMap s = readDoc(userPath(stats()));
    // Today and week both hold Monday's 1 s, while the total adds all three: 9000 + 3 = 9003.
    EXPECT_EQ(s.value("todaySeconds").toLongLong(), 1);
    EXPECT_EQ(s.value("weekSeconds").toLongLong(), 1) << "the week starts again on Monday";
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 9003);
    EXPECT_EQ(s.value("lastStudyDate").toString(), "2026-03-16");
    EXPECT_EQ(readDoc(userPath(day("2026-03-15"))).value("seconds").toLongLong(), 2);
    EXPECT_EQ(readDoc(userPath(day("2026-03-16"))).value("seconds").toLongLong(), 1);
}

TEST_F(TimerScreenTest, NewDayAndStreakFollowTheDaysOpened)
{
    // A new user: zeros, the default goal, a streak of 1 written alone.
    openTimer();
    ASSERT_TRUE(waitFor([&] { return shows("1 days"); }));
    EXPECT_TRUE(shows("Goal: 4h 0m"));
    ASSERT_TRUE(waitFor([&] { return docExists(userPath(stats())); }));
    QVariantMap s = readDoc(userPath(stats()));
    // The first write for a new user holds only the streak keys and lastUpdated; no figures are
    // written yet.
    EXPECT_EQ(QSet<QString>(s.keyBegin(), s.keyEnd()), QSet<QString>({"streakDays", "lastAppOpenDate", "lastUpdated"}));

    struct Step { QDateTime at; QString shown; } steps[] = {
        {karachi(2026, 3, 9, 22, 0), "1 days"},  // the same day again
        {karachi(2026, 3, 10, 7, 0), "2 days"},  // the next calendar day
        {karachi(2026, 3, 11, 23, 59), "3 days"},
        {karachi(2026, 3, 14, 8, 0), "1 days"},  // a gap
    };
    for (const Step& st : steps) {
        // Leaving and opening a fresh screen at the new time runs the streak rule again.
        ASSERT_TRUE(clickName("Back"));
        setNow(st.at);
        openTimer();
        ASSERT_TRUE(waitFor([&] { return shows(st.shown); })) << st.shown.toStdString();
        // The first character of the label is the expected stored streak, which holds for these
        // one-digit values.
        ASSERT_TRUE(waitFor([&] { return readDoc(userPath(stats())).value("streakDays").toLongLong() == st.shown.left(1).toInt(); }));
    }
    EXPECT_EQ(readDoc(userPath(stats())).value("lastAppOpenDate").toString(), "2026-03-14");
}

TEST_F(TimerScreenTest, NewDayClearsTodayButKeepsTheWeek)
{
    writeDoc(userPath(stats()), {{"todaySeconds", qint64(7200)}, {"weekSeconds", qint64(9000)}, {"totalSeconds", qint64(20000)},
                                 {"streakDays", qint64(2)}, {"lastStudyDate", "2026-03-09"}, {"lastAppOpenDate", "2026-03-09"}});
    // Wednesday in the same Monday-based week as the stored date.
    setNow(karachi(2026, 3, 11, 9, 0)); // Wednesday of the same week
    openTimer();
    ASSERT_TRUE(waitFor([&] { return readDoc(userPath(stats())).value("lastStudyDate").toString() == "2026-03-11"; }));
    const QVariantMap s = readDoc(userPath(stats()));
    EXPECT_EQ(s.value("todaySeconds").toLongLong(), 0);
    EXPECT_EQ(s.value("weekSeconds").toLongLong(), 9000);
    EXPECT_EQ(s.value("totalSeconds").toLongLong(), 20000);
    EXPECT_TRUE(shows("0h 0m"));
    // 9000 s of week is 2h 30m.
    EXPECT_TRUE(shows("2h 30m")); // the week
}

TEST_F(TimerScreenTest, GoalDialogRefusesEmptyAndNegativeGoals)
{
    auto* timer = openTimer();
    ASSERT_TRUE(waitFor([&] { return docExists(userPath(stats())); }));
    auto setFields = [&](const QString& h, const QString& m) {
        auto* hours = nav->findChild<QLineEdit*>("Hours");
        auto* minutes = nav->findChild<QLineEdit*>("Minutes");
        ASSERT_TRUE(hours && minutes);
        hours->setText(h);
        minutes->setText(m);
    };
    ASSERT_TRUE(clickName("Today's Progress"));
    ASSERT_TRUE(waitFor([&] { return nav->findChild<QLineEdit*>("Hours") != nullptr; }));
    // The dialog is filled with the current goal, 4 h 0 min by default.
    EXPECT_EQ(nav->findChild<QLineEdit*>("Hours")->text(), "4");
    EXPECT_EQ(nav->findChild<QLineEdit*>("Minutes")->text(), "0");
    for (auto [h, m] : {std::pair{"0", "0"}, std::pair{"1", "-60"}, std::pair{"", ""}}) {
        setFields(h, m);
        ASSERT_TRUE(clickText("Set Goal"));
        EXPECT_EQ(timer->currentMessage(), "Please enter a valid goal time");
        EXPECT_TRUE(nav->findChild<QLineEdit*>("Hours")) << "the dialog stays open";
    }
    // 1 h and 90 min make 9000 s, shown as 2h 30m.
    setFields("1", "90");
    ASSERT_TRUE(clickText("Set Goal"));
    ASSERT_TRUE(waitFor([&] { return timer->currentMessage() == "Daily goal set to 2h 30m"; }));
    EXPECT_EQ(readDoc(userPath(stats())).value("dailyGoal").toLongLong(), 9000);
    EXPECT_TRUE(shows("Goal: 2h 30m"));
}

TEST_F(TimerScreenTest, NavigationBarReplacesAndTheTimerKeepsRunning)
{
    openTimer();
    ASSERT_TRUE(clickName("Start"));
    ticks(5);
    const int depth = nav->depth();
    zv::ui::Screen* shown = top();
    ASSERT_TRUE(clickName("Timer"));
    EXPECT_EQ(nav->depth(), depth);
    // Tapping the item already shown keeps the same screen object.
    EXPECT_EQ(top(), shown) << "the shown item: no new screen, no reload";

    for (const char* item : {"Analytics", "Planner", "Reminders", "Timer"}) {
        ASSERT_TRUE(clickName(item)) << item;
        zv::test::pump(0);
        // Each switch replaces the top screen rather than pushing a new one.
        EXPECT_EQ(nav->depth(), depth) << "a switch never deepens the stack";
    }
    EXPECT_TRUE(shows("00:00:05")) << "the timer screen shows the running count at once";
    ASSERT_TRUE(clickName("Planner"));
    // Pops directly only if no Back button was found, since || stops at the first success.
    ASSERT_TRUE(clickName("Back") || nav->pop());
    EXPECT_EQ(top(), home);
    // Leaving the module does not stop the running session.
    EXPECT_TRUE(TimerService::instance().isRunning());
}
