/*
 * Unit-tests the time module's pure rules and the TimerService singleton, without any screen.
 * TimerServiceTest clears the shared singleton before and after each test and swaps the module
 * clock for a lambda that returns clockNow, so a test moves time by assigning that field and
 * advances the count with tickNow instead of waiting. The remaining tests call free functions
 * directly, mostly over small case tables: clock and duration formats, goal fields, streak and
 * week rollover, splitting unsaved seconds into a save plan, session-time parsing,
 * upcoming-session labels, alert ids, and the analytics axis, average and achievements.
 */
#include <gtest/gtest.h>

#include "app/TimeModule/analytics_rules.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/reminder_rules.h"
#include "app/TimeModule/study_rules.h"
#include "app/TimeModule/timer_service.h"
#include "support/fixture.h"

using namespace zv::app::time;

namespace {

class TimerServiceTest : public zv::test::ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // The singleton lives across tests, so its timer, listeners and unsaved seconds are
        // cleared on both sides of each test.
        TimerService::instance().resetForTests();
        // The lambda captures this and reads clockNow on every call; TearDown replaces it with an
        // empty function before the fixture is destroyed.
        setClock([this] { return clockNow; });
    }
    void TearDown() override
    {
        TimerService::instance().resetForTests();
        setClock({});
        ZTest::TearDown();
    }
    TimerService& t = TimerService::instance();
    QDateTime clockNow{QDate(2026, 3, 9), QTime(10, 0)};
};

} // namespace

TEST_F(TimerServiceTest, StartDoesNotNotifyTicksDo)
{
    QStringList calls;
    // a and b only serve as two distinct owner addresses.
    int a = 0, b = 0;
    t.addListener(&a, [&] { calls << "a"; });
    t.addListener(&b, [&] { calls << "b"; });
    t.startTimer();
    t.startTimer(); // a second press starts no second timer
    EXPECT_TRUE(t.isRunning());
    // Starting alone notifies nobody; only ticks and resets do.
    EXPECT_TRUE(calls.isEmpty());
    // tickNow advances exactly one second, whatever the wall clock does.
    t.tickNow();
    EXPECT_EQ(t.elapsedSeconds(), 1);
    EXPECT_EQ(calls, QStringList({"a", "b"})) << "registration order";
}

TEST_F(TimerServiceTest, RealTicksCountOncePerSecond)
{
    int n = 0;
    t.addListener(&n, [&] { ++n; });
    t.startTimer();
    t.startTimer();
    // Real one-second ticks: two seconds need about 2 s, and the 6000 ms limit leaves room for a
    // slow run.
    ASSERT_TRUE(zv::test::waitFor([&] { return t.elapsedSeconds() >= 2; }, 6000));
    EXPECT_EQ(n, t.elapsedSeconds()) << "one notification per tick, one timer";
    // Stops the running timer before the reset in TearDown.
    t.pauseTimer();
}

TEST_F(TimerServiceTest, PauseResetAndListenerRules)
{
    int calls = 0;
    int owner = 0;
    t.addListener(&owner, [&] { ++calls; });
    t.pauseTimer();
    EXPECT_EQ(calls, 0) << "pausing a stopped timer notifies nobody";
    t.resetTimer();
    EXPECT_EQ(calls, 1) << "reset notifies also when stopped";

    t.startTimer();
    t.tickNow();
    t.tickNow();
    t.pauseTimer();
    EXPECT_FALSE(t.isRunning());
    EXPECT_EQ(t.elapsedSeconds(), 2);
    t.startTimer();
    t.tickNow();
    EXPECT_EQ(t.elapsedSeconds(), 3) << "a start after a pause counts on";

    calls = 0;
    // Adding the same owner again keeps both callbacks; one removal then drops one entry, as the
    // count goes 0, then 2 after one tick, then 3 after a removal and a tick.
    t.addListener(&owner, [&] { ++calls; });
    t.tickNow();
    EXPECT_EQ(calls, 2) << "added twice, called twice";
    t.removeListener(&owner);
    t.tickNow();
    EXPECT_EQ(calls, 3);
    t.removeListener(&owner);
    t.removeListener(&owner); // not in the list: ignored
    t.tickNow();
    EXPECT_EQ(calls, 3);
}

