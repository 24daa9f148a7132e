#include "platform/http/http_client.h"

#include <QNetworkAccessManager>

namespace zv {

HttpClient& HttpClient::instance()
{
    static HttpClient* c = new HttpClient;
    return *c;
}

HttpClient::HttpClient() = default;

QNetworkAccessManager* HttpClient::network()
{
    if (!_nam) _nam = new QNetworkAccessManager;
    return _nam;
}

QCoro::Task<HttpResponse> HttpClient::get(const QUrl& url, HttpHeaders headers, int timeoutMs)
{
    HttpResponse r;
    r.error = QStringLiteral("not implemented");
    co_return r;
}

} // namespace zv
