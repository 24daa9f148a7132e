#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: canned answers by path,
// answers cut short, answers that never come, and the requests it saw.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace zv::test {

struct CannedAnswer {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // When >= 0: announce the whole body but close after this many bytes.
    qint64 cutAfter = -1;
    // Never answer (the client's time limit must end it).
    bool stall = false;
};

struct SeenRequest {
    QByteArray method, path;
    QHash<QByteArray, QByteArray> headers; // lower-case names
};

class TestHttpServer : public QObject {
public:
    TestHttpServer();
    quint16 port() const { return _server.serverPort(); }
    QString url(const QString& path) const;
    void answer(const QString& path, CannedAnswer a) { _answers.insert(path.toUtf8(), a); }
    const QList<SeenRequest>& requests() const { return _requests; }

    // A port on which nothing listens (bound once, then released).
    static quint16 closedPort();

private:
    void onConnection();
    QTcpServer _server;
    QHash<QByteArray, CannedAnswer> _answers;
    QList<SeenRequest> _requests;
};

} // namespace zv::test
