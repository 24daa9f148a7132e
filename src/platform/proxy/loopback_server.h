#pragma once
// The embedded backend's HTTP server on 127.0.0.1: the PDF proxy (bearer
// token, content folders only) and storage downloads by download URL. It
// runs on its own thread with its own read connection to the store, so a
// large file never holds up the interface.
#include <QByteArray>
#include <QString>
#include <memory>

namespace zv::proxy {

struct ServerSettings {
    QString databaseFile;
    QString objectsDir;
    QByteArray tokenKey;
    QString bucket;
    QString proxyPath = QStringLiteral("/pdf"); // path of config().proxyUrl
    quint16 port = 0;                          // 0: any free port
};

class LoopbackServer {
public:
    // Starts listening; throws zv::cloud::CloudError("unavailable") when it cannot.
    explicit LoopbackServer(ServerSettings settings);
    ~LoopbackServer();
    quint16 port() const;

private:
    class Thread;
    std::unique_ptr<Thread> _thread;
    quint16 _port = 0;
};

// Whether a signed-in user may read an object through the proxy: content
// folders are open to everyone signed in, a user's own folders only to them.
bool proxyMayRead(const QString& uid, const QString& objectPath);

} // namespace zv::proxy