TEST_F(TimerServiceTest, ListenerRemovedDuringNotificationIsNotCalled)
{
    int a = 0, b = 0, bCalls = 0;
    // a removes b during the same notification pass; b is then skipped, so a removal takes effect
    // within the pass in progress.
    t.addListener(&a, [&] { t.removeListener(&b); });
    t.addListener(&b, [&] { ++bCalls; });
    t.resetTimer();
    EXPECT_EQ(bCalls, 0);
}

TEST_F(TimerServiceTest, UnsavedSecondsFollowTheCalendarDay)
{
    // Two ticks before midnight are kept under the 9th and the tick after it under the 10th,
    // because each tick is filed under the clock's date at that moment.
    clockNow = QDateTime(QDate(2026, 3, 9), QTime(23, 59, 58));
    t.startTimer();
    t.tickNow();
    t.tickNow();
    clockNow = QDateTime(QDate(2026, 3, 10), QTime(0, 0, 1));
    t.tickNow();
    EXPECT_EQ(t.unsaved().value(QDate(2026, 3, 9)), 2);
    EXPECT_EQ(t.unsaved().value(QDate(2026, 3, 10)), 1);
    // takeUnsaved empties the store of seconds and giveBack puts them back, so a caller can return
    // them when a save fails.
    auto taken = t.takeUnsaved();
    EXPECT_TRUE(t.unsaved().isEmpty());
    t.giveBack(taken);
    EXPECT_EQ(t.unsaved().value(QDate(2026, 3, 9)), 2);
    t.resetTimer();
    EXPECT_EQ(t.unsaved().size(), 2) << "a reset never drops unsaved study time";
}

TEST(StudyRules, Formats)
{
    // Hours are not capped at two digits: 360000 s gives 100 hours.
    EXPECT_EQ(formatClock(0), "00:00:00");
    EXPECT_EQ(formatClock(3909), "01:05:09");
    EXPECT_EQ(formatClock(360000), "100:00:00");
    EXPECT_EQ(formatDuration(0), "0h 0m");
    EXPECT_EQ(formatDuration(14400), "4h 0m");
    // Seconds are dropped, not rounded: 12 h 5 min 59 s shows as 12h 5m.
    EXPECT_EQ(formatDuration(12 * 3600 + 5 * 60 + 59), "12h 5m");
    // 14386 of 14400 is 99.9 %, shown as 99 % since the value is rounded down; above the goal it
    // stops at 100 %.
    EXPECT_EQ(progressPercent(14386, 14400), "99%");
    EXPECT_EQ(progressPercent(20000, 14400), "100%");
    EXPECT_DOUBLE_EQ(dayProgress(20000, 14400), 1.0);
    // A zero goal gives 0 progress instead of a division by zero.
    EXPECT_DOUBLE_EQ(dayProgress(100, 0), 0.0);
}

