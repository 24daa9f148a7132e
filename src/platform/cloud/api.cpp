// The public cloud classes, each a thin view on a Backend.
#include <QUrl>

#include "platform/base/config.h"

#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/internal/tokens.h"
#include "platform/cloud/internal/values.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/storage.h"

namespace zv::cloud {
namespace {
// A null backend means "whatever Backend is current at call time". require() throws "unavailable"
// when none is open. Inside a coroutine body this surfaces through the task; in synchronous
// methods such as listen() it throws directly.
Backend& use(Backend* b) { return b ? *b : Backend::require(); }
} // namespace

// what() carries "code: message", while code and message stay separately readable.
CloudError::CloudError(const QString& c, const QString& m)
    : std::runtime_error(QString(c + QStringLiteral(": ") + m).toStdString()), code(c), message(m)
{
}

// ---- values ----

QVariant nullValue() { return QVariant::fromValue(nullptr); }
// Only a QVariant holding std::nullptr_t counts as null; an invalid, default-constructed QVariant
// does not.
bool isNull(const QVariant& v) { return v.metaType().id() == QMetaType::Nullptr; }

// Each FieldValue is a Sentinel kind with an optional operand. The write path in the backend
// passes it through detail::applySet or applyUpdate, which turn it into the stored value.
static QVariant sentinel(detail::Sentinel::Kind k, QVariant v = {}) { return QVariant::fromValue(detail::Sentinel{k, std::move(v)}); }
QVariant FieldValue::serverTimestamp() { return sentinel(detail::Sentinel::ServerTimestamp); }
QVariant FieldValue::increment(qint64 by) { return sentinel(detail::Sentinel::IncrementInt, QVariant(by)); }
QVariant FieldValue::increment(double by) { return sentinel(detail::Sentinel::IncrementDouble, QVariant(by)); }
QVariant FieldValue::arrayUnion(const QVariantList& e) { return sentinel(detail::Sentinel::ArrayUnion, e); }
QVariant FieldValue::arrayRemove(const QVariantList& e) { return sentinel(detail::Sentinel::ArrayRemove, e); }
QVariant FieldValue::deleteField() { return sentinel(detail::Sentinel::DeleteField); }

DocumentSnapshot::DocumentSnapshot(QString p, bool e, QVariantMap d) : _path(std::move(p)), _exists(e), _data(std::move(d)) {}
// The last path segment: "users/u1/notes/n7" gives "n7".
QString DocumentSnapshot::id() const { return _path.section(QLatin1Char('/'), -1); }
QVariant DocumentSnapshot::get(const QString& f) const { return detail::fieldAt(_data, f); }
// Path, existence and field count are checked first because they are cheap. Equal maps return at
// once; otherwise compareValues decides, so values that QVariant's own == treats as different
// (such as NaN) can still match.
bool DocumentSnapshot::operator==(const DocumentSnapshot& o) const
{
    if (_path != o._path || _exists != o._exists || _data.size() != o._data.size()) return false;
    // Compare through the stored form so that NaN, null and nested values compare by value.
    return _data == o._data || detail::compareValues(QVariant(_data), QVariant(o._data)) == 0;
}

// ---- listeners ----

ListenerRegistration::ListenerRegistration(std::function<void()> c, std::function<bool()> a) : _cancel(std::move(c)), _active(std::move(a)) {}
// The moved-from registration is left with empty functions, so its destructor's cancel() does
// nothing and the listener stays alive in its new owner.
ListenerRegistration::ListenerRegistration(ListenerRegistration&& o) noexcept
    : _cancel(std::exchange(o._cancel, {})), _active(std::exchange(o._active, {}))
{
}
ListenerRegistration& ListenerRegistration::operator=(ListenerRegistration&& o) noexcept
{
    if (this != &o) {
        // Assigning over a live registration cancels the listener it held before taking over the
        // other one.
        cancel();
        _cancel = std::exchange(o._cancel, {});
        _active = std::exchange(o._active, {});
    }
    return *this;
}
ListenerRegistration::~ListenerRegistration() { cancel(); }
void ListenerRegistration::cancel()
{
    // Clearing _cancel before calling it makes cancel run at most once, even if the callback
    // causes this object to be cancelled again.
    if (auto c = std::exchange(_cancel, {})) c();
    _active = {};
}
// False after cancel, in a moved-from registration, or once the backend has marked the listener
// inactive.
bool ListenerRegistration::active() const { return _active && _active(); }

// ---- documents ----

QString DocumentReference::id() const { return _path.section(QLatin1Char('/'), -1); }
// "users/u1" gives parent "users". collection("notes") on it gives "users/u1/notes".
CollectionReference DocumentReference::parent() const { return CollectionReference(_backend, _path.section(QLatin1Char('/'), 0, -2)); }
CollectionReference DocumentReference::collection(const QString& p) const { return CollectionReference(_backend, _path + QLatin1Char('/') + p); }
// Every task copies what it needs before its first suspension: the
// reference it was called on is often a temporary. Failures, even a store
// that is not open, reach the caller through the task.
QCoro::Task<DocumentSnapshot> DocumentReference::get() const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).getDocument(path);
    co_return co_await t;
}
QCoro::Task<void> DocumentReference::set(QVariantMap data, bool merge) const
{
    Backend* b = _backend;
    const QString path = _path;
    const QVariantMap d = data;
    auto t = use(b).setDocument(path, d, merge);
    co_await t;
}
QCoro::Task<void> DocumentReference::update(QVariantMap data) const
{
    Backend* b = _backend;
    const QString path = _path;
    const QVariantMap d = data;
    auto t = use(b).updateDocument(path, d);
    co_await t;
}
QCoro::Task<void> DocumentReference::remove() const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).deleteDocument(path);
    co_await t;
}
// Registers synchronously, so a missing store throws from here rather than through an event.
ListenerRegistration DocumentReference::listen(std::function<void(const DocumentEvent&)> cb) const
{
    return use(_backend).listenDocument(_path, std::move(cb));
}

