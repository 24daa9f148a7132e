/*
 * Implements the embedded store behind the cloud classes: one SQLite file holds documents,
 * accounts, sessions, password-reset codes, object metadata, push installs, subscriptions and
 * messages, while object bytes live as files under objectsDir. Every database access runs as a job
 * on one Worker thread that owns the Db, so jobs never overlap. Coroutine methods copy their
 * arguments, run their work through job(), resume on the Backend's thread and then run an optional
 * `after` step, usually changed(), on success. Listeners re-read on the worker and deliver only
 * real changes. A poll timer notices commits made elsewhere and then refreshes listeners and
 * messages.
 */
#include "platform/cloud/backend.h"

#include <sodium.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/internal/db.h"
#include "platform/cloud/internal/tokens.h"
#include "platform/cloud/internal/values.h"

namespace zv::cloud {
using detail::Db;
using detail::Stmt;

namespace detail {
// A single thread running queued functions in FIFO order. Each job therefore sees every earlier
// job's writes, and no two jobs touch the Db at once.
class Worker : public QThread {
public:
    explicit Worker(std::unique_ptr<Db> db) : _db(std::move(db)) { setObjectName(QStringLiteral("zv-store")); }
    // Sets the stop flag and waits. The loop in run() leaves only once the queue is empty, so jobs
    // pushed before destruction still run.
    ~Worker() override
    {
        {
            std::lock_guard l(_m);
            _stop = true;
        }
        _cv.notify_one();
        wait();
    }
    void push(std::function<void(Db&)> f)
    {
        {
            std::lock_guard l(_m);
            _q.push_back(std::move(f));
        }
        _cv.notify_one();
    }

protected:
    void run() override
    {
        for (;;) {
            std::function<void(Db&)> f;
            {
                std::unique_lock l(_m);
                _cv.wait(l, [this] { return _stop || !_q.empty(); });
                // Stopping alone does not end the loop; the queue must also be empty.
                if (_q.empty()) break; // stopping, and every queued job ran
                f = std::move(_q.front());
                _q.pop_front();
            }
            // The job runs outside the lock, so push() from other threads is not blocked
            // meanwhile. Jobs catch their own exceptions: Job and the refresh, poll and message
            // lambdas all use try/catch.
            f(*_db);
        }
        // The database is closed on the same thread that used it.
        _db.reset();
    }

private:
    std::unique_ptr<Db> _db;
    std::mutex _m;
    std::condition_variable _cv;
    std::deque<std::function<void(Db&)>> _q;
    bool _stop = false;
};
} // namespace detail

namespace {
// Not owned: it only points at the Backend that app.cpp keeps alive.
Backend* gCurrent = nullptr;
// Sign-in is refused after 5 failures counted within a 15-minute (900 s) window that starts at the
// first failure.
constexpr int kMaxFailures = 5;
constexpr qint64 kFailureWindowSecs = 15 * 60;

// "a/b/c" gives "a/b", and a single segment "a" gives "". This parent column is what queries
// filter on.
QString parentOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2); }

// A missing row is not an error: it yields a snapshot with exists false and empty data.
DocumentSnapshot readDoc(Db& db, const QString& path)
{
    Stmt s = db.prepare("SELECT data FROM docs WHERE path = ?1");
    s.bind(1, path);
    if (!s.step()) return DocumentSnapshot(path, false, {});
    return DocumentSnapshot(path, true, detail::decodeDocument(s.blob(0)));
}

// Upsert that keeps the row's parent for collection queries. The update time is in milliseconds.
void writeDoc(Db& db, const QString& path, const QVariantMap& data)
{
    Stmt s = db.prepare("INSERT INTO docs(path, parent, data, updated) VALUES(?1, ?2, ?3, ?4) "
                        "ON CONFLICT(path) DO UPDATE SET data = excluded.data, updated = excluded.updated");
    s.bind(1, path).bind(2, parentOf(path)).bind(3, detail::encodeDocument(data)).bind(4, detail::now().toMSecsSinceEpoch());
    s.run();
}

// With digest set, returns nothing when the stored rows hash to *digest
// (unchanged since the last run), else updates *digest.
std::optional<QuerySnapshot> queryDocs(Db& db, const Query& q, QByteArray* digest)
{
    Stmt s = db.prepare("SELECT path, data FROM docs WHERE parent = ?1 ORDER BY path");
    s.bind(1, q.collectionPath());
    struct Raw {
        QString path;
        QByteArray blob;
    };
    std::vector<Raw> raw;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (s.step()) {
        raw.push_back(Raw{s.text(0), s.blob(1)});
        hash.addData(raw.back().path.toUtf8());
        // The NUL byte separates a path from its blob, so ("ab" + "c…") and ("a" + "bc…") hash
        // differently.
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(raw.back().blob);
    }
    if (digest) {
        const QByteArray d = hash.result();
        if (d == *digest) return std::nullopt;
        *digest = d;
    }
    struct Row {
        QString path;
        QVariantMap data;
        QVariant key;
    };
    std::vector<Row> rows;
    rows.reserve(raw.size());
    for (Raw& rw : raw) {
        Row r{std::move(rw.path), detail::decodeDocument(rw.blob), {}};
        if (!q.orderField().isEmpty()) {
            r.key = detail::fieldAt(r.data, q.orderField());
            // An ordered query drops documents whose field is missing, so it may return fewer
            // documents than the collection holds.
            if (!r.key.isValid()) continue; // ordered queries skip documents without the field
        }
        rows.push_back(std::move(r));
    }
    if (!q.orderField().isEmpty()) {
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            const int c = detail::compareValues(a.key, b.key);
            // Ties are broken by path. Because reversal comes afterwards, a descending query also
            // reverses the ties: keys a=1, b=2, c=2 sort to a, b, c and come out as c, b, a.
            return c != 0 ? c < 0 : a.path < b.path;
        });
    }
    if (q.descending()) std::reverse(rows.begin(), rows.end());
    QList<DocumentSnapshot> docs;
    // The limit is applied after reversal, so a descending query with limit 2 returns the two
    // largest keys.
    const size_t n = q.limitCount() > 0 ? std::min<size_t>(size_t(q.limitCount()), rows.size()) : rows.size();
    docs.reserve(qsizetype(n));
    for (size_t i = 0; i < n; ++i) docs.append(DocumentSnapshot(rows[i].path, true, std::move(rows[i].data)));
    return QuerySnapshot(std::move(docs));
}

QString normalisedEmail(const QString& e) { return e.trimmed().toLower(); }

void checkEmail(const QString& email)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)+$)"));
    // The address must be at most 254 characters and match the pattern; otherwise "invalid-email"
    // is thrown before any job is scheduled.
    if (email.size() > 254 || !re.match(email).hasMatch())
        throw CloudError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
}

