// The admin tool run as its own program on a test's data directory.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "support/cloud_fixture.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::waitFor;

namespace {
QString adminProgram()
{
    // The tool binary is looked up relative to the test program's own directory.
    return QCoreApplication::applicationDirPath() + "/../tools/zorvane-admin/zorvane-admin";
}

// A code of -1 remains when the process never started.
struct AdminRun {
    int code = -1;
    QString out, err;
};

AdminRun admin(const QString& dataRoot, const QStringList& args)
{
    QProcess p;
    // Every run gets --data, so the tool acts on this test's directory and store.
    p.start(adminProgram(), QStringList{"--data", dataRoot} + args);
    AdminRun r;
    // If the process does not start within 20 s, the result has code -1 and empty output.
    if (!p.waitForStarted(20000)) return r;
    // The event loop keeps running so that listeners in this process work.
    waitFor([&] { return p.state() == QProcess::NotRunning; }, 120000);
    // The output is read only after the process has exited, so it holds everything the tool
    // printed.
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

class AdminToolTest : public zv::test::CloudTest {
protected:
    void SetUp() override
    {
        // The skip comes before CloudTest::SetUp, so nothing is started when the tool is absent.
        if (!QFileInfo::exists(adminProgram())) GTEST_SKIP() << "zorvane-admin is not built";
        CloudTest::SetUp();
    }
};

TEST_F(AdminToolTest, SeedUsersPushAndOutbox)
{
    const AdminRun seeded = admin(dataRoot(), {"seed"});
    EXPECT_EQ(seeded.code, 0) << seeded.err.toStdString();
    EXPECT_TRUE(seeded.out.startsWith("Seeded ")) << seeded.out.toStdString();
    // The seed done by the separate process is visible through this process's backend, because
    // both use the same store.
    EXPECT_FALSE(awaitTask(Backend::current()->needsSeed()));

    EXPECT_TRUE(admin(dataRoot(), {"users"}).out.contains("No accounts"));
    // The account is created here in the test process, and the tool must then list it.
    createUser("admin-test@example.com", "secret123");
    EXPECT_TRUE(admin(dataRoot(), {"users"}).out.contains("admin-test@example.com"));

    // A message pushed by the tool reaches this running program.
    QList<RemoteMessage> received;
    // ctx is the connection context. The connection ends when ctx goes out of scope at the end of
    // the test.
    QObject ctx;
    QObject::connect(&Messaging::instance(), &Messaging::messageReceived, &ctx,
                     [&](const RemoteMessage& m) { received.append(m); });
    // The topic subscription must be in place before the tool pushes.
    awaitTask(Messaging::instance().subscribeToTopic("all_users"));
    const AdminRun pushed = admin(dataRoot(), {"push", "--topic", "all_users", "--title", "Hello", "--body", "From the tool"});
    EXPECT_EQ(pushed.code, 0) << pushed.err.toStdString();
    ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received[0].title, "Hello");
    EXPECT_EQ(received[0].body, "From the tool");

    EXPECT_TRUE(admin(dataRoot(), {"outbox"}).out.contains("The outbox is empty"));
    // The reset request writes a message to the outbox, which the tool then lists with its
    // recipient.
    awaitTask(Auth::instance().sendPasswordResetEmail("admin-test@example.com"));
    const AdminRun outbox = admin(dataRoot(), {"outbox"});
    EXPECT_TRUE(outbox.out.contains("To: admin-test@example.com")) << outbox.out.toStdString();

    // Exit code 2 is expected for an unknown command, for a push without title and body, and for a
    // seed whose content folder does not exist.
    EXPECT_EQ(admin(dataRoot(), {"nonsense"}).code, 2);
    EXPECT_EQ(admin(dataRoot(), {"push", "--topic", "t"}).code, 2);
    EXPECT_EQ(admin(dataRoot(), {"seed", "--content", dataRoot() + "/missing"}).code, 2);
}