// Query is a value type: each builder returns a modified copy and leaves the original unchanged.
Query Query::orderBy(const QString& f, bool d) const
{
    Query q = *this;
    q._orderField = f;
    q._descending = d;
    return q;
}
Query Query::limit(int n) const
{
    Query q = *this;
    // Negative limits clamp to 0, and the backend treats 0 as "no limit". So limit(-3) returns
    // every matching document.
    q._limit = qMax(0, n);
    return q;
}
QCoro::Task<QuerySnapshot> Query::get() const
{
    // The whole query is copied before the first suspension, because *this may be a temporary that
    // has gone by the time the task resumes.
    const Query q = *this;
    auto t = use(q._backend).runQuery(q);
    co_return co_await t;
}
ListenerRegistration Query::listen(std::function<void(const QueryEvent&)> cb) const { return use(_backend).listenQuery(*this, std::move(cb)); }

QString CollectionReference::id() const { return _collection.section(QLatin1Char('/'), -1); }
DocumentReference CollectionReference::doc(const QString& id) const { return DocumentReference(_backend, _collection + QLatin1Char('/') + id); }
// A fresh 20-character random id. It is not checked against existing documents.
DocumentReference CollectionReference::doc() const { return doc(detail::randomId(20)); }
QCoro::Task<DocumentReference> CollectionReference::add(QVariantMap data) const
{
    // The id is fixed before writing, and the reference is returned only after a non-merging set
    // has finished. Any document already at that path would be replaced.
    const DocumentReference ref = doc();
    auto pending = ref.set(std::move(data), false); // a named task: see backend.cpp
    co_await pending;
    co_return ref;
}

// A null backend means every reference made here follows Backend::current() when it runs, so the
// singleton keeps working after shutdownApp and a new initializeApp.
Firestore& Firestore::instance()
{
    static Firestore f(nullptr);
    return f;
}
CollectionReference Firestore::collection(const QString& p) { return CollectionReference(_backend, p); }
DocumentReference Firestore::doc(const QString& p) { return DocumentReference(_backend, p); }

// ---- storage ----

