#include "platform/base/loopback.h"

#include <atomic>

#include "platform/base/config.h"

namespace zv {
namespace {
std::atomic<quint16> gPort{0};
}

void setLoopbackPort(quint16 port) { gPort = port; }
quint16 loopbackPort() { return gPort; }

bool routedToLoopback(const QUrl& url)
{
    // Hosts are compared in lower case, and a URL without a host is never routed. Config values
    // are read on every call, so a later setConfig takes effect at once.
    const QString host = url.host().toLower();
    if (host.isEmpty()) return false;
    return host == config().storageHost.toLower() || host == QUrl(config().proxyUrl).host().toLower();
}

QUrl loopbackUrl(const QUrl& url)
{
    if (!routedToLoopback(url) || gPort == 0) return url;
    QUrl out(url);
    out.setScheme(QStringLiteral("http"));
    out.setHost(QStringLiteral("127.0.0.1"));
    out.setPort(gPort);
    return out;
}

} // namespace zv
