/*
 * Wraps one SQLite connection for the backend's worker. Db opens the file, caches prepared
 * statements keyed by their SQL text, and turns every SQLite failure into a CloudError through
 * fail(). Stmt is a short-lived view of one cached statement: bind, step, read columns, and on
 * destruction reset it for the next prepare() of the same SQL. dataVersion() lets the poller
 * notice commits made by other connections to the same file.
 */
#include "platform/cloud/internal/db.h"

#include <sqlite3.h>

#include "platform/base/log.h"
#include "platform/cloud/errors.h"

namespace zv::cloud::detail {

// The statement is owned by Db's cache and only finalized in ~Db. Resetting and clearing bindings
// here returns it to a fresh state, so the next prepare() of the same SQL starts with no leftover
// row or parameters.
Stmt::~Stmt()
{
    sqlite3_reset(_s);
    sqlite3_clear_bindings(_s);
}

Stmt& Stmt::bind(int i, const QString& v)
{
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because u is destroyed when
    // this method returns.
    sqlite3_bind_text(_s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    return *this;
}
Stmt& Stmt::bind(int i, qint64 v)
{
    sqlite3_bind_int64(_s, i, v);
    return *this;
}
Stmt& Stmt::bind(int i, const QByteArray& v)
{
    sqlite3_bind_blob(_s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
}
Stmt& Stmt::bindNull(int i)
{
    sqlite3_bind_null(_s, i);
    return *this;
}

bool Stmt::step()
{
    const int rc = sqlite3_step(_s);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail() always throws, so SQLITE_BUSY, constraint errors and the like become a CloudError
    // rather than a false return.
    _db.fail(rc, sqlite3_sql(_s));
}

QString Stmt::text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_s, col));
    // The byte count is read after sqlite3_column_text so that it measures the UTF-8 form. A SQL
    // NULL gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(_s, col)) : QString();
}
QByteArray Stmt::blob(int col) const
{
    const auto* p = static_cast<const char*>(sqlite3_column_blob(_s, col));
    return p ? QByteArray(p, sqlite3_column_bytes(_s, col)) : QByteArray();
}
qint64 Stmt::int64(int col) const { return sqlite3_column_int64(_s, col); }
bool Stmt::isNull(int col) const { return sqlite3_column_type(_s, col) == SQLITE_NULL; }

Db::Db(const QString& file, bool readOnly) : _file(file)
{
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &_h, flags, nullptr);
    if (rc != SQLITE_OK) {
        // _h can be set even when opening fails, so it is closed here. Without a handle, the text
        // comes from the bare result code.
        const QString msg = QString::fromUtf8(_h ? sqlite3_errmsg(_h) : sqlite3_errstr(rc));
        sqlite3_close(_h);
        _h = nullptr;
        zlog(QStringLiteral("cloud: cannot open the store %1: %2").arg(file, msg));
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("Cannot open the store: %1").arg(msg));
    }
    // A locked store is retried for up to 5 s before SQLITE_BUSY reaches fail(), which reports it
    // as "unavailable".
    sqlite3_busy_timeout(_h, 5000);
    // With extended codes off, fail() only ever sees primary codes, so its comparisons against
    // SQLITE_BUSY, SQLITE_CORRUPT and the others match.
    sqlite3_extended_result_codes(_h, 0);
}

Db::~Db()
{
    for (auto& [k, s] : _cache) sqlite3_finalize(s);
    if (_h) sqlite3_close(_h);
}

void Db::fail(int rc, const char* what) const
{
    const QString msg = QString::fromUtf8(sqlite3_errmsg(_h));
    zlog(QStringLiteral("cloud: store error %1 (%2) in %3").arg(rc).arg(msg, QString::fromUtf8(what ? what : "")));
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
        throw CloudError(QStringLiteral("data-loss"), QStringLiteral("The store file %1 is damaged or not a Zorvane store").arg(_file));
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw CloudError(QStringLiteral("unavailable"), QStringLiteral("The store is busy; try again"));
    if (rc == SQLITE_FULL)
        throw CloudError(QStringLiteral("resource-exhausted"), QStringLiteral("The disk is full"));
    throw CloudError(QStringLiteral("internal"), QStringLiteral("Store error: %1").arg(msg));
}

Stmt Db::prepare(const char* sql)
{
    auto it = _cache.find(sql);
    // The cache key is the SQL text, so a repeated query skips preparation and reuses the same
    // handle.
    if (it != _cache.end()) return Stmt(*this, it->second);
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(_h, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK) fail(rc, sql);
    _cache.emplace(sql, s);
    return Stmt(*this, s);
}

void Db::exec(const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(_h, sql, nullptr, nullptr, &err);
    // The message from sqlite3_exec is freed at once, because fail() reads sqlite3_errmsg from the
    // connection instead.
    sqlite3_free(err);
    if (rc != SQLITE_OK) fail(rc, sql);
}

qint64 Db::changes() const { return sqlite3_changes(_h); }
qint64 Db::lastInsertId() const { return sqlite3_last_insert_rowid(_h); }

qint64 Db::dataVersion()
{
    // The value changes when another connection commits to the file, so polling it shows whether
    // other programs have written. It is 0 if no row comes back.
    Stmt s = prepare("PRAGMA data_version");
    return s.step() ? s.int64(0) : 0;
}

} // namespace zv::cloud::detail
