#pragma once
// The embedded backend: one SQLite store shared by every program on the data
// directory, used from one worker thread so the interface thread never waits
// on the disk. Jobs run in the order they were issued, so writes to one
// document apply in issue order. The public classes (Auth, Firestore, ...)
// talk to the current backend; tests may open more than one.
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/cloud/auth.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/messaging.h"

class QTimer;

namespace zv::cloud {

namespace detail {
class Db;
class Worker;
} // namespace detail

struct ObjectList {
    QStringList items, prefixes; // full paths
};

class Backend : public QObject {
    Q_OBJECT
public:
    // Opens (creating when needed) the store in storeDir; installDir holds
    // this installation's session and push token. Throws CloudError.
    Backend(const QString& storeDir, const QString& installDir, QObject* parent = nullptr);
    ~Backend() override;

    static Backend* current();
    static void setCurrent(Backend* b);
    // The current backend, or CloudError("unavailable").
    static Backend& require();

    QString storeDir() const { return _storeDir; }
    QString installDir() const { return _installDir; }
    QString databaseFile() const;
    QString objectsDir() const;
    QByteArray tokenKey() const { return _key; }

    // Runs fn(db) on the worker thread; co_await resumes on this thread.
    struct Job {
        Backend* backend;
        std::function<void(detail::Db&)> fn;
        std::function<void()> after; // on this thread, before resuming
        std::exception_ptr error;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume()
        {
            if (error) std::rethrow_exception(error);
        }
    };
    // The awaiter always lives in a named variable: g++ 12 mishandles
    // awaited temporaries.
    QCoro::Task<void> job(std::function<void(detail::Db&)> fn, std::function<void()> after = {});

    // Documents.
    QCoro::Task<DocumentSnapshot> getDocument(const QString& path);
    QCoro::Task<void> setDocument(const QString& path, const QVariantMap& data, bool merge);
    QCoro::Task<void> updateDocument(const QString& path, const QVariantMap& data);
    QCoro::Task<void> deleteDocument(const QString& path);
    QCoro::Task<QuerySnapshot> runQuery(const Query& q);
    // Writes many documents in one transaction (seeding).
    QCoro::Task<void> writeDocuments(const QList<QPair<QString, QVariantMap>>& docs);
    ListenerRegistration listenDocument(const QString& path, std::function<void(const DocumentEvent&)> cb);
    ListenerRegistration listenQuery(const Query& q, std::function<void(const QueryEvent&)> cb);

    // Accounts. signIn/createUser also sign this installation in.
    QCoro::Task<User> createUser(const QString& email, const QString& password);
    QCoro::Task<User> signIn(const QString& email, const QString& password);
    QCoro::Task<void> signOut();
    // The user of this installation's saved session, if it is still valid.
    QCoro::Task<std::optional<User>> restoreSession();
    QCoro::Task<void> sendPasswordReset(const QString& email);
    QCoro::Task<void> confirmPasswordReset(const QString& code, const QString& newPassword);
    QCoro::Task<void> deleteUser(const QString& uid);
    QCoro::Task<void> setDisplayName(const QString& uid, const QString& name);
    QCoro::Task<QList<User>> listUsers();
    QCoro::Task<bool> userExists(const QString& uid);
    QString mintToken(const User& user) const;

    // Objects.
    QCoro::Task<QByteArray> getObject(const QString& path, qint64 maxSize);
    QCoro::Task<QString> downloadUrl(const QString& path);
    QCoro::Task<ObjectList> listObjects(const QString& prefix);
    QCoro::Task<void> putObject(const QString& path, const QByteArray& bytes, const QString& contentType = {});
    QCoro::Task<void> putObjectFile(const QString& path, const QString& localFile);
    QCoro::Task<void> removeObject(const QString& path);

    // Push messages.
    QCoro::Task<QString> messagingToken();
    QCoro::Task<void> subscribe(const QString& topic);
    QCoro::Task<void> unsubscribe(const QString& topic);
    QCoro::Task<QString> postMessage(const QString& topic, const QString& title, const QString& body, const QVariantMap& data);

    // Seeding support.
    QCoro::Task<bool> needsSeed();
    QCoro::Task<void> markSeeded();

    // How often other programs' writes are looked for.
    static constexpr int kPollMs = 150;

    Q_SIGNAL void messageReceived(const zv::cloud::RemoteMessage& message);

private:
    struct Listener;
    void schedule(std::function<void(detail::Db&)> fn);
    void refresh(const std::shared_ptr<Listener>& l);
    void changed(const QStringList& docPaths); // empty: everything
    void poll();
    void pollMessages();
    void cancelListener(int id);
    ListenerRegistration addListener(std::shared_ptr<Listener> l);
    void writeSessionFile(const QString& uid, const QString& session);
    void removeSessionFile();

    QString _storeDir, _installDir;
    QByteArray _key;
    std::unique_ptr<detail::Worker> _worker;
    QHash<int, std::shared_ptr<Listener>> _listeners;
    int _nextListener = 1;
    QTimer* _pollTimer = nullptr;
    bool _pollInFlight = false;
    bool _messagesInFlight = false, _messagesDirty = false;
    qint64 _dataVersion = -1;
    qint64 _lastMessageId = 0;
    QString _messagingToken;
};

// Tests move the clock (token expiry, throttling windows).
void setClockForTesting(std::function<QDateTime()> clock);

} // namespace zv::cloud
