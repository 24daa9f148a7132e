/*
 * Writes each log line to stderr and passes it to every live LogSink. Sinks register in their
 * constructor and unregister in their destructor, under the same mutex that zlog holds while
 * delivering, so a sink is never called after its destructor has run.
 */
#include "platform/base/log.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>

namespace zv {
namespace {
QMutex& sinkMutex() { static QMutex m; return m; }
QList<LogSink*>& sinks() { static QList<LogSink*> s; return s; }
} // namespace

void zlog(const QString& line)
{
    // The console write happens before the lock is taken; only delivery to sinks is serialised. A
    // sink's write runs with the non-recursive mutex held, so it must not call zlog itself.
    const QByteArray utf8 = line.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    QMutexLocker lock(&sinkMutex());
    for (LogSink* s : sinks())
        s->write(line);
}

LogSink::LogSink()
{
    QMutexLocker lock(&sinkMutex());
    sinks().append(this);
}

LogSink::~LogSink()
{
    QMutexLocker lock(&sinkMutex());
    sinks().removeAll(this);
}

bool LogCapture::contains(const QString& fragment) const { return count(fragment) > 0; }

int LogCapture::count(const QString& fragment) const
{
    int n = 0;
    for (const QString& l : _lines)
        n += l.contains(fragment) ? 1 : 0;
    return n;
}

// Example: "abcdefghij" with keep 6 gives "abcdef…(10 chars)". If keep is at least the length, the
// whole secret is shown. An empty secret gives "(none)".
QString redact(const QString& secret, int keep)
{
    if (secret.isEmpty())
        return QStringLiteral("(none)");
    return secret.left(keep) + QStringLiteral("…(%1 chars)").arg(secret.size());
}

} // namespace zv
