// A program killed in the middle of a burst of writes loses none of the
// writes that had returned, and the store opens cleanly afterwards.
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "support/cloud_fixture.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::waitFor;

// Runs only as the child of the test below.
TEST(CrashChild, WriteUntilKilled)
{
    // The store directory arrives through the environment. Without it the test is skipped, so an
    // ordinary suite run does nothing here.
    const QByteArray dir = qgetenv("ZV_CRASH_STORE");
    if (dir.isEmpty()) GTEST_SKIP() << "only run by CrashSafety";
    // A private Backend and Firestore over that directory, with the installation kept in "install"
    // beneath it.
    Backend b(QString::fromLocal8Bit(dir), QString::fromLocal8Bit(dir) + "/install");
    Firestore db(&b);
    // Writes forever. Each index is printed only after its write task has returned, so every
    // printed index is a write the parent must find.
    for (int i = 0;; ++i) {
        awaitTask(db.doc(QStringLiteral("burst/%1").arg(i)).set({{"i", i}, {"pad", QString(200, 'x')}}));
        std::printf("written %d\n", i);
        // Flushed at once so the parent sees each line before the kill.
        std::fflush(stdout);
    }
}

TEST(CrashSafety, KilledWriterLosesNoReturnedWrite)
{
    QTemporaryDir dir;
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("ZV_CRASH_STORE", dir.filePath("store"));
    child.setProcessEnvironment(env);
    // Reruns this same test binary, filtered to the child test.
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashChild.WriteUntilKilled"});
    ASSERT_TRUE(child.waitForStarted(20000));
    QByteArray printed;
    // Polls for up to 60 seconds until at least 60 writes are reported.
    ASSERT_TRUE(waitFor([&] {
        printed += child.readAllStandardOutput();
        return printed.count("written ") >= 60;
    }, 60000));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(20000);
    printed += child.readAllStandardOutput();

    QList<int> returned;
    for (const QByteArray& line : printed.split('\n')) {
        if (!line.startsWith("written ")) continue;
        bool ok = false;
        // "written " is eight characters, and the rest of the line is the index.
        const int i = line.mid(8).trimmed().toInt(&ok);
        if (ok) returned.append(i);
    }
    ASSERT_GE(returned.size(), 60);
    // A fresh Backend with a separate installation reopens the store the way a new program would.
    Backend b(dir.filePath("store"), dir.filePath("install2"));
    Firestore db(&b);
    const QuerySnapshot all = awaitTask(db.collection("burst").get());
    QSet<qint64> stored;
    for (const auto& d : all.docs()) stored.insert(d.get("i").toLongLong());
    for (int i : returned) EXPECT_TRUE(stored.contains(i)) << "lost write " << i;
    awaitTask(db.doc("burst/after").set({{"ok", true}})); // still writable
}
