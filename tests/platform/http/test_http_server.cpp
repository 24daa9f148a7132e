/*
 * Serves canned HTTP/1.1 answers for tests. It listens on a system-chosen localhost port and
 * buffers each socket's bytes until the blank line that ends the headers. It then records the
 * method, path and lower-cased headers, and picks an answer by the path without its query. Unknown
 * paths get 404. A matched answer can stall (write nothing), be cut short (abort mid-body) or be
 * written whole and then closed.
 */
#include "test_http_server.h"

#include <QTcpSocket>

namespace zv::test {

TestHttpServer::TestHttpServer()
{
    // Port 0 lets the system pick a free port, which port() reads back.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, &TestHttpServer::onConnection);
}

QString TestHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

quint16 TestHttpServer::closedPort()
{
    // Binding and closing at once yields a port number on which nothing is listening when the test
    // uses it.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

void TestHttpServer::onConnection()
{
    while (QTcpSocket* sock = _server.nextPendingConnection()) {
        sock->setParent(this);
        // Heap buffer per socket, shared by the lambdas below and freed through the destroyed
        // connection when the socket goes away.
        auto* buffer = new QByteArray;
        connect(sock, &QObject::destroyed, [buffer] { delete buffer; });
        // Sockets are parented to the server and deleted once the client disconnects.
        connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
        connect(sock, &QTcpSocket::readyRead, this, [this, sock, buffer] {
            buffer->append(sock->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            // Returns until the header terminator has arrived. Only the header block is parsed;
            // any request body is left unread.
            if (end < 0) return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            // The buffer is cleared so that a later request on the same socket starts from empty.
            buffer->clear();
            SeenRequest req;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            req.method = first.value(0);
            req.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                // Requiring colon > 0 skips lines with no name. trimmed() drops the \r left over
                // from splitting on \n alone.
                if (colon > 0)
                    req.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            _requests.append(req);

            // Answers are keyed without the query, so "/x?alt=media" matches "/x". The recorded
            // path keeps the query.
            const QByteArray pathOnly = req.path.split('?').value(0);
            CannedAnswer a;
            if (_answers.contains(pathOnly)) {
                a = _answers.value(pathOnly);
            } else {
                a.status = 404;
                a.body = "not found";
            }
            // A stalled answer is recorded but never written. The socket stays open until the
            // client gives up.
            if (a.stall) return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " Test\r\n";
            out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
            out += "Connection: close\r\n";
            for (const auto& [k, v] : a.headers) out += k + ": " + v + "\r\n";
            out += "\r\n";
            // The cut path keeps the full Content-Length but sends only cutAfter body bytes.
            // abort() then drops the connection instead of closing it in order.
            if (a.cutAfter >= 0) {
                out += a.body.left(a.cutAfter);
                sock->write(out);
                sock->flush();
                sock->abort();
                return;
            }
            out += a.body;
            sock->write(out);
            // After a whole answer, the socket closes, which matches the Connection: close header.
            sock->disconnectFromHost();
        });
    }
}

} // namespace zv::test