// Only the last path segment is used. Its extension decides the type first, and the bytes are
// sniffed only when the extension gives nothing better than the default type.
QString contentTypeFor(const QString& path, const QByteArray& bytes)
{
    static QMimeDatabase mimes;
    const QString name = path.section(QLatin1Char('/'), -1);
    QMimeType t = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    if (t.isDefault()) t = mimes.mimeTypeForData(bytes);
    return t.name();
}

// Parent folders are created first. QSaveFile writes to a temporary file and renames it on commit,
// so readers see either the old or the new file. A failure is logged with its full path but thrown
// with only the file name.
void saveFile(const QString& file, const QByteArray& bytes, bool privateFile = false)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        zlog(QStringLiteral("cloud: cannot write %1: %2").arg(file, f.errorString()));
        throw CloudError(QStringLiteral("unknown"), QStringLiteral("Cannot write %1").arg(QFileInfo(file).fileName()));
    }
    // Owner-only permissions are applied after the commit, for the session, push-token and outbox
    // files.
    if (privateFile) QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

User userFromRow(Stmt& s) { return User{s.text(0), s.text(1), s.text(2)}; }

// Only the SHA-256 of the session value is stored, so the plain value returned here (and kept in
// session.json) is the only way to find the row again.
QString createSession(Db& db, const QString& uid)
{
    const QString session = detail::randomHex(32);
    Stmt s = db.prepare("INSERT INTO sessions(id_hash, uid, created) VALUES(?1, ?2, ?3)");
    s.bind(1, detail::sha256Hex(session.toLatin1())).bind(2, uid).bind(3, detail::now().toSecsSinceEpoch());
    s.run();
    return session;
}

// Every statement uses IF NOT EXISTS, so opening an existing store keeps its data. The meta table
// holds the app marker the constructor checks, plus the 'seeded' flag.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS docs(path TEXT PRIMARY KEY, parent TEXT NOT NULL, data BLOB NOT NULL, updated INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS docs_parent ON docs(parent, path);
CREATE TABLE IF NOT EXISTS users(uid TEXT PRIMARY KEY, email TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL DEFAULT '',
  hash TEXT NOT NULL, created INTEGER NOT NULL, last_sign_in INTEGER);
CREATE TABLE IF NOT EXISTS sessions(id_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sign_in_failures(email TEXT PRIMARY KEY, count INTEGER NOT NULL, first INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS password_resets(code_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS objects(path TEXT PRIMARY KEY, size INTEGER NOT NULL, content_type TEXT NOT NULL, token TEXT NOT NULL, updated INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS installs(token TEXT PRIMARY KEY, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS subscriptions(token TEXT NOT NULL, topic TEXT NOT NULL, PRIMARY KEY(token, topic));
CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY AUTOINCREMENT, topic TEXT NOT NULL, title TEXT NOT NULL,
  body TEXT NOT NULL, data BLOB NOT NULL, sent INTEGER NOT NULL);
)";
} // namespace

// Per-listener state. inFlight and dirty merge refresh requests that overlap. started is set after
// the Waiting event. lastDoc, lastQuery and lastError let a result be compared with the last one
// delivered, so only changes are reported.
struct Backend::Listener {
    int id = 0;
    bool isQuery = false;
    QString path;
    Query query;
    std::function<void(const DocumentEvent&)> docCb;
    std::function<void(const QueryEvent&)> queryCb;
    std::optional<DocumentSnapshot> lastDoc;
    std::optional<QuerySnapshot> lastQuery;
    QString lastError;
    QByteArray workerDigest; // only touched by jobs on the worker thread
    bool active = true, inFlight = false, dirty = false, started = false;
};

void setClockForTesting(std::function<QDateTime()> clock) { detail::setClock(std::move(clock)); }

// The order matters: folders, then database, ownership check, schema, message baseline,
// data-version baseline, signing key and push token, and only then the worker. Each step before
// the worker still has the Db to itself.
Backend::Backend(const QString& storeDir, const QString& installDir, QObject* parent)
    : QObject(parent), _storeDir(storeDir), _installDir(installDir)
{
    if (sodium_init() < 0) throw CloudError(QStringLiteral("internal"), QStringLiteral("Cannot initialise libsodium"));
    if (!QDir().mkpath(storeDir) || !QDir().mkpath(objectsDir()) || !QDir().mkpath(installDir))
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("Cannot create the data folders in %1").arg(storeDir));
    auto db = std::make_unique<Db>(databaseFile());
    {
        // The first query also fails on a file that is not a database. A new or empty file has no
        // schema objects and counts as new; a file with objects must carry the app marker in meta,
        // or the constructor refuses it.
        Stmt s = db->prepare("SELECT count(*) FROM sqlite_master"); // fails on a file that is not a database
        s.step();
        if (s.int64(0) > 0) {
            Stmt m = db->prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'meta'");
            m.step();
            bool ours = m.int64(0) > 0;
            if (ours) {
                Stmt a = db->prepare("SELECT value FROM meta WHERE key = 'app'");
                ours = a.step() && a.text(0) == QLatin1String("zorvane");
            }
            if (!ours) {
                zlog(QStringLiteral("cloud: %1 belongs to another program; not touching it").arg(databaseFile()));
                throw CloudError(QStringLiteral("failed-precondition"),
                                 QStringLiteral("The store file %1 is not a Zorvane store").arg(databaseFile()));
            }
        }
    }
    // In WAL mode, other processes opening the same store can read while this one writes.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    db->write([&] {
        db->exec(kSchema);
        // INSERT OR IGNORE keeps markers that already exist, so the schema version written by an
        // earlier run is never overwritten.
        db->exec("INSERT OR IGNORE INTO meta(key, value) VALUES('app', 'zorvane'), ('schema', '1')");
    });
    {
        Stmt s = db->prepare("SELECT coalesce(max(id), 0) FROM messages");
        s.step();
        // Starting at the current highest id means messages stored before this start are never
        // delivered to this process.
        _lastMessageId = s.int64(0);
    }
    // The baseline for poll(): only a later, different version triggers a refresh.
    _dataVersion = db->dataVersion();
    _key = detail::loadOrCreateKey(storeDir);
    {
        // This installation's push token, kept across restarts.
        const QString file = QDir(installDir).filePath(QStringLiteral("push_token"));
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) _messagingToken = QString::fromLatin1(f.readAll()).trimmed();
        // A missing, unreadable or too-short token file leads to a new token of 22 + 1 + 140 = 163
        // characters, saved owner-only so that restarts keep it.
        if (_messagingToken.size() < 32) {
            _messagingToken = detail::randomId(22) + QLatin1Char(':') + detail::randomId(140);
            saveFile(file, _messagingToken.toLatin1(), true);
        }
    }
    // The Db moves to the worker here; from now on only jobs touch it.
    _worker = std::make_unique<detail::Worker>(std::move(db));
    _worker->start();

    // Parented to this object, so the timer fires on the Backend's thread and stops when the
    // Backend is destroyed.
    _pollTimer = new QTimer(this);
    _pollTimer->setInterval(kPollMs);
    connect(_pollTimer, &QTimer::timeout, this, &Backend::poll);
    _pollTimer->start();
}

