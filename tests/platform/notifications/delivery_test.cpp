/*
 * Checks delivery of LocalNotifications through a desktop notification service on a private bus.
 * SetUp starts dbus-daemon, reads its address from the first output line, and builds connection
 * names from the fixture's address. FakeNotificationServer exports its slots and records Notify
 * and CloseNotification calls. The tests compare those records, plus the delivered signal that the
 * program emits itself when no service can be reached. TearDown cancels everything, puts back the
 * session bus and the real clock, closes both named connections and kills the daemon.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimeZone>
#include <QCoroTask>

#include "platform/notifications/local_notifications.h"
#include "support/fixture.h"

using namespace zv;

namespace {

// A desktop notification service of our own, on a private bus.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One recorded Notify call. The icon, actions and timeout arguments are not kept.
    struct Call {
        QString app;
        uint replaces;
        QString summary, body;
        QVariantMap hints;
    };
    QList<Call> calls;
    QList<uint> closed;
    // The counter is pre-incremented, so the first new notification gets id 41.
    uint nextId = 40;

public Q_SLOTS:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        calls.append({app, replaces, summary, body, hints});
        // A nonzero replaces id is echoed back; otherwise a fresh id is handed out. The tests rely
        // on this to see reuse.
        return replaces ? replaces : ++nextId;
    }
    void CloseNotification(uint id) { closed.append(id); }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

class DeliveryTest : public zv::test::ZTest {
protected:
    LocalNotifications& n = LocalNotifications::instance();
    QProcess daemon;
    QString address;
    QString serverName, clientName;

    void SetUp() override
    {
        ZTest::SetUp();
        // On machines without dbus-daemon the tests are skipped instead of failing.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        ASSERT_TRUE(daemon.waitForStarted(10000));
        // Waiting for a whole line ensures the full bus address printed by --print-address is
        // read.
        ASSERT_TRUE(zv::test::waitFor([&] { return daemon.canReadLine(); }, 10000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // The hex form of this fixture's address makes the server and client connection names
        // distinct for each instance.
        const QString tag = QString::number(reinterpret_cast<quintptr>(this), 16);
        serverName = QStringLiteral("zv-test-server-") + tag;
        clientName = QStringLiteral("zv-test-client-") + tag;
    }
    void TearDown() override
    {
        // Nothing stays armed for the next test (or fires into a removed folder).
        QCoro::waitFor(n.cancelAll());
        // The instance is shared by all tests, so the bus and clock a test swapped in are replaced
        // here.
        n.useSessionBus();
        n.setClock({});
        // The connections are named so they can be dropped by name before the daemon is killed.
        QDBusConnection::disconnectFromBus(serverName);
        QDBusConnection::disconnectFromBus(clientName);
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished(5000);
        }
        ZTest::TearDown();
    }
    QDBusConnection client()
    {
        QDBusConnection c = QDBusConnection::connectToBus(address, clientName);
        EXPECT_TRUE(c.isConnected());
        return c;
    }
    void startServer(FakeNotificationServer& server)
    {
        QDBusConnection s = QDBusConnection::connectToBus(address, serverName);
        ASSERT_TRUE(s.isConnected());
        // ExportAllSlots exposes Notify, CloseNotification and GetCapabilities at the standard
        // path. The well-known name is claimed only after the object is there.
        ASSERT_TRUE(s.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                     QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(s.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
};

} // namespace

TEST_F(DeliveryTest, ShowsThroughTheDesktopService)
{
    FakeNotificationServer server;
    startServer(server);
    n.setBus(client());
    // The spy watches the fallback signal, which must stay empty while the service answers.
    QSignalSpy fallback(&n, &LocalNotifications::delivered);

    ASSERT_TRUE(QCoro::waitFor(n.initialize()));
    QCoro::waitFor(n.show(17, "Upcoming Session: Essay", "Your Essay session starts in 5 minutes. Get ready!",
                          "study_sessions"));
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_EQ(server.calls[0].app, "Zorvane");
    // The first show of id 17 sends replaces 0, and the fake answers 41. The same id shown again
    // must send 41, and cancelling must close 41.
    EXPECT_EQ(server.calls[0].replaces, 0u);
    EXPECT_EQ(server.calls[0].summary, "Upcoming Session: Essay");
    EXPECT_EQ(server.calls[0].body, "Your Essay session starts in 5 minutes. Get ready!");

    // The same id again replaces the shown one; cancelling withdraws it.
    QCoro::waitFor(n.show(17, "Upcoming Session: Essay", "again", "study_sessions"));
    ASSERT_EQ(server.calls.size(), 2);
    EXPECT_EQ(server.calls[1].replaces, 41u);
    QCoro::waitFor(n.cancel(17));
    // CloseNotification may arrive after cancel returns, so the test polls for it.
    ASSERT_TRUE(zv::test::waitFor([&] { return server.closed.size() == 1; }));
    EXPECT_EQ(server.closed[0], 41u);
    EXPECT_EQ(fallback.size(), 0);
}

TEST_F(DeliveryTest, ScheduledOnesAreDeliveredWhenDue)
{
    FakeNotificationServer server;
    startServer(server);
    n.setBus(client());
    const QTimeZone karachi("Asia/Karachi");
    QDateTime now(QDate(2026, 12, 14), QTime(8, 59), karachi);
    // The clock lambda captures now by reference, so advancing now below changes what the instance
    // sees. 08:59 plus 60 s reaches 09:00, the scheduled time, so fireDue reports 1.
    n.setClock([&now] { return now; });
    QCoro::waitFor(n.scheduleDaily(1, "Time to study", "Open your planner", "daily_reminder", QTime(9, 0),
                                   "Asia/Karachi"));
    now = now.addSecs(60);
    EXPECT_EQ(n.fireDue(), 1);
    ASSERT_TRUE(zv::test::waitFor([&] { return server.calls.size() == 1; }));
    EXPECT_EQ(server.calls[0].summary, "Time to study");
}

TEST_F(DeliveryTest, WithoutAServiceTheProgramShowsItItself)
{
    // A bus on which no notification service runs.
    n.setBus(client());
    // No service owns the notification name on this bus. show is expected to emit delivered with
    // id, title and body, and to log the title once.
    QSignalSpy fallback(&n, &LocalNotifications::delivered);
    QCoro::waitFor(n.show(5, "Weekly Progress", "12 hours this week", "weekly_report"));
    ASSERT_EQ(fallback.size(), 1);
    EXPECT_EQ(fallback[0][0].toInt(), 5);
    EXPECT_EQ(fallback[0][1].toString(), "Weekly Progress");
    EXPECT_EQ(fallback[0][2].toString(), "12 hours this week");
    EXPECT_EQ(log().count("Weekly Progress"), 1);

    // No bus at all: the same.
    n.setBus(QDBusConnection(QStringLiteral("zv-never-connected")));
    // A connection object that was never connected gives the same fallback, with an empty body
    // allowed.
    QCoro::waitFor(n.show(6, "Custom", "", "custom_reminders"));
    ASSERT_EQ(fallback.size(), 2);
    EXPECT_EQ(fallback[1][1].toString(), "Custom");
}

#include "delivery_test.moc"
