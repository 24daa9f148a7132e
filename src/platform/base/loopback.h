#pragma once
#include <QUrl>

namespace zv {

// The embedded backend's HTTP server on 127.0.0.1. Requests for the
// configured storage host and PDF proxy address are sent there instead.
void setLoopbackPort(quint16 port);
quint16 loopbackPort();
// True when url names the storage host or the proxy's host.
bool routedToLoopback(const QUrl& url);
// The same URL aimed at the loopback server (scheme http, 127.0.0.1, port),
// or url unchanged when it is not routed or no server runs.
QUrl loopbackUrl(const QUrl& url);

} // namespace zv