TEST(StudyRules, GoalFields)
{
    // A non-number or empty field counts as zero ("x"/"30" gives 1800), minutes above 59 carry
    // over (1 h 90 min is 9000 s), and a negative field or a zero total gives no goal.
    struct Case { QString h, m; std::optional<qint64> goal; } cases[] = {
        {"0", "0", std::nullopt}, {"", "", std::nullopt}, {"", "45", 2700}, {"1", "90", 9000},
        {"1", "-60", std::nullopt}, {"-2", "0", std::nullopt}, {"x", "30", 1800}, {"4", "", 14400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(goalFromFields(c.h, c.m), c.goal) << c.h.toStdString() << "/" << c.m.toStdString();
}

TEST(StudyRules, StreakUsesCalendarDays)
{
    const QDate today(2026, 3, 9);
    struct Case { QString last; int streak; bool write; int expect; QString date; } cases[] = {
        {"2026-03-09", 4, false, 4, "2026-03-09"}, // same day: nothing
        {"", 0, true, 1, "2026-03-09"},            // first opening
        {"2026-03-08", 4, true, 5, "2026-03-09"},  // the day after
        {"2026-03-06", 4, true, 1, "2026-03-09"},  // a gap
        {"2026-03-12", 4, true, 4, "2026-03-12"},  // a later stored date: unchanged, written again
    };
    for (const auto& c : cases) {
        auto s = streakOnOpen(c.last, c.streak, today);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->write, c.write) << c.last.toStdString();
        EXPECT_EQ(s->streakDays, c.expect) << c.last.toStdString();
        EXPECT_EQ(s->lastAppOpenDate, c.date);
    }
    // A stored date that does not parse gives no result at all.
    EXPECT_FALSE(streakOnOpen("yesterday", 3, today));
    // Across the spring change of a zone with daylight saving the day has 23 hours.
    EXPECT_EQ(streakOnOpen("2026-03-28", 2, QDate(2026, 3, 29))->streakDays, 3);
}

TEST(StudyRules, NewDayAndWeekBoundary)
{
    StudyFigures f;
    f.todaySeconds = 100;
    f.weekSeconds = 500;
    f.totalSeconds = 900;
    f.lastStudyDate = "2026-03-10"; // a Tuesday
    // The same date is no new day: nothing changes and the call returns false.
    EXPECT_FALSE(applyNewDay(f, QDate(2026, 3, 10)));
    // Tuesday to Thursday clears today but keeps the week's seconds.
    EXPECT_TRUE(applyNewDay(f, QDate(2026, 3, 12)));
    EXPECT_EQ(f.todaySeconds, 0);
    EXPECT_EQ(f.weekSeconds, 500) << "same week";
    f.lastStudyDate = "2026-03-15"; // Sunday
    // Sunday to Monday crosses the week boundary, since weeks start on Monday.
    EXPECT_TRUE(applyNewDay(f, QDate(2026, 3, 16)));
    EXPECT_EQ(f.weekSeconds, 0) << "Monday starts a new week";
    EXPECT_EQ(f.totalSeconds, 900);
}

TEST(StudyRules, SaveAddsOnlyUnsavedSecondsAndSplitsMidnight)
{
    StudyFigures f;
    f.todaySeconds = 3600;
    f.weekSeconds = 7200;
    f.totalSeconds = 10000;
    f.lastStudyDate = "2026-03-09";
    // Same day: the plan adds 1500 s, so today goes from 3600 to 5100.
    auto p = planSave(f, {{QDate(2026, 3, 9), 1500}}, QDate(2026, 3, 9));
    EXPECT_FALSE(p.todayReplaces);
    EXPECT_EQ(p.todayValue, 1500);
    EXPECT_EQ(p.weekValue, 1500);
    EXPECT_EQ(p.totalIncrement, 1500);
    EXPECT_EQ(p.after.todaySeconds, 5100);
    EXPECT_EQ(p.dayIncrements.value(QDate(2026, 3, 9)), 1500);

    // Saved after midnight: 2 s belong to the 9th, 1 s to the 10th.
    p = planSave(f, {{QDate(2026, 3, 9), 2}, {QDate(2026, 3, 10), 1}}, QDate(2026, 3, 10));
    EXPECT_TRUE(p.todayReplaces);
    EXPECT_EQ(p.todayValue, 1);
    EXPECT_FALSE(p.weekReplaces);
    EXPECT_EQ(p.weekValue, 3);
    EXPECT_EQ(p.totalIncrement, 3);
    EXPECT_EQ(p.dayIncrements.value(QDate(2026, 3, 9)), 2);
    EXPECT_EQ(p.dayIncrements.value(QDate(2026, 3, 10)), 1);
    EXPECT_EQ(p.after.lastStudyDate, "2026-03-10");

    // Sunday night into Monday: the old week's seconds stay out of the new week.
    f.lastStudyDate = "2026-03-15";
    // Across Sunday into Monday the week is replaced by Monday's 5 s, while the total still grows
    // by 10 + 5 = 15.
    p = planSave(f, {{QDate(2026, 3, 15), 10}, {QDate(2026, 3, 16), 5}}, QDate(2026, 3, 16));
    EXPECT_TRUE(p.weekReplaces);
    EXPECT_EQ(p.weekValue, 5);
    EXPECT_EQ(p.totalIncrement, 15);

    // Nothing unsaved still writes today's day document.
    p = planSave(f, {}, QDate(2026, 3, 16));
    EXPECT_TRUE(p.dayIncrements.contains(QDate(2026, 3, 16)));
}

TEST(ReminderRules, ParseAndFormatTimes)
{
    // 12 AM is hour 0 and 12 PM is noon; 24-hour text and surrounding spaces are accepted, and
    // three colon-separated parts are refused.
    struct Case { QString text; std::optional<QTime> t; } cases[] = {
        {"9:05 AM", QTime(9, 5)}, {"12:30 AM", QTime(0, 30)}, {"12:30 PM", QTime(12, 30)},
        {"9:30 PM", QTime(21, 30)}, {"21:30", QTime(21, 30)}, {" 09:05 ", QTime(9, 5)},
        {"nine", std::nullopt}, {"9:xx AM", std::nullopt}, {"1:2:3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSessionTime(c.text), c.t) << c.text.toStdString();
    // The hour is padded to two digits in the 12-hour form, and hour 0 becomes 12 AM.
    EXPECT_EQ(formatUpcomingTime(0, 5), "12:05 AM");
    EXPECT_EQ(formatUpcomingTime(9, 0), "09:00 AM");
    EXPECT_EQ(formatUpcomingTime(12, 0), "12:00 PM");
    EXPECT_EQ(formatUpcomingTime(13, 30), "01:30 PM");
}

TEST(ReminderRules, UpcomingLabelsAndOrder)
{
    const QTimeZone kz = reminderZone();
    // Dates are built in reminderZone so labels and dates match what the scheduler sees.
    auto at = [&](int d, int h, int m) { return QDateTime(QDate(2026, 3, d), QTime(h, m), kz); }; // 9 = Monday
    const QList<PlannedSession> mon = {{"s1", "Maths", "9:00 AM", {"Mon"}}};
    EXPECT_EQ(upcomingSessions(mon, at(9, 8, 50)).value(0).when, "Today at 09:00 AM");
    // At 10:00 Monday today's 9:00 has passed, so the next one is a week later and labelled by its
    // weekday.
    EXPECT_EQ(upcomingSessions(mon, at(9, 10, 0)).value(0).when, "Mon at 09:00 AM");
    EXPECT_EQ(upcomingSessions(mon, at(9, 10, 0)).value(0).scheduledDate, at(16, 9, 0));
    EXPECT_EQ(upcomingSessions(mon, at(8, 12, 0)).value(0).when, "Tomorrow at 09:00 AM");

    const QList<PlannedSession> many = {
        {"a", "Late", "4:00 PM", {"Wed", "Fri", "Bad"}},
        {"b", "Early", "8:00 AM", {"Tue", "Thu", "Sat"}},
        {"c", "Broken", "soon", {"Mon"}},
    };
    // With Monday noon as now, the three earliest occurrences come out in time order: Tuesday and
    // Thursday 08:00 from b and Wednesday 16:00 from a; the day "Bad" and the time "soon" add
    // nothing.
    const auto up = upcomingSessions(many, at(9, 12, 0));
    ASSERT_EQ(up.size(), 3);
    EXPECT_EQ(up[0].when, "Tomorrow at 08:00 AM");
    EXPECT_EQ(up[1].when, "Wed at 04:00 PM");
    EXPECT_EQ(up[2].when, "Thu at 08:00 AM");
}

TEST(ReminderRules, StableIdsIncludeTheWeekday)
{
    // The id depends only on the session id and weekday, so rescheduling the same session replaces
    // its alert.
    const int mon = sessionAlertId("abc123", 1);
    EXPECT_EQ(mon, sessionAlertId("abc123", 1));
    EXPECT_NE(mon, sessionAlertId("abc123", 4));
    EXPECT_NE(mon, sessionAlertId("abd123", 1));
    for (int id : {mon, sessionAlertId("x", 7)}) {
        EXPECT_GE(id, kSessionAlertBase);
        EXPECT_NE(id, kDailyReminderId);
        EXPECT_NE(id, kWeeklyReportId);
    }
    // The alert slot is five minutes before the start.
    EXPECT_EQ(alertSlotBefore(1, QTime(9, 0)).at, QTime(8, 55));
    // Two minutes past midnight on Monday is before the day starts, so the slot wraps to Sunday
    // (7) at 23:57.
    const auto wrap = alertSlotBefore(1, QTime(0, 2));
    EXPECT_EQ(wrap.weekday, 7);
    EXPECT_EQ(wrap.at, QTime(23, 57));
}

TEST(AnalyticsRules, AxisAverageAchievements)
{
    QMap<QString, double> empty;
    for (const QString& d : dayNames()) empty[d] = 0;
    // With every day at zero the axis still runs to 8 in steps of 2, and an empty bar is drawn 0.1
    // high.
    EXPECT_EQ(chartAxis(empty).max, 8);
    EXPECT_EQ(chartAxis(empty).interval, 2);
    EXPECT_DOUBLE_EQ(barHeight(0), 0.1);
    auto m = empty;
    m["Wed"] = 3.4;
    // A 3.4 h peak gives a top of 6; a 9.5 h peak gives 12 in steps of 5.
    EXPECT_EQ(chartAxis(m).max, 6);
    m["Wed"] = 9.5;
    EXPECT_EQ(chartAxis(m).max, 12);
    EXPECT_EQ(chartAxis(m).interval, 5);
    m = empty;
    m["Mon"] = 1; m["Tue"] = 2; m["Sun"] = 3;
    // Only days with study count: (1 + 2 + 3) / 3 = 2.0, not 6 / 7.
    EXPECT_EQ(oneDecimal(averagePerStudyDay(m)), "2.0");
    EXPECT_DOUBLE_EQ(averagePerStudyDay(empty), 0.0);

    EXPECT_TRUE(achievements(4, 0, 0, empty).isEmpty());
    EXPECT_EQ(achievements(5, 0, 0, empty).value(0).title, "5 Day Streak!");
    // 99 hours earns the 50-hour badge; at 100 only the 100-hour badge is returned, not both.
    EXPECT_EQ(achievements(0, 99, 0, empty).value(0).title, "50 Hours");
    const auto hundred = achievements(0, 100, 0, empty);
    ASSERT_EQ(hundred.size(), 1);
    EXPECT_EQ(hundred[0].title, "100 Hours");
    // The weekly threshold uses the raw value, so 19.96 h earns nothing even though it is shown as
    // 20.0.
    EXPECT_TRUE(achievements(0, 0, 19.96, empty).isEmpty());
    EXPECT_EQ(oneDecimal(19.96), "20.0");
    EXPECT_EQ(achievements(0, 0, 21.5, empty).value(0).subtitle, "21.5h this week");
    auto full = empty;
    for (const QString& d : dayNames()) full[d] = 1;
    EXPECT_EQ(achievements(0, 0, 0, full).value(0).title, "Perfect Week");
    full["Thu"] = 0;
    // Perfect Week needs every day above zero; one empty Thursday removes it.
    EXPECT_TRUE(achievements(0, 0, 0, full).isEmpty());
}
