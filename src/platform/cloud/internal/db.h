#pragma once
// A thin SQLite connection wrapper with cached statements. One thread uses a
// connection at a time.
#include <QByteArray>
#include <QString>
#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace zv::cloud::detail {

class Db;

class Stmt {
public:
    Stmt(Db& db, sqlite3_stmt* s) : _db(db), _s(s) {}
    Stmt(const Stmt&) = delete;
    ~Stmt();
    Stmt& bind(int i, const QString& v);
    Stmt& bind(int i, qint64 v);
    Stmt& bind(int i, const QByteArray& v);
    Stmt& bindNull(int i);
    // True while a row is available.
    bool step();
    void run() { while (step()) {} }
    QString text(int col) const;
    QByteArray blob(int col) const;
    qint64 int64(int col) const;
    bool isNull(int col) const;

private:
    Db& _db;
    sqlite3_stmt* _s;
};

class Db {
public:
    // Throws CloudError: "data-loss" for a file that is not a database,
    // "unavailable" when it is locked past the busy timeout.
    Db(const QString& file, bool readOnly = false);
    ~Db();
    Db(const Db&) = delete;

    Stmt prepare(const char* sql);
    void exec(const char* sql);
    qint64 changes() const;
    qint64 lastInsertId() const;
    qint64 dataVersion();
    sqlite3* handle() const { return _h; }
    [[noreturn]] void fail(int rc, const char* what) const;

    // BEGIN IMMEDIATE ... COMMIT, rolled back when the body throws.
    template <class F>
    auto write(F&& body)
    {
        exec("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                exec("COMMIT");
            } else {
                auto r = body();
                exec("COMMIT");
                return r;
            }
        } catch (...) {
            exec("ROLLBACK");
            throw;
        }
    }

private:
    sqlite3* _h = nullptr;
    std::map<std::string, sqlite3_stmt*> _cache;
    QString _file;
};

} // namespace zv::cloud::detail