QString StorageReference::name() const { return _path.section(QLatin1Char('/'), -1); }
StorageReference StorageReference::child(const QString& p) const
{
    // Leading slashes are stripped. child("/b") on "a" gives "a/b"; on the root (empty path) it
    // gives just "b".
    QString c = p;
    while (c.startsWith(QLatin1Char('/'))) c.remove(0, 1);
    return StorageReference(_backend, _path.isEmpty() ? c : _path + QLatin1Char('/') + c);
}
// The parent of a top-level name such as "x" is the root, an empty path.
StorageReference StorageReference::parent() const { return StorageReference(_backend, _path.section(QLatin1Char('/'), 0, -2)); }
// Taken from the config on each call, not from the backend.
QString StorageReference::bucket() const { return config().storageBucket; }
QCoro::Task<QByteArray> StorageReference::getData(qint64 maxSize) const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).getObject(path, maxSize);
    co_return co_await t;
}
QCoro::Task<QString> StorageReference::getDownloadURL() const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).downloadUrl(path);
    co_return co_await t;
}
QCoro::Task<ListResult> StorageReference::listAll() const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).listObjects(path);
    const ObjectList l = co_await t;
    ListResult r;
    // The listed paths become references bound to the same backend pointer as this one.
    for (const QString& p : l.items) r.items.append(StorageReference(b, p));
    for (const QString& p : l.prefixes) r.prefixes.append(StorageReference(b, p));
    co_return r;
}
QCoro::Task<void> StorageReference::putFile(const QString& localPath) const
{
    Backend* b = _backend;
    const QString path = _path;
    const QString file = localPath;
    auto t = use(b).putObjectFile(path, file);
    co_await t;
}
QCoro::Task<void> StorageReference::putData(const QByteArray& bytes, const QString& type) const
{
    Backend* b = _backend;
    const QString path = _path;
    const QByteArray data = bytes;
    const QString contentType = type;
    auto t = use(b).putObject(path, data, contentType);
    co_await t;
}
QCoro::Task<void> StorageReference::remove() const
{
    Backend* b = _backend;
    const QString path = _path;
    auto t = use(b).removeObject(path);
    co_await t;
}

Storage& Storage::instance()
{
    static Storage s(nullptr);
    return s;
}
StorageReference Storage::ref(const QString& path)
{
    // Leading slashes are stripped, so ref("/a/b") and ref("a/b") name the same object.
    QString p = path;
    while (p.startsWith(QLatin1Char('/'))) p.remove(0, 1);
    return StorageReference(_backend, p);
}
StorageReference Storage::refFromURL(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    if (u.scheme() == QLatin1String("gs")) return ref(QUrl::fromPercentEncoding(u.path(QUrl::FullyEncoded).mid(1).toUtf8()));
    if (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http")) {
        // The path is taken in its encoded form and decoded once, so names
        // holding "%" or "?" survive.
        const QString raw = u.path(QUrl::FullyEncoded);
        const QString head = QStringLiteral("/v0/b/");
        const qsizetype o = raw.indexOf(QStringLiteral("/o/"));
        // o must lie beyond the "/v0/b/" prefix. For "/v0/b//o/x" the "/o/" starts at 5, which is
        // not greater than 6, so a URL with an empty bucket is rejected.
        if (raw.startsWith(head) && o > head.size())
            return ref(QUrl::fromPercentEncoding(raw.mid(o + 3).toUtf8()));
    }
    throw CloudError(QStringLiteral("invalid-url"), QStringLiteral("Not a storage URL: %1").arg(url));
}

// ---- accounts ----

Auth& Auth::instance()
{
    static Auth a;
    return a;
}
// Returns a copy, so callers never hold a reference into Auth's state.
std::optional<User> Auth::currentUser() const { return _user; }
bool Auth::stateKnown() const { return _known; }

// Bumping _generation lets an idToken call that was suspended before the reset see that the state
// it started from is gone. The cached token is dropped. No signal is emitted here; the caller
// decides.
void Auth::resetState(std::optional<User> user, bool known)
{
    ++_generation;
    _user = std::move(user);
    _known = known;
    _token.clear();
    _tokenExpiry = 0;
}

void Auth::setCurrentUserFromBackend(std::optional<User> user)
{
    // Only a change in signed-in presence or uid counts as a change. A new display name or email
    // for the same uid updates _user without a signal. The token cache is cleared either way.
    const bool changed = user.has_value() != _user.has_value() || (user && _user && user->uid != _user->uid);
    _user = std::move(user);
    _token.clear();
    _tokenExpiry = 0;
    _known = true;
    if (changed) Q_EMIT authStateChanged();
}