Backend::~Backend()
{
    if (gCurrent == this) gCurrent = nullptr;
    // Listeners are marked inactive first, so results still arriving from the worker are dropped
    // instead of calling callbacks.
    for (auto& l : _listeners) l->active = false;
    _listeners.clear();
    _worker.reset(); // runs what is queued, then closes the database
}

Backend* Backend::current() { return gCurrent; }
void Backend::setCurrent(Backend* b) { gCurrent = b; }
Backend& Backend::require()
{
    // Failure is reported as "unavailable", the code app.h documents for use after shutdown.
    if (!gCurrent) throw CloudError(QStringLiteral("unavailable"), QStringLiteral("The cloud store is not open"));
    return *gCurrent;
}

QString Backend::databaseFile() const { return QDir(_storeDir).filePath(QStringLiteral("store.db")); }
QString Backend::objectsDir() const { return QDir(_storeDir).filePath(QStringLiteral("objects")); }

void Backend::schedule(std::function<void(Db&)> fn) { _worker->push(std::move(fn)); }

// fn runs on the worker, and any exception it throws is stored in `error` instead of escaping the
// worker loop. The resumption is posted back to the Backend's thread, where `after` runs only when
// fn succeeded, and then the awaiting coroutine continues.
void Backend::Job::await_suspend(std::coroutine_handle<> h)
{
    Backend* b = backend;
    b->schedule([this, h, b](Db& db) {
        try {
            fn(db);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(b, [this, h] {
            if (after && !error) after();
            h.resume();
        }, Qt::QueuedConnection);
    });
}

QCoro::Task<void> Backend::job(std::function<void(Db&)> fn, std::function<void()> after)
{
    // g++ 12 may destroy temporaries of a co_await expression twice, so in
    // this layer every awaited task is a named variable and coroutine
    // parameters are copied into locals first.
    Job j{this, std::move(fn), std::move(after), {}};
    co_await j;
}

// ---- documents ----

QCoro::Task<DocumentSnapshot> Backend::getDocument(const QString& path_)
{
    // The path is checked before any job, so an invalid path fails through the task without
    // touching the database. The lambda may capture locals by reference because the coroutine
    // frame stays suspended at the co_await until the job has finished.
    QString path = path_;
    detail::checkedSegments(path, true);
    DocumentSnapshot out;
    {
        auto pending = job([&](Db& db) { out = readDoc(db, path); });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<void> Backend::setDocument(const QString& path_, const QVariantMap& data_, bool merge_)
{
    QString path = path_;
    QVariantMap data = data_;
    bool merge = merge_;
    detail::checkedSegments(path, true);
    {
        // The read and the merged write happen in one db.write call, and the worker runs no other
        // job in between, so the merge starts from the current stored data.
        auto pending = job([&](Db& db) {
        db.write([&] {
            const DocumentSnapshot old = readDoc(db, path);
            writeDoc(db, path, detail::applySet(old.data(), data, merge, detail::now()));
        });
    }, [this, path] { changed({path}); });
        co_await pending;
    }
}

QCoro::Task<void> Backend::updateDocument(const QString& path_, const QVariantMap& data_)
{
    QString path = path_;
    QVariantMap data = data_;
    detail::checkedSegments(path, true);
    {
        auto pending = job([&](Db& db) {
        db.write([&] {
            const DocumentSnapshot old = readDoc(db, path);
            // Unlike set, update needs an existing document; a missing one fails with "not-found"
            // and nothing is written or signalled.
            if (!old.exists())
                throw CloudError(QStringLiteral("not-found"), QStringLiteral("No document to update: %1").arg(path));
            writeDoc(db, path, detail::applyUpdate(old.data(), data, detail::now()));
        });
    }, [this, path] { changed({path}); });
        co_await pending;
    }
}

QCoro::Task<void> Backend::deleteDocument(const QString& path_)
{
    QString path = path_;
    detail::checkedSegments(path, true);
    {
        auto pending = job([&](Db& db) {
        // Deleting a path that has no document still succeeds and still notifies listeners.
        Stmt s = db.prepare("DELETE FROM docs WHERE path = ?1");
        s.bind(1, path);
        s.run();
    }, [this, path] { changed({path}); });
        co_await pending;
    }
}

QCoro::Task<QuerySnapshot> Backend::runQuery(const Query& q_)
{
    Query q = q_;
    detail::checkedSegments(q.collectionPath(), false);
    QuerySnapshot out;
    {
        // Without a digest, queryDocs always returns a value, so dereferencing it is always valid.
        auto pending = job([&](Db& db) { out = *queryDocs(db, q, nullptr); });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<void> Backend::writeDocuments(const QList<QPair<QString, QVariantMap>>& docs_)
{
    QList<QPair<QString, QVariantMap>> docs = docs_;
    QStringList paths;
    // Every path is validated before anything is written, so one bad path rejects the whole batch.
    for (const auto& d : docs) {
        detail::checkedSegments(d.first, true);
        paths.append(d.first);
    }
    {
        auto pending = job([&](Db& db) {
        // The whole batch is written in one db.write. Each document is replaced, not merged, while
        // sentinels still see the old data.
        db.write([&] {
            for (const auto& d : docs) {
                const DocumentSnapshot old = readDoc(db, d.first);
                writeDoc(db, d.first, detail::applySet(old.data(), d.second, false, detail::now()));
            }
        });
    }, [this, paths] { changed(paths); });
        co_await pending;
    }
}

ListenerRegistration Backend::addListener(std::shared_ptr<Listener> l)
{
    // Ids grow from _nextListener and are never reused, so a late cancel cannot remove a newer
    // listener.
    l->id = _nextListener++;
    _listeners.insert(l->id, l);
    // The first event comes from the event loop, never from inside listen().
    QTimer::singleShot(0, this, [this, l] {
        if (!l->active) return;
        l->started = true;
        // Each listener first gets a Waiting event, then its first read is requested. A cancel
        // inside that callback stops the read.
        if (l->isQuery) l->queryCb(QueryEvent{SnapshotState::Waiting, {}, {}});
        else l->docCb(DocumentEvent{SnapshotState::Waiting, {}, {}});
        if (l->active) refresh(l);
    });
    // The registration holds only a QPointer and a weak_ptr. Cancelling after the Backend is gone
    // does nothing, and active() reports false once the listener is dropped.
    QPointer<Backend> self(this);
    const int id = l->id;
    std::weak_ptr<Listener> weak = l;
    return ListenerRegistration([self, id] { if (self) self->cancelListener(id); },
                                [weak] { auto p = weak.lock(); return p && p->active; });
}

ListenerRegistration Backend::listenDocument(const QString& path, std::function<void(const DocumentEvent&)> cb)
{
    auto l = std::make_shared<Listener>();
    l->path = path;
    l->docCb = std::move(cb);
    return addListener(l);
}

ListenerRegistration Backend::listenQuery(const Query& q, std::function<void(const QueryEvent&)> cb)
{
    auto l = std::make_shared<Listener>();
    l->isQuery = true;
    l->query = q;
    l->queryCb = std::move(cb);
    return addListener(l);
}

void Backend::cancelListener(int id)
{
    // Removing the listener from the map stops changed() from reaching it. Marking it inactive
    // makes any in-flight result be discarded.
    if (auto l = _listeners.take(id)) l->active = false;
}

// At most one read per listener is in flight. Requests that arrive meanwhile only set dirty, which
// yields exactly one follow-up read, so three changes during one read cause one more read, not
// three.
void Backend::refresh(const std::shared_ptr<Listener>& l)
{
    if (!l->active || !l->started) return;
    if (l->inFlight) {
        l->dirty = true;
        return;
    }
    l->inFlight = true;
    schedule([this, l](Db& db) {
        struct Result {
            std::optional<DocumentSnapshot> doc;
            std::optional<QuerySnapshot> query;
            QString error;
            bool unchanged = false;
        };
        auto r = std::make_shared<Result>();
        try {
            if (l->isQuery) {
                detail::checkedSegments(l->query.collectionPath(), false);
                // workerDigest is read and written only inside worker jobs, so it needs no lock. A
                // nullopt result means the rows hash as before.
                r->query = queryDocs(db, l->query, &l->workerDigest);
                if (!r->query) r->unchanged = true;
            } else {
                detail::checkedSegments(l->path, true);
                r->doc = readDoc(db, l->path);
            }
        } catch (const CloudError& e) {
            r->error = e.code;
            // Dropping the digest after an error makes the next successful read deliver data even
            // if the rows match those seen before the error.
            l->workerDigest.clear();
        } catch (const std::exception& e) {
            r->error = QStringLiteral("internal");
            l->workerDigest.clear();
        }
        QMetaObject::invokeMethod(this, [this, l, r] {
            l->inFlight = false;
            if (!l->active) return;
            if (r->unchanged) {
                // Nothing changed since the last delivery.
            } else if (!r->error.isEmpty()) {
                // A repeated error is reported once. Clearing lastDoc and lastQuery makes the
                // first successful read after an error always deliver data.
                if (l->lastError != r->error) {
                    l->lastError = r->error;
                    l->lastDoc.reset();
                    l->lastQuery.reset();
                    if (l->isQuery) l->queryCb(QueryEvent{SnapshotState::Error, {}, r->error});
                    else l->docCb(DocumentEvent{SnapshotState::Error, {}, r->error});
                }
            } else if (l->isQuery) {
                // The digest already told a change; large results skip the comparison.
                if (!l->lastQuery || r->query->size() > 500 || !(*l->lastQuery == *r->query)) {
                    l->lastError.clear();
                    l->lastQuery = r->query;
                    l->queryCb(QueryEvent{SnapshotState::Data, *r->query, {}});
                }
            } else if (!l->lastDoc || !(*l->lastDoc == *r->doc)) {
                l->lastError.clear();
                l->lastDoc = r->doc;
                l->docCb(DocumentEvent{SnapshotState::Data, *r->doc, {}});
            }
            // The follow-up read is requested only after this result has been handled, which keeps
            // delivery order equal to read order.
            if (l->active && l->dirty) {
                l->dirty = false;
                refresh(l);
            }
        }, Qt::QueuedConnection);
    });
}

// An empty list means "anything may have changed" and refreshes every listener. Otherwise a query
// is refreshed when a changed path is a direct child of its collection, and a document listener
// when the path is its own. "c/d1" refreshes a query on "c" and a listener on "c/d1", but not a
// query on "c/d1/sub".
void Backend::changed(const QStringList& docPaths)
{
    // Iterates over a copy, so callbacks that add or cancel listeners do not disturb the loop.
    const auto all = _listeners.values();
    for (const auto& l : all) {
        bool relevant = docPaths.isEmpty();
        for (const QString& p : docPaths) {
            if (relevant) break;
            relevant = l->isQuery ? parentOf(p) == l->query.collectionPath() : p == l->path;
        }
        if (relevant) refresh(l);
    }
}

void Backend::poll()
{
    // Only one version check is queued at a time, so a slow worker does not pile up timer jobs.
    if (_pollInFlight) return;
    _pollInFlight = true;
    schedule([this](Db& db) {
        qint64 v = -1;
        try {
            v = db.dataVersion();
        } catch (const std::exception&) {
        }
        QMetaObject::invokeMethod(this, [this, v] {
            _pollInFlight = false;
            // A failed read arrives as -1 and is ignored. Any other version different from the
            // last one seen refreshes all listeners and checks for messages.
            if (v < 0 || v == _dataVersion) return;
            _dataVersion = v;
            changed({});
            pollMessages();
        }, Qt::QueuedConnection);
    });
}

// ---- accounts ----

QString Backend::mintToken(const User& user) const
{
    // Tokens are signed with this store's key together with the configured project id.
    return detail::signToken(_key, user.uid, user.email, config().projectId);
}

void Backend::writeSessionFile(const QString& uid, const QString& session)
{
    // session.json stores the uid and the plain session value, owner-only. restoreSession and
    // signOut read the "session" member.
    const QJsonObject o{{QStringLiteral("uid"), uid}, {QStringLiteral("session"), session}};
    saveFile(QDir(_installDir).filePath(QStringLiteral("session.json")), QJsonDocument(o).toJson(), true);
}

void Backend::removeSessionFile() { QFile::remove(QDir(_installDir).filePath(QStringLiteral("session.json"))); }

QCoro::Task<User> Backend::createUser(const QString& email_, const QString& password_)
{
    QString email = email_;
    QString password = password_;
    // The address is normalised before validation, so surrounding spaces and capitals are
    // accepted. The 6-character minimum counts UTF-16 code units of the password.
    email = normalisedEmail(email);
    checkEmail(email);
    if (password.size() < 6)
        throw CloudError(QStringLiteral("weak-password"), QStringLiteral("Password should be at least 6 characters"));
    User user;
    {
        auto pending = job([&](Db& db) {
        {
            // The early lookup gives the usual error; the unique constraint on email still catches
            // an address taken between this check and the insert.
            Stmt s = db.prepare("SELECT 1 FROM users WHERE email = ?1");
            s.bind(1, email);
            if (s.step())
                throw CloudError(QStringLiteral("email-already-in-use"),
                                 QStringLiteral("The email address is already in use by another account."));
        }
        const QByteArray pw = password.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        // The stored string carries its own salt and cost settings, so crypto_pwhash_str_verify
        // needs nothing else.
        if (crypto_pwhash_str(hash, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw CloudError(QStringLiteral("internal"), QStringLiteral("Out of memory while hashing the password"));
        user = User{detail::randomId(28), email, QString()};
        // The user row and its session are created in one db.write, and the session file is
        // written on the worker once both exist.
        const QString session = db.write([&] {
            Stmt s = db.prepare("INSERT INTO users(uid, email, hash, created, last_sign_in) VALUES(?1, ?2, ?3, ?4, ?4)");
            s.bind(1, user.uid).bind(2, email).bind(3, QString::fromLatin1(hash)).bind(4, detail::now().toSecsSinceEpoch());
            try {
                s.run();
            } catch (const CloudError&) { // another program took the address meanwhile
                throw CloudError(QStringLiteral("email-already-in-use"),
                                 QStringLiteral("The email address is already in use by another account."));
            }
            return createSession(db, user.uid);
        });
        writeSessionFile(user.uid, session);
    });
        co_await pending;
    }
    zlog(QStringLiteral("cloud: account created for %1").arg(user.uid));
    co_return user;
}

QCoro::Task<User> Backend::signIn(const QString& email_, const QString& password_)
{
    QString email = email_;
    QString password = password_;
    email = normalisedEmail(email);
    checkEmail(email);
    User user;
    {
        auto pending = job([&](Db& db) {
        const qint64 t = detail::now().toSecsSinceEpoch();
        {
            Stmt s = db.prepare("SELECT count, first FROM sign_in_failures WHERE email = ?1");
            s.bind(1, email);
            // Locked when at least 5 failures are stored and the first is under 900 s old. With
            // failures at t=0..40, an attempt at t=100 is refused until t=900, whatever the
            // password.
            if (s.step() && s.int64(0) >= kMaxFailures && t - s.int64(1) < kFailureWindowSecs)
                throw CloudError(QStringLiteral("too-many-requests"),
                                 QStringLiteral("Access to this account has been temporarily disabled due to many failed "
                                                "login attempts. Try again later."));
        }
        // Each failure is recorded in its own write before the throw, so it counts even though
        // sign-in fails. When the stored first failure is 900 s or more old, the counter restarts
        // at 1 from now.
        auto fail = [&](const char* code, const QString& msg) {
            db.write([&] {
                Stmt s = db.prepare("INSERT INTO sign_in_failures(email, count, first) VALUES(?1, 1, ?2) "
                                    "ON CONFLICT(email) DO UPDATE SET "
                                    "count = CASE WHEN ?2 - first >= ?3 THEN 1 ELSE count + 1 END, "
                                    "first = CASE WHEN ?2 - first >= ?3 THEN ?2 ELSE first END");
                s.bind(1, email).bind(2, t).bind(3, kFailureWindowSecs);
                s.run();
            });
            throw CloudError(QString::fromLatin1(code), msg);
        };
        QString hash;
        {
            Stmt s = db.prepare("SELECT uid, email, display_name, hash FROM users WHERE email = ?1");
            s.bind(1, email);
            if (s.step()) {
                user = userFromRow(s);
                hash = s.text(3);
            }
        }
        // An unknown address counts against the same per-address counter as a wrong password.
        if (hash.isEmpty())
            fail("user-not-found", QStringLiteral("There is no user record corresponding to this identifier."));
        const QByteArray pw = password.toUtf8();
        // An empty password fails without running the hash check.
        if (password.isEmpty() || crypto_pwhash_str_verify(hash.toLatin1().constData(), pw.constData(), quint64(pw.size())) != 0)
            fail("wrong-password", QStringLiteral("The password is invalid or the user does not have a password."));
        // Success clears the failure counter, records the sign-in time and opens a new session,
        // all in one write.
        const QString session = db.write([&] {
            Stmt d = db.prepare("DELETE FROM sign_in_failures WHERE email = ?1");
            d.bind(1, email);
            d.run();
            Stmt u = db.prepare("UPDATE users SET last_sign_in = ?2 WHERE uid = ?1");
            u.bind(1, user.uid).bind(2, t);
            u.run();
            return createSession(db, user.uid);
        });
        writeSessionFile(user.uid, session);
    });
        co_await pending;
    }
    co_return user;
}

QCoro::Task<void> Backend::signOut()
{
    {
        auto pending = job([this](Db& db) {
        // The session row named by the file is deleted, then the file. Without a readable file,
        // only the file removal is attempted and sign-out still succeeds.
        QFile f(QDir(_installDir).filePath(QStringLiteral("session.json")));
        if (f.open(QIODevice::ReadOnly)) {
            const QString session = QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("session")).toString();
            Stmt s = db.prepare("DELETE FROM sessions WHERE id_hash = ?1");
            s.bind(1, detail::sha256Hex(session.toLatin1()));
            s.run();
        }
        removeSessionFile();
    });
        co_await pending;
    }
}

QCoro::Task<std::optional<User>> Backend::restoreSession()
{
    std::optional<User> out;
    {
        auto pending = job([&](Db& db) {
        QFile f(QDir(_installDir).filePath(QStringLiteral("session.json")));
        // With no session file, nothing is logged and the result is signed out.
        if (!f.open(QIODevice::ReadOnly)) return;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        const QString session = o.value(QStringLiteral("session")).toString();
        Stmt s = db.prepare("SELECT u.uid, u.email, u.display_name FROM sessions s JOIN users u ON u.uid = s.uid "
                            "WHERE s.id_hash = ?1");
        s.bind(1, detail::sha256Hex(session.toLatin1()));
        // An empty or unknown session value, or one whose user was deleted, is logged and the
        // stale file removed, so the next start does not retry it.
        if (!session.isEmpty() && s.step()) out = userFromRow(s);
        else {
            zlog(QStringLiteral("cloud: the saved session is no longer valid; signed out"));
            f.close();
            removeSessionFile();
        }
    });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<void> Backend::sendPasswordReset(const QString& email_)
{
    QString email = email_;
    email = normalisedEmail(email);
    // The address is checked before any job runs. Project id and company are read on the calling
    // thread, because the job runs on the worker.
    checkEmail(email);
    const QString projectId = config().projectId;
    const QString company = config().companyName;
    const QString outbox = QDir(_storeDir).filePath(QStringLiteral("outbox"));
    {
        auto pending = job([&](Db& db) {
        QString uid;
        {
            Stmt s = db.prepare("SELECT uid FROM users WHERE email = ?1");
            s.bind(1, email);
            if (!s.step())
                throw CloudError(QStringLiteral("user-not-found"),
                                 QStringLiteral("There is no user record corresponding to this identifier."));
            uid = s.text(0);
        }
        // Only the hash of the 24-hex-character code is stored. The code is valid for 3600 s.
        const QString code = detail::randomHex(24);
        const QDateTime t = detail::now();
        db.write([&] {
            Stmt s = db.prepare("INSERT INTO password_resets(code_hash, uid, expires) VALUES(?1, ?2, ?3)");
            s.bind(1, detail::sha256Hex(code.toLatin1())).bind(2, uid).bind(3, t.toSecsSinceEpoch() + 3600);
            s.run();
        });
        // The link and the mail are written to files in the store's outbox folder; nothing here
        // sends them over the network.
        QUrl link(QStringLiteral("https://%1.firebaseapp.com/__/auth/action").arg(projectId));
        link.setQuery(QStringLiteral("mode=resetPassword&oobCode=%1&lang=en").arg(code));
        const QString mail = QStringLiteral(
            "From: %1 <noreply@%2.firebaseapp.com>\r\n"
            "To: %3\r\n"
            "Subject: Reset your password for %1\r\n"
            "Date: %4\r\n"
            "Message-ID: <%5@%2.firebaseapp.com>\r\n"
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/plain; charset=utf-8\r\n"
            "\r\n"
            "Hello,\r\n\r\n"
            "Follow this link to reset your %1 password for your %3 account.\r\n\r\n"
            "%6\r\n\r\n"
            "If you didn't ask to reset your password, you can ignore this email.\r\n\r\n"
            "Thanks,\r\n\r\nYour %1 team\r\n")
            .arg(company, projectId, email, t.toString(Qt::RFC2822Date), detail::randomHex(8),
                 link.toString(QUrl::FullyEncoded));
        // The file name starts with a millisecond timestamp, and three random hex characters keep
        // names distinct within the same millisecond.
        saveFile(QDir(outbox).filePath(t.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QLatin1Char('-')
                                       + detail::randomHex(3) + QStringLiteral(".eml")),
                 mail.toUtf8(), true);
    });
        co_await pending;
    }
    zlog(QStringLiteral("cloud: password-reset mail written to the outbox"));
}

QCoro::Task<void> Backend::confirmPasswordReset(const QString& code_, const QString& newPassword_)
{
    QString code = code_;
    QString newPassword = newPassword_;
    // The new password is checked before the code, so a short password fails even with a valid
    // code.
    if (newPassword.size() < 6)
        throw CloudError(QStringLiteral("weak-password"), QStringLiteral("Password should be at least 6 characters"));
    {
        auto pending = job([&](Db& db) {
        const QString h = detail::sha256Hex(code.toLatin1());
        QString uid;
        {
            Stmt s = db.prepare("SELECT uid, expires, used FROM password_resets WHERE code_hash = ?1");
            s.bind(1, h);
            // An unknown or already used code gives "invalid-action-code". Otherwise an expiry at
            // or before now gives "expired-action-code", so a code is valid only while now is
            // strictly below expires.
            if (!s.step() || s.int64(2) != 0)
                throw CloudError(QStringLiteral("invalid-action-code"), QStringLiteral("The reset code is invalid or was used."));
            if (s.int64(1) <= detail::now().toSecsSinceEpoch())
                throw CloudError(QStringLiteral("expired-action-code"), QStringLiteral("The reset code has expired."));
            uid = s.text(0);
        }
        const QByteArray pw = newPassword.toUtf8();
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw CloudError(QStringLiteral("internal"), QStringLiteral("Out of memory while hashing the password"));
        // The new hash and the "used" mark are written together, so a code cannot change the
        // password twice. Existing sessions are left as they are.
        db.write([&] {
            Stmt u = db.prepare("UPDATE users SET hash = ?2 WHERE uid = ?1");
            u.bind(1, uid).bind(2, QString::fromLatin1(hash));
            u.run();
            Stmt m = db.prepare("UPDATE password_resets SET used = 1 WHERE code_hash = ?1");
            m.bind(1, h);
            m.run();
        });
    });
        co_await pending;
    }
}

QCoro::Task<void> Backend::deleteUser(const QString& uid_)
{
    QString uid = uid_;
    const QString objects = objectsDir();
    {
        auto pending = job([&](Db& db) {
        QStringList files;
        db.write([&] {
            // b stays null when not passed, so one-parameter statements bind only ?1.
            auto del = [&](const char* sql, const QString& a, const QString& b = {}) {
                Stmt s = db.prepare(sql);
                s.bind(1, a);
                if (!b.isNull()) s.bind(2, b);
                s.run();
            };
            del("DELETE FROM users WHERE uid = ?1", uid);
            del("DELETE FROM sessions WHERE uid = ?1", uid);
            const QStringList roots{QString(QStringLiteral("users/") + uid), QString(QStringLiteral("UserBookmarks/") + uid)};
            for (const QString& root : roots) {
                // The trailing slash on the prefix keeps "users/u1" from matching "users/u10…";
                // the document at the root path itself is matched separately.
                del("DELETE FROM docs WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2", root, root + QLatin1Char('/'));
            }
            const QString pic = QStringLiteral("profile_pictures/") + uid;
            Stmt s = db.prepare("SELECT path FROM objects WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2");
            s.bind(1, pic).bind(2, pic + QLatin1Char('/'));
            while (s.step()) files.append(detail::objectFileName(objects, s.text(0)));
            del("DELETE FROM objects WHERE path = ?1 OR substr(path, 1, length(?2)) = ?2", pic, pic + QLatin1Char('/'));
        });
        for (const QString& f : files) QFile::remove(f);
        // The local session file is removed whichever uid was deleted.
        removeSessionFile();
    }, [this] { changed({}); });
        co_await pending;
    }
    zlog(QStringLiteral("cloud: account %1 deleted with its documents and pictures").arg(uid));
}

QCoro::Task<void> Backend::setDisplayName(const QString& uid_, const QString& name_)
{
    QString uid = uid_;
    QString name = name_;
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("UPDATE users SET display_name = ?2 WHERE uid = ?1");
        s.bind(1, uid).bind(2, name);
        s.run();
        // No updated row means the uid no longer exists, reported as "user-not-found".
        if (db.changes() == 0) throw CloudError(QStringLiteral("user-not-found"), QStringLiteral("The account no longer exists."));
    });
        co_await pending;
    }
}

QCoro::Task<QList<User>> Backend::listUsers()
{
    QList<User> out;
    {
        auto pending = job([&](Db& db) {
        // Oldest accounts first; accounts created in the same second are ordered by email.
        Stmt s = db.prepare("SELECT uid, email, display_name FROM users ORDER BY created, email");
        while (s.step()) out.append(userFromRow(s));
    });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<bool> Backend::userExists(const QString& uid_)
{
    QString uid = uid_;
    bool out = false;
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("SELECT 1 FROM users WHERE uid = ?1");
        s.bind(1, uid);
        out = s.step();
    });
        co_await pending;
    }
    co_return out;
}

// ---- objects ----

QCoro::Task<QByteArray> Backend::getObject(const QString& path_, qint64 maxSize_)
{
    QString path = path_;
    qint64 maxSize = maxSize_;
    // The path is checked and normalised before the job, and the same form is used for the row
    // lookup and the file name.
    path = detail::checkedObjectPath(path);
    const QString file = detail::objectFileName(objectsDir(), path);
    QByteArray out;
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("SELECT size FROM objects WHERE path = ?1");
        s.bind(1, path);
        if (!s.step())
            throw CloudError(QStringLiteral("object-not-found"), QStringLiteral("No object exists at %1").arg(path));
        // The stored size is checked first. The file's real size is checked again below, because
        // the file can differ from its row.
        if (s.int64(0) > maxSize)
            throw CloudError(QStringLiteral("download-size-exceeded"),
                             QStringLiteral("The object is %1 bytes, more than the allowed %2").arg(s.int64(0)).arg(maxSize));
        QFile f(file);
        // A row whose file is missing is reported as "object-not-found", the same as a missing
        // row.
        if (!f.open(QIODevice::ReadOnly)) {
            zlog(QStringLiteral("cloud: the file of object %1 is missing").arg(path));
            throw CloudError(QStringLiteral("object-not-found"), QStringLiteral("No object exists at %1").arg(path));
        }
        if (f.size() > maxSize)
            throw CloudError(QStringLiteral("download-size-exceeded"), QStringLiteral("The object is larger than allowed"));
        out = f.readAll();
    });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<QString> Backend::downloadUrl(const QString& path_)
{
    QString path = path_;
    path = detail::checkedObjectPath(path);
    QString token;
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("SELECT token FROM objects WHERE path = ?1");
        s.bind(1, path);
        if (!s.step())
            throw CloudError(QStringLiteral("object-not-found"), QStringLiteral("No object exists at %1").arg(path));
        token = s.text(0);
    });
        co_await pending;
    }
    // The whole path is percent-encoded, slashes included: "a/b.pdf" becomes "a%2Fb.pdf".
    // refFromURL decodes this back. The token is read from the row, and putObject never changes it
    // on re-upload.
    co_return QStringLiteral("https://%1/v0/b/%2/o/%3?alt=media&token=%4")
        .arg(config().storageHost, config().storageBucket, QString::fromLatin1(QUrl::toPercentEncoding(path)), token);
}

