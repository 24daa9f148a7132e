/*
 * Tests the scheduling side of LocalNotifications with an injected clock. A bus that never
 * connected makes every delivery go through the delivered signal. Two plain tests check nextDaily
 * and nextWeekly across time zones. The fixture tests check arming, re-arming, replacing by id,
 * cancelling by id, channel or all, storage in notifications.json under the install folder,
 * catching up after the program was closed, and rejecting bad requests. The instance is shared, so
 * TearDown empties the schedule and restores the clock and bus.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>
#include <QCoroTask>

#include "platform/notifications/local_notifications.h"
#include "support/fixture.h"

using namespace zv;

namespace {
const QTimeZone kKarachi("Asia/Karachi");
const QTimeZone kNewYork("America/New_York");

// Builds a moment in Karachi local time, so expectations read as the wall-clock times being
// scheduled.
QDateTime pkt(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), kKarachi); }

class ScheduleTest : public zv::test::ZTest {
protected:
    LocalNotifications& n = LocalNotifications::instance();
    QDateTime now;

    void SetUp() override
    {
        ZTest::SetUp();
        // Deliveries go nowhere but the in-program fallback.
        n.setBus(QDBusConnection(QStringLiteral("zv-no-bus")));
        now = pkt(2026, 12, 14, 8, 59); // a Monday
        // Captures this, so a test that assigns now moves the clock the instance reads.
        n.setClock([this] { return now; });
    }
    void TearDown() override
    {
        // Nothing stays armed for the next test (or fires into a removed folder).
        QCoro::waitFor(n.cancelAll());
        n.setClock({});
        n.useSessionBus();
        ZTest::TearDown();
    }
    void restart()
    {
        // Another installation folder and back: the schedule is read from disk again.
        const AppConfig first = config();
        setConfig(AppConfig::forDataRoot(dataRoot() + "/elsewhere"));
        // The other folder must show an empty schedule. This proves the pending list belongs to
        // the install folder and is not just kept in memory.
        ASSERT_TRUE(n.pending().isEmpty());
        setConfig(first);
        // initialize must load the stored schedule back for the original folder.
        ASSERT_TRUE(QCoro::waitFor(n.initialize()));
    }
    QList<int> pendingIds()
    {
        QList<int> ids;
        for (const auto& p : n.pending()) ids.append(p.id);
        // Sorted so that comparisons do not depend on the order pending() returns.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};
} // namespace

TEST(ScheduleComputation, NextDaily)
{
    const QTime nine(9, 0);
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime expected;
    };
    // Exactly 09:00 counts as past and moves to the next day. Times from other zones are converted
    // to Karachi first; for example, 03:59 UTC is 08:59 in Karachi (UTC+5), so today's 09:00 is
    // still ahead.
    const Case cases[] = {
        {"before the time today", pkt(2026, 12, 14, 8, 59), pkt(2026, 12, 14, 9, 0)},
        {"already past today", pkt(2026, 12, 14, 9, 1), pkt(2026, 12, 15, 9, 0)},
        {"exactly at the time", pkt(2026, 12, 14, 9, 0), pkt(2026, 12, 15, 9, 0)},
        {"year end", pkt(2026, 12, 31, 23, 0), pkt(2027, 1, 1, 9, 0)},
        // 22:30 on the 14th in New York is already 08:30 on the 15th in Karachi.
        {"from New York", QDateTime(QDate(2026, 12, 14), QTime(22, 30), kNewYork), pkt(2026, 12, 15, 9, 0)},
        // 23:30 on the 13th in New York is 09:30 on the 14th in Karachi: past.
        {"from New York, past", QDateTime(QDate(2026, 12, 13), QTime(23, 30), kNewYork), pkt(2026, 12, 15, 9, 0)},
        {"from UTC", QDateTime(QDate(2026, 12, 14), QTime(3, 59), QTimeZone::utc()), pkt(2026, 12, 14, 9, 0)},
    };
    for (const Case& c : cases) {
        const QDateTime next = LocalNotifications::nextDaily(c.now, nine, kKarachi);
        EXPECT_EQ(next, c.expected) << c.name << ": " << next.toString(Qt::ISODate).toStdString();
        // Whatever zone now is given in, the result must fall at 09:00 Karachi wall time.
        EXPECT_EQ(next.toTimeZone(kKarachi).time(), nine) << c.name;
    }
}

TEST(ScheduleComputation, NextWeekly)
{
    const QTime six(18, 0);
    struct Case {
        const char* name;
        QDateTime now;
        QDateTime expected;
    };
    // Exactly Sunday 18:00 moves a full week. Monday and Saturday both pick the coming Sunday.
    const Case cases[] = {
        {"Sunday before", pkt(2026, 12, 20, 17, 59), pkt(2026, 12, 20, 18, 0)},
        {"Sunday at the time", pkt(2026, 12, 20, 18, 0), pkt(2026, 12, 27, 18, 0)},
        {"Monday", pkt(2026, 12, 21, 10, 0), pkt(2026, 12, 27, 18, 0)},
        {"Saturday", pkt(2026, 12, 19, 12, 0), pkt(2026, 12, 20, 18, 0)},
        // Saturday evening in New York is already Sunday morning in Karachi.
        {"from New York", QDateTime(QDate(2026, 12, 19), QTime(20, 0), kNewYork), pkt(2026, 12, 20, 18, 0)},
        // Sunday 10:00 in New York is Sunday 20:00 in Karachi: next week.
        {"from New York, past", QDateTime(QDate(2026, 12, 20), QTime(10, 0), kNewYork), pkt(2026, 12, 27, 18, 0)},
    };
    for (const Case& c : cases) {
        const QDateTime next = LocalNotifications::nextWeekly(c.now, Qt::Sunday, six, kKarachi);
        EXPECT_EQ(next, c.expected) << c.name << ": " << next.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(ScheduleTest, DailyFiresAndIsArmedForTheNextDay)
{
    QSignalSpy shown(&n, &LocalNotifications::delivered);
    QCoro::waitFor(n.scheduleDaily(1, "Study time", "Check your plan", "daily_reminder", QTime(9, 0), "Asia/Karachi"));
    ASSERT_EQ(n.pending().size(), 1);
    EXPECT_EQ(n.pending()[0].next, pkt(2026, 12, 14, 9, 0));
    EXPECT_EQ(n.pending()[0].repeat, NotificationRepeat::Daily);

    // At 08:59 nothing is due. At exactly 09:00 the daily entry fires once and is re-armed for
    // 09:00 the next day, so an immediate second fireDue finds nothing.
    EXPECT_EQ(n.fireDue(), 0);
    now = pkt(2026, 12, 14, 9, 0);
    EXPECT_EQ(n.fireDue(), 1);
    ASSERT_TRUE(zv::test::waitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0][0].toInt(), 1);
    EXPECT_EQ(shown[0][1].toString(), "Study time");
    EXPECT_EQ(shown[0][2].toString(), "Check your plan");
    EXPECT_TRUE(log().contains("Study time"));
    ASSERT_EQ(n.pending().size(), 1);
    EXPECT_EQ(n.pending()[0].next, pkt(2026, 12, 15, 9, 0));
    EXPECT_EQ(n.fireDue(), 0);
}

TEST_F(ScheduleTest, SchedulingAnIdAgainReplacesIt)
{
    QCoro::waitFor(n.scheduleWeekly(2, "Week", "Hours", "weekly_report", Qt::Sunday, QTime(18, 0), "Asia/Karachi"));
    // Scheduling id 2 again at 19:00 replaces the 18:00 entry. From Monday 08:59 the single
    // remaining entry is armed for Sunday 19:00.
    QCoro::waitFor(n.scheduleWeekly(2, "Week", "Hours", "weekly_report", Qt::Sunday, QTime(19, 0), "Asia/Karachi"));
    ASSERT_EQ(n.pending().size(), 1);
    EXPECT_EQ(n.pending()[0].next, pkt(2026, 12, 20, 19, 0));
}

TEST_F(ScheduleTest, OnceIsDeliveredOnceAndAPastMomentAtOnce)
{
    QSignalSpy shown(&n, &LocalNotifications::delivered);
    QCoro::waitFor(n.scheduleOnce(7, "Review Notes", "", "custom_reminders", pkt(2026, 12, 14, 10, 0)));
    // 08:00 is already before now (08:59), so id 8 is due at once and the first fireDue delivers
    // only it. Id 7 waits for 10:00, hence the order 8 then 7 in shown.
    QCoro::waitFor(n.scheduleOnce(8, "Late", "", "custom_reminders", pkt(2026, 12, 14, 8, 0)));
    EXPECT_EQ(n.fireDue(), 1);
    EXPECT_EQ(pendingIds(), QList<int>{7});
    now = pkt(2026, 12, 14, 10, 0);
    EXPECT_EQ(n.fireDue(), 1);
    EXPECT_TRUE(n.pending().isEmpty());
    ASSERT_TRUE(zv::test::waitFor([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[0][0].toInt(), 8);
    EXPECT_EQ(shown[1][0].toInt(), 7);
}

TEST_F(ScheduleTest, CancelOneByKindAndAll)
{
    QCoro::waitFor(n.scheduleDaily(1, "Daily", "b", "daily_reminder", QTime(9, 0), "Asia/Karachi"));
    QCoro::waitFor(n.scheduleWeekly(2, "Weekly", "b", "weekly_report", Qt::Sunday, QTime(18, 0), "Asia/Karachi"));
    // Ids 1001 and 1002 share the study_sessions channel, so cancelChannel removes both.
    // Cancelling the unknown id 424242 leaves the list unchanged without throwing.
    QCoro::waitFor(n.scheduleWeekly(1001, "Upcoming Session: Essay", "b", "study_sessions", Qt::Monday,
                                    QTime(8, 55), "Asia/Karachi"));
    QCoro::waitFor(n.scheduleOnce(1002, "Upcoming Session: Urdu", "b", "study_sessions", pkt(2026, 12, 17, 8, 55)));
    QCoro::waitFor(n.scheduleOnce(5000, "Custom", "", "custom_reminders", pkt(2026, 12, 20, 9, 5)));
    EXPECT_EQ(pendingIds(), (QList<int>{1, 2, 1001, 1002, 5000}));

    QCoro::waitFor(n.cancelChannel("study_sessions"));
    EXPECT_EQ(pendingIds(), (QList<int>{1, 2, 5000}));
    QCoro::waitFor(n.cancel(2));
    EXPECT_EQ(pendingIds(), (QList<int>{1, 5000}));
    QCoro::waitFor(n.cancel(424242));
    EXPECT_EQ(pendingIds(), (QList<int>{1, 5000}));
    QCoro::waitFor(n.cancelAll());
    EXPECT_TRUE(n.pending().isEmpty());
    // Reading the stored schedule after cancelAll still gives nothing, which shows the
    // cancellation was written to disk too.
    restart();
    EXPECT_TRUE(n.pending().isEmpty());
}

TEST_F(ScheduleTest, TheScheduleIsStoredAndArmedAgainAtTheNextStart)
{
    QCoro::waitFor(n.scheduleDaily(1, "Daily", "b", "daily_reminder", QTime(9, 0), "Asia/Karachi"));
    QCoro::waitFor(n.scheduleWeekly(2, "Weekly", "b", "weekly_report", Qt::Sunday, QTime(18, 0), "Asia/Karachi"));
    QCoro::waitFor(n.scheduleOnce(3, "Custom", "m", "custom_reminders", pkt(2026, 12, 16, 7, 30)));
    EXPECT_TRUE(QFile::exists(QDir(config().installDir).filePath("notifications.json")));

    restart();
    const auto after = n.pending();
    // The expected order follows the next times from Monday 08:59: daily Monday 09:00, then the
    // one-off Wednesday 07:30, then weekly Sunday 18:00.
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].id, 1);
    EXPECT_EQ(after[0].next, pkt(2026, 12, 14, 9, 0));
    EXPECT_EQ(after[0].zone, "Asia/Karachi");
    EXPECT_EQ(after[1].id, 3);
    EXPECT_EQ(after[1].body, "m");
    EXPECT_EQ(after[2].id, 2);
    EXPECT_EQ(after[2].day, Qt::Sunday);

    // Closed for three days: the missed daily and weekly ones move on without
    // a burst; the one-off that fell due meanwhile is still delivered.
    now = pkt(2026, 12, 21, 12, 0);
    // The clock is now Monday 12:00 a week on. The missed daily moves to Tuesday 09:00 and the
    // weekly to Sunday 18:00, neither firing. The Wednesday one-off is the earliest entry and
    // fires once.
    restart();
    QSignalSpy shown(&n, &LocalNotifications::delivered);
    EXPECT_EQ(n.pending()[0].id, 3);
    EXPECT_EQ(n.fireDue(), 1);
    ASSERT_TRUE(zv::test::waitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0][0].toInt(), 3);
    const auto later = n.pending();
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[0].next, pkt(2026, 12, 22, 9, 0));
    EXPECT_EQ(later[1].next, pkt(2026, 12, 27, 18, 0));
}

TEST_F(ScheduleTest, BadRequestsFail)
{
    auto fails = [](QCoro::Task<void> t) {
        // QCoro::waitFor never returns from a task that throws: catch inside.
        return QCoro::waitFor([](QCoro::Task<void> t) -> QCoro::Task<bool> {
            try {
                co_await std::move(t);
            } catch (const std::exception&) {
                co_return true;
            }
            co_return false;
        }(std::move(t)));
    };
    // Each request fails for a single reason: an unknown zone, an invalid time, an invalid moment,
    // or an empty title. None may leave an entry behind.
    EXPECT_TRUE(fails(n.scheduleDaily(1, "t", "b", "daily_reminder", QTime(9, 0), "Mars/Olympus")));
    EXPECT_TRUE(fails(n.scheduleDaily(1, "t", "b", "daily_reminder", QTime(), "Asia/Karachi")));
    EXPECT_TRUE(fails(n.scheduleOnce(1, "t", "b", "custom_reminders", QDateTime())));
    EXPECT_TRUE(fails(n.scheduleOnce(1, "", "b", "custom_reminders", pkt(2027, 1, 1, 9, 0))));
    EXPECT_TRUE(n.pending().isEmpty());
}

TEST(NotificationChannels, TheFourKinds)
{
    QStringList ids;
    for (const auto& c : LocalNotifications::channels()) ids.append(c.id);
    // Channel order is fixed, and index 2 is study_sessions.
    EXPECT_EQ(ids, (QStringList{"daily_reminder", "weekly_report", "study_sessions", "custom_reminders"}));
    EXPECT_EQ(LocalNotifications::channels()[2].name, "Study Sessions");
}
