/*
 * Runs an HTTP server on localhost, on its own thread, that answers GET requests with stored
 * objects whose metadata is in a database and whose bytes are in an objects folder. handle picks a
 * route by raw path. The proxy path needs a bearer token and passes a per-user folder rule;
 * /syllabus/ files are public; /v0/b/<bucket>/o/<path>?alt=media downloads are checked against
 * each object's download token. Every route ends in lookup for metadata and serve for the bytes,
 * and each failure becomes a JSON error body. LoopbackServer's constructor blocks until the thread
 * reports its bound port, and throws when binding failed.
 */
#include "platform/proxy/loopback_server.h"

#include <QAbstractHttpServer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QUrlQuery>
#include <future>
#include <sodium.h>

#include "platform/base/log.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/internal/db.h"
#include "platform/cloud/internal/tokens.h"
#include "platform/cloud/internal/values.h"

namespace zv::proxy {
using Status = QHttpServerResponder::StatusCode;
using cloud::detail::Db;
using cloud::detail::Stmt;

// Only objects under a listed user folder are restricted. For uid u1, 'profile_pictures/u1' and
// 'profile_pictures/u1/a.png' pass and 'profile_pictures/u2/a.png' does not; paths in other top
// folders always pass. An empty uid is refused for user folders.
bool proxyMayRead(const QString& uid, const QString& objectPath)
{
    // Folders that hold one user's files; everything else is content.
    static const QStringList userFolders{QStringLiteral("profile_pictures")};
    const QString top = objectPath.section(QLatin1Char('/'), 0, 0);
    if (!userFolders.contains(top)) return true;
    const QString own = top + QLatin1Char('/') + uid;
    return !uid.isEmpty() && (objectPath == own || objectPath.startsWith(own + QLatin1Char('/')));
}

namespace {

class Server : public QAbstractHttpServer {
public:
    // The database is opened here, on the server thread; an exception from it is caught in
    // Thread::run and reported as port 0.
    Server(const ServerSettings& s) : _s(s), _db(s.databaseFile) {}

protected:
    // Any exception from a route becomes a 500 JSON error, and returning true marks the request as
    // handled.
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        QHttpServerResponder r = makeResponder(request, socket);
        try {
            handle(request, r);
        } catch (const std::exception& e) {
            zlog(QStringLiteral("proxy: request failed: %1").arg(QString::fromUtf8(e.what())));
            error(r, Status::InternalServerError, QStringLiteral("Internal error"));
        }
        return true;
    }
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override
    {
        QHttpServerResponder r = makeResponder(request, socket);
        error(r, Status::NotFound, QStringLiteral("Not found"));
    }

private:
    static void error(QHttpServerResponder& r, Status status, const QString& message)
    {
        // Body shape: {"error": {"code": <status number>, "message": <text>}}.
        const QJsonObject o{{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), int(status)},
                                                                   {QStringLiteral("message"), message}}}};
        r.write(QJsonDocument(o), status);
    }

    static QByteArray header(const QHttpServerRequest& req, const QByteArray& name)
    {
        // Case-insensitive match; the first header with that name wins, and an absent one gives an
        // empty array.
        for (const auto& [k, v] : req.headers())
            if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
        return {};
    }

    void handle(const QHttpServerRequest& req, QHttpServerResponder& r)
    {
        // Kept percent-encoded so the proxy path compares exactly and each route decodes its
        // object path once itself.
        const QString rawPath = req.url().path(QUrl::FullyEncoded);
        if (req.method() != QHttpServerRequest::Method::Get) {
            error(r, Status::MethodNotAllowed, QStringLiteral("Only GET is served"));
            return;
        }
        if (rawPath == _s.proxyPath) proxy(req, r);
        else if (rawPath.startsWith(QLatin1String("/syllabus/"))) publicFile(r, rawPath);
        else if (rawPath.startsWith(QLatin1String("/v0/b/"))) download(req, r, rawPath);
        else error(r, Status::NotFound, QStringLiteral("Not found"));
    }

    struct Meta {
        qint64 size = -1;
        QString contentType, token;
    };
    std::optional<Meta> lookup(const QString& path)
    {
        // Exact path match; nullopt when no row exists.
        Stmt s = _db.prepare("SELECT size, content_type, token FROM objects WHERE path = ?1");
        s.bind(1, path);
        if (!s.step()) return std::nullopt;
        return Meta{s.int64(0), s.text(1), s.text(2)};
    }

    void serve(QHttpServerResponder& r, const QString& path, const Meta& m)
    {
        QFile f(cloud::detail::objectFileName(_s.objectsDir, path));
        if (!f.open(QIODevice::ReadOnly)) {
            zlog(QStringLiteral("proxy: the file of object %1 is missing").arg(path));
            error(r, Status::NotFound, QStringLiteral("Object not found"));
            return;
        }
        // The whole file is read into memory and sent with the stored content type.
        r.write(f.readAll(), m.contentType.toUtf8(), Status::Ok);
    }

    void proxy(const QHttpServerRequest& req, QHttpServerResponder& r)
    {
        const QByteArray auth = header(req, "Authorization");
        // Needs 'Bearer ' followed by at least one byte.
        if (!auth.startsWith("Bearer ") || auth.size() <= 7) {
            error(r, Status::Unauthorized, QStringLiteral("Missing bearer token"));
            return;
        }
        QString why;
        const auto claims = cloud::detail::verifyToken(_s.tokenKey, QString::fromLatin1(auth.mid(7).trimmed()), &why);
        if (!claims) {
            zlog(QStringLiteral("proxy: refused a token (%1)").arg(why));
            error(r, Status::Unauthorized, QStringLiteral("Invalid or expired token"));
            return;
        }
        {
            // A valid token is still refused once its account row is gone.
            Stmt s = _db.prepare("SELECT 1 FROM users WHERE uid = ?1");
            s.bind(1, claims->uid);
            if (!s.step()) {
                error(r, Status::Unauthorized, QStringLiteral("The account no longer exists"));
                return;
            }
        }
        const QUrlQuery q(req.url());
        // Decoded exactly once: names holding "%" or "?" arrive intact.
        const QString path = q.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
        if (path.isEmpty() || !cloud::detail::isSafeObjectPath(path)) {
            error(r, Status::BadRequest, QStringLiteral("Missing or malformed path"));
            return;
        }
        if (!proxyMayRead(claims->uid, path)) {
            zlog(QStringLiteral("proxy: refused %1 to another user").arg(path.section(QLatin1Char('/'), 0, 0)));
            error(r, Status::Forbidden, QStringLiteral("Not allowed"));
            return;
        }
        serveExisting(r, path);
    }

    // Syllabus PDFs are public downloads, as on the subjects' web pages:
    // /syllabus/<name> serves the object "syllabus/<name>" and nothing else.
    void publicFile(QHttpServerResponder& r, const QString& rawPath)
    {
        // Drops the leading slash and decodes: '/syllabus/a%20b.pdf' becomes 'syllabus/a b.pdf'.
        // Exactly one slash keeps it at the top level of that folder.
        const QString path = QUrl::fromPercentEncoding(rawPath.mid(1).toUtf8());
        if (!cloud::detail::isSafeObjectPath(path) || path.count(QLatin1Char('/')) != 1) {
            error(r, Status::BadRequest, QStringLiteral("Malformed path"));
            return;
        }
        serveExisting(r, path);
    }

    void serveExisting(QHttpServerResponder& r, const QString& path)
    {
        const auto m = lookup(path);
        if (!m) {
            error(r, Status::NotFound, QStringLiteral("Object not found"));
            return;
        }
        serve(r, path, *m);
    }

    void download(const QHttpServerRequest& req, QHttpServerResponder& r, const QString& rawPath)
    {
        // /v0/b/<bucket>/o/<percent-encoded object path>
        const QString rest = rawPath.mid(6);
        // rest follows '/v0/b/', and slash must be past index 0 so the bucket is non-empty.
        // Example: 'bkt/o/notes%2Fa.pdf' gives bucket 'bkt' and path 'notes/a.pdf'.
        const qsizetype slash = rest.indexOf(QStringLiteral("/o/"));
        if (slash <= 0) {
            error(r, Status::NotFound, QStringLiteral("Not found"));
            return;
        }
        const QString bucket = QUrl::fromPercentEncoding(rest.left(slash).toUtf8());
        const QString path = QUrl::fromPercentEncoding(rest.mid(slash + 3).toUtf8());
        if (bucket != _s.bucket) {
            error(r, Status::NotFound, QStringLiteral("No such bucket"));
            return;
        }
        if (!cloud::detail::isSafeObjectPath(path)) {
            error(r, Status::BadRequest, QStringLiteral("Malformed object path"));
            return;
        }
        const QUrlQuery q(req.url());
        if (q.queryItemValue(QStringLiteral("alt")) != QLatin1String("media")) {
            error(r, Status::BadRequest, QStringLiteral("Only media downloads are served"));
            return;
        }
        const auto m = lookup(path);
        if (!m) {
            error(r, Status::NotFound, QStringLiteral("Object not found"));
            return;
        }
        const QString token = q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
        const QByteArray a = token.toUtf8(), b = m->token.toUtf8();
        // A length check, then a constant-time compare with sodium_memcmp; an empty token from the
        // request is refused.
        if (a.isEmpty() || a.size() != b.size() || sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) != 0) {
            error(r, Status::Forbidden, QStringLiteral("Invalid download token"));
            return;
        }
        serve(r, path, *m);
    }

    ServerSettings _s;
    Db _db;
};

} // namespace