QCoro::Task<ObjectList> Backend::listObjects(const QString& prefix_)
{
    QString prefix = prefix_;
    prefix = detail::checkedObjectPath(prefix, true);
    // An empty prefix lists the top level. Otherwise a trailing slash is added so "a" does not
    // match "ab/…".
    const QString pfx = prefix.isEmpty() ? QString() : prefix + QLatin1Char('/');
    ObjectList out;
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("SELECT path FROM objects WHERE substr(path, 1, length(?1)) = ?1 ORDER BY path");
        s.bind(1, pfx);
        // Direct objects become items, deeper ones a single prefix. Because rows come in path
        // order, entries of one subfolder are adjacent and comparing with the last prefix is
        // enough. With prefix "a", rows "a/s/1", "a/s/2", "a/x" give prefixes ["a/s"] and items
        // ["a/x"].
        while (s.step()) {
            const QString p = s.text(0);
            const QString rest = p.mid(pfx.size());
            const qsizetype slash = rest.indexOf(QLatin1Char('/'));
            if (slash < 0) out.items.append(p);
            else {
                const QString sub = pfx + rest.left(slash);
                if (out.prefixes.isEmpty() || out.prefixes.last() != sub) out.prefixes.append(sub);
            }
        }
    });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<void> Backend::putObject(const QString& path_, const QByteArray& bytes_, const QString& contentType_)
{
    QString path = path_;
    QByteArray bytes = bytes_;
    QString contentType = contentType_;
    path = detail::checkedObjectPath(path);
    const QString file = detail::objectFileName(objectsDir(), path);
    {
        auto pending = job([&](Db& db) {
        // The file is written before the metadata row. An empty content type is guessed from the
        // name, then from the bytes.
        saveFile(file, bytes);
        const QString type = contentType.isEmpty() ? contentTypeFor(path, bytes) : contentType;
        Stmt s = db.prepare("INSERT INTO objects(path, size, content_type, token, updated) VALUES(?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(path) DO UPDATE SET size = excluded.size, content_type = excluded.content_type, "
                            "updated = excluded.updated");
        // A new token is bound on every call, but the conflict clause leaves the existing token in
        // place, so download URLs survive re-uploads.
        s.bind(1, path).bind(2, qint64(bytes.size())).bind(3, type)
            .bind(4, QUuid::createUuid().toString(QUuid::WithoutBraces)).bind(5, detail::now().toMSecsSinceEpoch());
        s.run();
    });
        co_await pending;
    }
}

