#pragma once
#include <QString>
#include <functional>

namespace zv {

// The one logging function: each call is one line on the console.
void zlog(const QString& line);

// Receives every line written by zlog; tests use it to read the log.
class LogSink {
public:
    LogSink();
    virtual ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;
    virtual void write(const QString& line) = 0;
};

// Collects the log lines written while it exists.
class LogCapture final : public LogSink {
public:
    void write(const QString& line) override { _lines.append(line); }
    const QStringList& lines() const { return _lines; }
    bool contains(const QString& fragment) const;
    // Number of lines that contain the fragment.
    int count(const QString& fragment) const;
    void clear() { _lines.clear(); }

private:
    QStringList _lines;
};

// Shortens a secret for the log: the first few characters and its length.
QString redact(const QString& secret, int keep = 6);

} // namespace zv