// The Server is built inside run, so its sockets and database belong to this thread.
class LoopbackServer::Thread : public QThread {
public:
    explicit Thread(ServerSettings s) : _s(std::move(s)) { setObjectName(QStringLiteral("zv-loopback")); }
    std::promise<quint16> started;

protected:
    // set_value must run on every path, failure included, because the constructor blocks on this
    // future. Port 0 means failure and ends the thread without an event loop. After exec returns,
    // the server is destroyed on this thread.
    void run() override
    {
        std::unique_ptr<Server> server;
        quint16 port = 0;
        try {
            server = std::make_unique<Server>(_s);
            port = server->listen(QHostAddress::LocalHost, _s.port);
        } catch (const std::exception& e) {
            zlog(QStringLiteral("proxy: cannot start: %1").arg(QString::fromUtf8(e.what())));
        }
        started.set_value(port);
        if (port == 0) return;
        exec();
        server.reset();
    }

private:
    ServerSettings _s;
};

LoopbackServer::LoopbackServer(ServerSettings settings) : _thread(std::make_unique<Thread>(std::move(settings)))
{
    auto f = _thread->started.get_future();
    _thread->start();
    // Blocks until run has tried to listen.
    _port = f.get();
    if (_port == 0) {
        // The thread already ends by itself after reporting 0; waiting lets it finish before the
        // exception unwinds _thread.
        _thread->wait();
        throw cloud::CloudError(QStringLiteral("unavailable"), QStringLiteral("The loopback server cannot listen"));
    }
}

LoopbackServer::~LoopbackServer()
{
    // quit stops exec in run, and wait lets the server be destroyed before the thread object goes
    // away.
    _thread->quit();
    _thread->wait();
}

quint16 LoopbackServer::port() const { return _port; }

} // namespace zv::proxy