QCoro::Task<void> Backend::putObjectFile(const QString& path_, const QString& localFile_)
{
    QString path = path_;
    QString localFile = localFile_;
    QByteArray bytes;
    {
        // The local file is read on the worker thread, not the caller's. Any path check happens
        // later in putObject.
        auto pending = job([&](Db&) {
        QFile f(localFile);
        if (!f.open(QIODevice::ReadOnly))
            throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Cannot read %1").arg(localFile));
        bytes = f.readAll();
    });
        co_await pending;
    }
    const QString noType;
    auto pending = putObject(path, bytes, noType);
    co_await pending;
}

QCoro::Task<void> Backend::removeObject(const QString& path_)
{
    QString path = path_;
    path = detail::checkedObjectPath(path);
    const QString file = detail::objectFileName(objectsDir(), path);
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("DELETE FROM objects WHERE path = ?1");
        s.bind(1, path);
        s.run();
        // The row is deleted first. A missing row fails with "object-not-found" and leaves any
        // file alone.
        if (db.changes() == 0)
            throw CloudError(QStringLiteral("object-not-found"), QStringLiteral("No object exists at %1").arg(path));
        QFile::remove(file);
    });
        co_await pending;
    }
}

// ---- messages ----

QCoro::Task<QString> Backend::messagingToken()
{
    const QString token = _messagingToken;
    {
        // The token is registered on every call, and INSERT OR IGNORE keeps the first creation
        // time.
        auto pending = job([token](Db& db) {
            Stmt s = db.prepare("INSERT OR IGNORE INTO installs(token, created) VALUES(?1, ?2)");
            s.bind(1, token).bind(2, detail::now().toSecsSinceEpoch());
            s.run();
        });
        co_await pending;
    }
    co_return token;
}

