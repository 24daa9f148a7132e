/*
 * One lazily created client owns a single QNetworkAccessManager, which downloadFile also uses.
 * get() sends a GET with the given raw headers, optionally starts a timer that aborts the reply,
 * waits for it to finish, then reads the status and body. The result carries an error only for a
 * timeout, a transport failure, or a body shorter than its Content-Length; an HTTP error status
 * alone comes back as an ordinary response. isConnectionFailure and bodyCutShort are shared with
 * downloadFile.
 */
#include "platform/http/http_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QCoroNetwork>
#include <memory>

#include "platform/base/loopback.h"
#include "platform/http/reply_status.h"

namespace zv {

HttpClient& HttpClient::instance()
{
    // Allocated once and never deleted, so the instance lives until the process ends.
    static HttpClient* c = new HttpClient;
    return *c;
}

HttpClient::HttpClient() = default;

QNetworkAccessManager* HttpClient::network()
{
    // Owned by the application object so that it never outlives the event loop.
    if (!_nam) _nam = new QNetworkAccessManager(QCoreApplication::instance());
    return _nam;
}

// True for refused or dropped connections, failed host lookups, timeouts, proxy failures and
// unknown network errors; HTTP-level errors such as 404 give false.
bool isConnectionFailure(int networkError)
{
    using E = QNetworkReply::NetworkError;
    switch (networkError) {
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TimeoutError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError:
    case E::UnknownNetworkError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

bool bodyCutShort(QNetworkReply* reply, qint64 received)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid()) return false;
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    // With a compressed body the received byte count cannot be compared with the header.
    if (!encoding.isEmpty() && encoding != "identity") return false; // the length counts compressed bytes
    // A declared length of 1000 with 600 bytes read gives true; a missing header always gives
    // false.
    return received < length.toLongLong();
}

QCoro::Task<HttpResponse> HttpClient::get(const QUrl& url, HttpHeaders headers, int timeoutMs)
{
    HttpResponse r;
    if (!url.isValid() || url.scheme().isEmpty()) {
        r.error = QStringLiteral("Invalid URL: ") + url.toString();
        co_return r;
    }
    QNetworkRequest request(loopbackUrl(url));
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network()->get(request),
                                                                  [](QNetworkReply* p) {
            p->disconnect();
            p->deleteLater();
        });
    // The timeout lambda checks this guard so it never aborts a reply that is already gone.
    QPointer<QNetworkReply> guard(reply.get());
    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    // A timeout of 0 or less starts no timer, so the request waits as long as the network allows.
    if (timeoutMs > 0) {
        QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, guard] {
            timedOut = true;
            if (guard) guard->abort();
        });
        timer.start(timeoutMs);
    }
    // A reply that already finished is not awaited.
    if (!reply->isFinished()) co_await reply.get();
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) r.status = status.toInt();
    if (reply->isOpen()) r.body = reply->readAll();
    const auto err = reply->error();
    if (timedOut) {
        r.timedOut = true;
        r.error = QStringLiteral("Request timed out after %1 ms").arg(timeoutMs);
    } else if (err != QNetworkReply::NoError && (r.status == 0 || isConnectionFailure(err))) {
        // An HTTP status is an answer, not a failure; a transport error
        // (also one cutting a body short) is.
        r.connectionFailed = isConnectionFailure(err);
        r.error = reply->errorString();
    } else if (r.status != 0 && reply->operation() != QNetworkAccessManager::HeadOperation &&
               bodyCutShort(reply.get(), r.body.size())) {
        r.connectionFailed = true;
        r.error = QStringLiteral("The connection closed after %1 of %2 bytes")
                      .arg(r.body.size())
                      .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }
    co_return r;
}

} // namespace zv
