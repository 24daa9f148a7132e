/*
 * Tests the time module's analytics screen over statistics written straight into the cloud store:
 * no data at all, a full week with achievements, and a stored week figure from an earlier week.
 * Each test sets the clock if needed, writes documents under the user's path, opens
 * AnalyticsScreen through the ModuleTest fixture and waits for loadFinished. It then compares
 * visible texts and the weekly chart's bars, axis and tooltip.
 */
#include "app/TimeModule/Analytics/AnalyticsScreen.h"
#include "app/TimeModule/Analytics/weekly_chart.h"
#include "module_fixture.h"

using namespace zv::app::time;
using namespace zv::app::time::test;
using zv::test::visibleTexts;
using zv::test::waitFor;

namespace {
using AnalyticsTest = ModuleTest;
}

TEST_F(AnalyticsTest, NothingStoredShowsStubsAndNoAchievements)
{
    auto* a = open<AnalyticsScreen>("AnalyticsScreen");
    ASSERT_TRUE(waitFor([&] { return a->loadFinished(); }));
    const QStringList texts = visibleTexts(a);
    for (const char* t : {"0h", "0.0h", "0 days"})
        EXPECT_TRUE(texts.contains(t)) << t;
    EXPECT_FALSE(texts.contains("Recent Achievements"));
    // With no data, each of the seven bars has the value 0.1, not 0.
    EXPECT_EQ(a->chart()->barValues(), QList<double>(7, 0.1));
    // The empty chart's axis is labelled from 0h to 8h in steps of 2.
    EXPECT_EQ(a->chart()->leftLabels(), QStringList({"0h", "2h", "4h", "6h", "8h"}));
}

TEST_F(AnalyticsTest, WeekChartAverageAndAchievements)
{
    setNow(karachi(2026, 3, 12, 20, 0)); // Thursday
    // 120 * 3600 s is the "120h" total. 77400 s is the "21.5h" week figure.
    writeDoc(userPath("study_stats/current"), {{"totalSeconds", qint64(120 * 3600)}, {"weekSeconds", qint64(77400)},
                                               {"streakDays", qint64(7)}, {"lastStudyDate", "2026-03-12"}});
    // The last seven calendar days: Fri 6th .. Thu 12th.
    const QStringList dates = {"2026-03-06", "2026-03-07", "2026-03-08", "2026-03-09", "2026-03-10", "2026-03-11", "2026-03-12"};
    // The seven days add up to 27h, and 27 / 7 = 3.86 is shown as the "3.9h" average.
    const double hours[] = {1, 2, 3, 4, 5, 9.5, 2.5};
    for (int i = 0; i < 7; ++i)
        writeDoc(userPath("daily_stats/" + dates[i]), {{"seconds", qint64(hours[i] * 3600)}, {"date", dates[i]}});
    writeDoc(userPath("daily_stats/2026-03-05"), {{"seconds", qint64(99 * 3600)}}); // eight days ago: not this chart
    auto* a = open<AnalyticsScreen>("AnalyticsScreen");
    ASSERT_TRUE(waitFor([&] { return a->loadFinished(); }));
    // Bars run Monday to Sunday: Mon 9th = 4, Tue = 5, Wed = 9.5 and Thu = 2.5 come from this
    // week, then Fri 6th = 1, Sat = 2, Sun = 3.
    EXPECT_EQ(a->chart()->barValues(), QList<double>({4, 5, 9.5, 2.5, 1, 2, 3})) << "Mon..Sun";
    // With 9.5 as the tallest bar, the axis tops out at 12 with a tick every 5.
    EXPECT_EQ(a->chart()->axis().max, 12);
    EXPECT_EQ(a->chart()->axis().interval, 5);
    // Index 2 is Wednesday, the 9.5h bar.
    EXPECT_EQ(a->chart()->tooltipFor(2), "Wed\n9.5h");
    const QStringList texts = visibleTexts(a);
    for (const char* t : {"120h", "21.5h", "7 days", "3.9h", "7 Day Streak!", "120 Hours", "Perfect Week", "Super Productive!",
                          "21.5h this week", "Recent Achievements"})
        EXPECT_TRUE(texts.contains(t)) << t;
    // One log line is written per day read.
    EXPECT_TRUE(log().contains("Date: 2026-03-11, Day: Wed, Hours: 9.5"));
}

TEST_F(AnalyticsTest, WeekFigureOfAnEarlierWeekCountsAsZero)
{
    // Monday the 16th starts a new week, so a week figure last updated on Sunday the 15th is shown
    // as "0.0h".
    setNow(karachi(2026, 3, 16, 9, 0)); // Monday
    writeDoc(userPath("study_stats/current"), {{"totalSeconds", qint64(180000)}, {"weekSeconds", qint64(90000)},
                                               {"streakDays", qint64(4)}, {"lastStudyDate", "2026-03-15"}});
    auto* a = open<AnalyticsScreen>("AnalyticsScreen");
    ASSERT_TRUE(waitFor([&] { return a->loadFinished(); }));
    const QStringList texts = visibleTexts(a);
    EXPECT_TRUE(texts.contains("0.0h"));
    // The total of 180000 s appears as the "50 Hours" achievement.
    EXPECT_TRUE(texts.contains("50 Hours"));
    EXPECT_FALSE(texts.contains("Super Productive!"));
    // Neither the week achievement nor the 4-day streak achievement may appear in this state.
    EXPECT_FALSE(texts.contains("4 Day Streak!"));
}