namespace {
void checkTopic(const QString& topic)
{
    // Topics must be 1 to 900 characters from this set; anything else fails before any job runs.
    static const QRegularExpression re(QStringLiteral("^[a-zA-Z0-9\\-_.~%]{1,900}$"));
    if (!re.match(topic).hasMatch())
        throw CloudError(QStringLiteral("invalid-argument"), QStringLiteral("Invalid topic name \"%1\"").arg(topic));
}
} // namespace

QCoro::Task<void> Backend::subscribe(const QString& topic_)
{
    QString topic = topic_;
    checkTopic(topic);
    // Fetching the token also registers this installation, so a subscription always refers to a
    // known install.
    const QString token = co_await messagingToken();
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("INSERT OR IGNORE INTO subscriptions(token, topic) VALUES(?1, ?2)");
        s.bind(1, token).bind(2, topic);
        s.run();
    });
        co_await pending;
    }
}

QCoro::Task<void> Backend::unsubscribe(const QString& topic_)
{
    QString topic = topic_;
    checkTopic(topic);
    const QString token = co_await messagingToken();
    {
        auto pending = job([&](Db& db) {
        // Removing a topic that was never subscribed succeeds silently.
        Stmt s = db.prepare("DELETE FROM subscriptions WHERE token = ?1 AND topic = ?2");
        s.bind(1, token).bind(2, topic);
        s.run();
    });
        co_await pending;
    }
}

