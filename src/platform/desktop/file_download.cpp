/*
 * Saves a URL to a file through the shared network manager, writing the body as it arrives into a
 * QSaveFile that is committed only after success. A single-shot stall timer, restarted on every
 * readyRead and progress signal, aborts a transfer that goes quiet. Once the reply finishes, the
 * outcome is checked in a fixed order: stall, write error, non-2xx status, network error, then a
 * body shorter than its Content-Length. Any failure cancels the save file, so no partial file
 * replaces the target.
 */
#include "platform/desktop/file_download.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QCoroNetwork>
#include <memory>

#include "platform/base/loopback.h"
#include "platform/http/http_client.h"
#include "platform/http/reply_status.h"

namespace zv {
namespace {
// A transfer that receives nothing for this long is given up.
constexpr int kStallMs = 60000;
} // namespace

QCoro::Task<DownloadResult> downloadFile(const QUrl& url, const QString& path,
                                         std::function<void(qint64 received, qint64 total)> progress)
{
    DownloadResult r;
    // Bad input is reported before any request is sent.
    if (!url.isValid() || url.scheme().isEmpty()) {
        r.error = QStringLiteral("Invalid URL: ") + url.toString();
        co_return r;
    }
    if (path.isEmpty()) {
        r.error = QStringLiteral("No target file");
        co_return r;
    }
    const QFileInfo target(path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(target.absolutePath())) {
        r.error = QStringLiteral("Cannot create the folder ") + target.absolutePath();
        co_return r;
    }

    // The body goes to a temporary file beside the target that replaces it
    // only once complete; any failure discards it.
    QSaveFile file(target.absoluteFilePath());
    QString writeError;
    bool timedOut = false;

    // The deleter disconnects the reply before deferring its deletion, so no lambda capturing this
    // frame's locals can run after the coroutine returns.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        HttpClient::instance().network()->get(QNetworkRequest(loopbackUrl(url))),
        [](QNetworkReply* p) {
            p->disconnect();
            p->deleteLater();
        });
    QNetworkReply* raw = reply.get();

    QTimer stall;
    stall.setSingleShot(true);
    // The flag tells this abort apart from other network errors in the checks below.
    QObject::connect(&stall, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    stall.start(kStallMs);

    auto statusOf = [raw] { return raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    // Writes only while the status is 2xx and no write failed; the file opens on the first such
    // chunk, so an error page never touches it, and a write failure aborts the transfer.
    auto drain = [&] {
        const QByteArray chunk = raw->isOpen() ? raw->readAll() : QByteArray();
        const int status = statusOf();
        if (status < 200 || status >= 300 || !writeError.isEmpty()) return;
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly)) {
            writeError = file.errorString();
            raw->abort();
            return;
        }
        if (!chunk.isEmpty() && file.write(chunk) != chunk.size()) {
            writeError = file.errorString();
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [&] {
        stall.start(kStallMs);
        drain();
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [&](qint64 received, qint64 total) {
        stall.start(kStallMs);
        if (progress) progress(received, total);
    });

    // A reply that already finished is not awaited.
    if (!raw->isFinished()) co_await raw;
    stall.stop();
    // Picks up bytes that arrived after the last readyRead.
    drain();

    r.status = statusOf();
    const auto err = raw->error();
    if (timedOut) {
        r.timedOut = true;
        r.error = QStringLiteral("The download stalled for %1 s").arg(kStallMs / 1000);
    } else if (!writeError.isEmpty()) {
        r.error = QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + writeError;
    } else if (r.status != 0 && (r.status < 200 || r.status >= 300)) {
        r.error = QStringLiteral("HTTP status %1").arg(r.status);
    } else if (err != QNetworkReply::NoError) {
        r.connectionFailed = isConnectionFailure(err);
        r.error = raw->errorString();
    } else if (bodyCutShort(raw, file.isOpen() ? file.size() : 0)) {
        r.connectionFailed = true;
        r.error = QStringLiteral("The connection closed after %1 of %2 bytes")
                      .arg(file.isOpen() ? file.size() : 0)
                      .arg(raw->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    if (!r.error.isEmpty()) {
        file.cancelWriting();
        co_return r;
    }
    // A 2xx reply with an empty body never opened the file in drain; opening it here lets commit
    // produce an empty file.
    if (!file.isOpen() && !file.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString();
        co_return r;
    }
    // The size is read before commit, which closes the file.
    r.bytes = file.size();
    if (!file.commit()) {
        r.error = QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString();
        co_return r;
    }
    r.ok = true;
    r.path = target.absoluteFilePath();
    co_return r;
}

} // namespace zv
