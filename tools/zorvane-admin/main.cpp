// zorvane-admin: maintenance of an embedded store (seed the sample content,
// send a push message, read the password-reset outbox, list accounts).
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "platform/base/config.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/seed.h"

using namespace zv::cloud;

namespace {
// Lazily created shared streams. main flushes both before returning.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

const char* kUsage =
    "usage: zorvane-admin [--data DIR | --store DIR] COMMAND\n"
    "  seed [--content DIR]                   load the sample content (default: the bundled content)\n"
    "  push --topic T --title X --body Y      send a push message to a topic's subscribers\n"
    "  outbox                                 list the mails in the outbox, newest last\n"
    "  users                                  list the accounts\n";

// Returns the word after the flag, or an empty string if the flag is absent or is the last word.
// For example, ["push","--topic","news"] gives "news", and ["push","--topic"] gives "".
QString option(const QStringList& args, const QString& name)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
}

// Dispatches on the first word and returns the exit code: 0 for success, 1 when seeding reported
// problems, and 2 for bad usage.
QCoro::Task<int> run(QStringList args)
{
    const zv::AppConfig c = zv::config();
    const QString command = args.value(0);
    Backend backend(c.storeDir, QDir(c.storeDir).filePath(QStringLiteral("admin")));
    if (command == QLatin1String("seed")) {
        QString root = option(args, QStringLiteral("--content"));
        // Without --content, the default root is used. A folder that is named must exist.
        if (root.isEmpty()) root = defaultContentRoot();
        else if (!QDir(root).exists()) {
            err() << "No content folder " << root << "\n";
            co_return 2;
        }
        auto seeding = seedContent(backend, root);
        const SeedReport r = co_await seeding;
        out() << "Seeded " << r.documents << " documents and " << r.objects << " objects\n";
        for (const QString& p : r.problems) err() << "problem: " << p << "\n";
        // The counts are printed even when there were problems, but the exit code still signals
        // them.
        co_return r.problems.isEmpty() ? 0 : 1;
    }
    if (command == QLatin1String("push")) {
        const QString topic = option(args, QStringLiteral("--topic"));
        const QString title = option(args, QStringLiteral("--title"));
        const QString body = option(args, QStringLiteral("--body"));
        // A topic is required, together with at least one of the title and the body.
        if (topic.isEmpty() || (title.isEmpty() && body.isEmpty())) {
            err() << kUsage;
            co_return 2;
        }
        const QVariantMap data;
        auto posting = backend.postMessage(topic, title, body, data);
        const QString id = co_await posting;
        out() << "Sent message " << id << " to topic " << topic << "\n";
        co_return 0;
    }
    if (command == QLatin1String("outbox")) {
        const QDir outbox(QDir(c.storeDir).filePath(QStringLiteral("outbox")));
        // Only *.eml files are listed, sorted by file name.
        const QStringList mails = outbox.entryList(QStringList(QStringLiteral("*.eml")), QDir::Files, QDir::Name);
        if (mails.isEmpty()) out() << "The outbox is empty\n";
        for (const QString& m : mails) {
            QFile f(outbox.filePath(m));
            if (!f.open(QIODevice::ReadOnly)) continue;
            QString to, subject;
            // Lines are split on CRLF. Headers are scanned until the first empty line, which ends
            // the header block. Only To and Subject are kept, and files that cannot be opened are
            // skipped.
            const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
            for (const QString& l : lines) {
                if (l.isEmpty()) break;
                if (l.startsWith(QLatin1String("To: "))) to = l.mid(4);
                if (l.startsWith(QLatin1String("Subject: "))) subject = l.mid(9);
            }
            out() << outbox.filePath(m) << "\n  To: " << to << "\n  Subject: " << subject << "\n";
        }
        co_return 0;
    }
    if (command == QLatin1String("users")) {
        auto listing = backend.listUsers();
        const QList<User> users = co_await listing;
        if (users.isEmpty()) out() << "No accounts\n";
        for (const User& u : users) out() << u.uid << "  " << u.email << "  " << u.displayName << "\n";
        co_return 0;
    }
    err() << kUsage;
    co_return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // Pictures and PDFs are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList rest;
    QString error;
    // The remaining words go to rest. A non-empty error stops the program with exit code 2.
    const zv::AppConfig c = zv::AppConfig::fromEnvironmentAndArgs(app.arguments(), &rest, &error);
    if (!error.isEmpty()) {
        err() << error << "\n" << kUsage;
        return 2;
    }
    // With no command, the usage goes to stdout and the exit code is 2. An explicit --help or -h
    // exits with 0.
    if (rest.isEmpty() || rest[0] == QLatin1String("--help") || rest[0] == QLatin1String("-h")) {
        out() << kUsage << "\nOptions:\n" << zv::AppConfig::helpText();
        return rest.isEmpty() ? 2 : 0;
    }
    // Must come before run, which reads zv::config().
    zv::setConfig(c);
    int code = 0;
    bool done = false;
    // Only CloudError is caught here; it is reported and gives exit code 1. When run ends, either
    // way, done is set and the loop is told to quit.
    auto task = [&]() -> QCoro::Task<void> {
        try {
            code = co_await run(rest);
        } catch (const CloudError& e) {
            err() << "error (" << e.code << "): " << e.message << "\n";
            code = 1;
        }
        done = true;
        QCoreApplication::quit();
    };
    auto t = task();
    // The loop is entered only if run suspended. If the task already finished, there is nothing
    // left to end the loop.
    if (!done) app.exec();
    out().flush();
    err().flush();
    return code;
}
