#pragma once
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <functional>

namespace zv {

struct DownloadResult {
    bool ok = false;
    int status = 0;           // HTTP status; 0 when no response arrived
    QString path;             // the saved file when ok
    qint64 bytes = 0;
    bool connectionFailed = false;
    bool timedOut = false;
    QString error;            // empty when ok
};

// Saves url to path, replacing a file there. The file appears only when the
// whole body arrived; a failure leaves the earlier file (or none) and no
// partial file. Never throws.
QCoro::Task<DownloadResult> downloadFile(const QUrl& url, const QString& path,
                                         std::function<void(qint64 received, qint64 total)> progress = {});

} // namespace zv