QCoro::Task<QString> Backend::postMessage(const QString& topic_, const QString& title_, const QString& body_, const QVariantMap& data_)
{
    QString topic = topic_;
    QString title = title_;
    QString body = body_;
    QVariantMap data = data_;
    checkTopic(topic);
    qint64 id = 0;
    // The data map is encoded to compact JSON on the calling thread; pollMessages decodes it back
    // into a map.
    const QByteArray encoded = QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact);
    {
        auto pending = job([&](Db& db) {
        Stmt s = db.prepare("INSERT INTO messages(topic, title, body, data, sent) VALUES(?1, ?2, ?3, ?4, ?5)");
        s.bind(1, topic).bind(2, title).bind(3, body).bind(4, encoded).bind(5, detail::now().toMSecsSinceEpoch());
        s.run();
        id = db.lastInsertId();
    }, [this] { pollMessages(); });
        co_await pending;
    }
    // The id is returned in the same "0:<id>" form as RemoteMessage::messageId.
    co_return QStringLiteral("0:%1").arg(id);
}

void Backend::pollMessages()
{
    if (_messagingToken.isEmpty()) return;
    // Like refresh(), this keeps one read in flight and merges requests that arrive meanwhile into
    // one follow-up.
    if (_messagesInFlight) {
        _messagesDirty = true;
        return;
    }
    _messagesInFlight = true;
    const QString token = _messagingToken;
    const qint64 after = _lastMessageId;
    schedule([this, token, after](Db& db) {
        QList<RemoteMessage> found;
        qint64 last = after;
        try {
            // Only messages newer than the last seen id, on topics this token is subscribed to, in
            // id order.
            Stmt s = db.prepare("SELECT m.id, m.title, m.body, m.data FROM messages m JOIN subscriptions s "
                                "ON s.topic = m.topic AND s.token = ?1 WHERE m.id > ?2 ORDER BY m.id");
            s.bind(1, token).bind(2, after);
            while (s.step()) {
                RemoteMessage m;
                m.messageId = QStringLiteral("0:%1").arg(s.int64(0));
                m.title = s.text(1);
                m.body = s.text(2);
                // A message with an empty title and body counts as data-only.
                m.hasNotification = !m.title.isEmpty() || !m.body.isEmpty();
                m.data = QJsonDocument::fromJson(s.blob(3)).object().toVariantMap();
                found.append(m);
            }
            Stmt mx = db.prepare("SELECT coalesce(max(id), 0) FROM messages");
            mx.step();
            // The watermark moves to the highest id of all messages, so messages on unsubscribed
            // topics are skipped for good and not delivered after a later subscribe.
            last = std::max(last, mx.int64(0));
        } catch (const std::exception& e) {
            zlog(QStringLiteral("cloud: cannot read messages: %1").arg(QString::fromUtf8(e.what())));
        }
        QMetaObject::invokeMethod(this, [this, found, last] {
            _messagesInFlight = false;
            // std::max keeps the watermark from moving back if a read failed and returned the old
            // value.
            _lastMessageId = std::max(_lastMessageId, last);
            for (const RemoteMessage& m : found) Q_EMIT messageReceived(m);
            if (_messagesDirty) {
                _messagesDirty = false;
                pollMessages();
            }
        }, Qt::QueuedConnection);
    });
}

// ---- seeding ----

QCoro::Task<bool> Backend::needsSeed()
{
    bool out = false;
    {
        auto pending = job([&](Db& db) {
        Stmt m = db.prepare("SELECT 1 FROM meta WHERE key = 'seeded'");
        // Once marked seeded, the store never asks for seeding again, even if it is emptied later.
        if (m.step()) return;
        Stmt d = db.prepare("SELECT (SELECT count(*) FROM docs) + (SELECT count(*) FROM objects)");
        d.step();
        // True only when there are no documents and no objects at all.
        out = d.int64(0) == 0;
    });
        co_await pending;
    }
    co_return out;
}

QCoro::Task<void> Backend::markSeeded()
{
    {
        auto pending = job([&](Db& db) {
        // OR REPLACE allows marking more than once; the value records when seeding last finished.
        Stmt s = db.prepare("INSERT OR REPLACE INTO meta(key, value) VALUES('seeded', ?1)");
        s.bind(1, detail::now().toString(Qt::ISODate));
        s.run();
    });
        co_await pending;
    }
}

} // namespace zv::cloud