QCoro::Task<User> Auth::createUserWithEmailAndPassword(QString email, QString password)
{
    const User u = co_await Backend::require().createUser(email, password);
    setCurrentUserFromBackend(u);
    co_return u;
}

QCoro::Task<User> Auth::signInWithEmailAndPassword(QString email, QString password)
{
    const User u = co_await Backend::require().signIn(email, password);
    // Clearing _user first makes `changed` true, so signing in again as the same uid still emits
    // authStateChanged.
    _user.reset(); // a sign-in always reports a new state
    setCurrentUserFromBackend(u);
    co_return u;
}

QCoro::Task<void> Auth::signOut()
{
    co_await Backend::require().signOut();
    setCurrentUserFromBackend(std::nullopt);
}

QCoro::Task<void> Auth::sendPasswordResetEmail(QString email) { co_await Backend::require().sendPasswordReset(email); }

QCoro::Task<void> Auth::deleteCurrentUser()
{
    // Thrown inside the coroutine, so it reaches the caller through the task.
    if (!_user) throw CloudError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    co_await Backend::require().deleteUser(_user->uid);
    setCurrentUserFromBackend(std::nullopt);
}

QCoro::Task<void> Auth::updateDisplayName(QString name)
{
    if (!_user) throw CloudError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    const QString uid = _user->uid;
    co_await Backend::require().setDisplayName(uid, name);
    // The user may have signed out or switched during the await, so the local name is changed only
    // if the same uid is still signed in.
    if (_user && _user->uid == uid) _user->displayName = name;
}

// A cached token is reused while more than 300 s remain. With an expiry at t+1000, it is reused up
// to t+699 and re-minted from t+700. Each new mint first checks that the account still exists.
QCoro::Task<QString> Auth::idToken(bool forceRefresh)
{
    if (!_user) co_return QString();
    const qint64 t = detail::now().toSecsSinceEpoch();
    if (!forceRefresh && !_token.isEmpty() && _tokenExpiry - t > 300) co_return _token;
    const User u = *_user;
    // Snapshot of the reset counter, so that a reset during the awaits below is not undone.
    const quint64 gen = _generation;
    Backend& b = Backend::require();
    if (!co_await b.userExists(u.uid)) {
        zlog(QStringLiteral("cloud: the signed-in account no longer exists; signing out"));
        co_await b.signOut();
        // The backend session is always closed, but local state is cleared only if no resetState
        // happened meanwhile. Either way the caller gets user-token-expired.
        if (gen == _generation) setCurrentUserFromBackend(std::nullopt);
        throw CloudError(QStringLiteral("user-token-expired"), QStringLiteral("The account no longer exists."));
    }
    // A sign-out or switch during the existence check returns an empty token rather than one for a
    // user who is no longer current.
    if (!_user || _user->uid != u.uid) co_return QString();
    _token = b.mintToken(u);
    // The expiry is counted from the time read before the awaits, so it errs on the early side.
    _tokenExpiry = t + detail::kTokenLifetimeSecs;
    co_return _token;
}

// ---- messages ----

Messaging& Messaging::instance()
{
    static Messaging m;
    return m;
}
QCoro::Task<QString> Messaging::getToken()
{
    // The current backend is looked up when the task body starts, and a missing store fails
    // through the task.
    auto t = Backend::require().messagingToken();
    co_return co_await t;
}
QCoro::Task<void> Messaging::subscribeToTopic(const QString& topic)
{
    const QString copy = topic;
    auto t = Backend::require().subscribe(copy);
    co_await t;
}
QCoro::Task<void> Messaging::unsubscribeFromTopic(const QString& topic)
{
    const QString copy = topic;
    auto t = Backend::require().unsubscribe(copy);
    co_await t;
}
QCoro::Task<QString> Messaging::postToTopic(const QString& topic, const QString& title, const QString& body, const QVariantMap& data)
{
    // Copies taken before the first suspension, because the references may point at the caller's
    // temporaries.
    const QString to = topic, t = title, b = body;
    const QVariantMap d = data;
    auto pending = Backend::require().postMessage(to, t, b, d);
    co_return co_await pending;
}

} // namespace zv::cloud
