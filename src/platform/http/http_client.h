#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <QPointer>

class QNetworkAccessManager;

namespace zv {

struct HttpResponse {
    int status = 0;          // HTTP status; 0 when no response arrived
    QByteArray body;
    QString text() const { return QString::fromUtf8(body); }
    bool connectionFailed = false; // refused, host not found, reset, no network
    bool timedOut = false;
    QString error;           // empty when a response arrived
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

class HttpClient {
public:
    static HttpClient& instance();
    // Never throws. Requests for the storage host and the proxy go to the
    // loopback server.
    QCoro::Task<HttpResponse> get(const QUrl& url, HttpHeaders headers = {}, int timeoutMs = 30000);
    QNetworkAccessManager* network();

private:
    HttpClient();
    QPointer<QNetworkAccessManager> _nam;
};

} // namespace zv
