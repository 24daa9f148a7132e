// Placeholder bodies so that callers can build against the interfaces.
#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/storage.h"

namespace zv::cloud {
namespace {
// Every stub that would need the store calls this, so callers get a CloudError with code
// "unavailable". Being noreturn lets refFromURL end without a return statement.
[[noreturn]] void unavailable() { throw CloudError(QStringLiteral("unavailable"), QStringLiteral("The store is not open")); }
}

// The message is passed to std::runtime_error as well, so what() gives the same text as message.
CloudError::CloudError(const QString& c, const QString& m) : std::runtime_error(m.toStdString()), code(c), message(m) {}

// Startup finishes at once and isInitialized always reports false, so code that checks it treats
// the store as closed.
QCoro::Task<void> initializeApp() { co_return; }
void shutdownApp() {}
bool isInitialized() { return false; }

// A function-local static: one Auth is built on first use and shared by every caller.
Auth& Auth::instance() { static Auth a; return a; }
std::optional<User> Auth::currentUser() const { return _user; }
bool Auth::stateKnown() const { return _known; }
// The throw happens inside the coroutine body, so it surfaces when the returned task is awaited.
QCoro::Task<User> Auth::createUserWithEmailAndPassword(QString, QString) { unavailable(); co_return {}; }
QCoro::Task<User> Auth::signInWithEmailAndPassword(QString, QString) { unavailable(); co_return {}; }
QCoro::Task<void> Auth::signOut() { co_return; }
QCoro::Task<void> Auth::sendPasswordResetEmail(QString) { unavailable(); co_return; }
QCoro::Task<void> Auth::deleteCurrentUser() { unavailable(); co_return; }
QCoro::Task<void> Auth::updateDisplayName(QString) { unavailable(); co_return; }
// Unlike the sign-in calls, these succeed and return an empty token.
QCoro::Task<QString> Auth::idToken(bool) { co_return QString(); }
// resetState sets the user and the known flag together; setCurrentUserFromBackend below changes
// only the user.
void Auth::resetState(std::optional<User> u, bool k) { _user = u; _known = k; }
void Auth::setCurrentUserFromBackend(std::optional<User> u) { _user = u; }

QVariant nullValue() { return QVariant::fromValue(nullptr); }
// Only a QVariant holding nullptr counts as null; an empty QVariant, which every FieldValue
// sentinel below returns, does not.
bool isNull(const QVariant& v) { return v.metaType().id() == QMetaType::Nullptr; }
QVariant FieldValue::serverTimestamp() { return {}; }
QVariant FieldValue::increment(qint64) { return {}; }
QVariant FieldValue::increment(double) { return {}; }
QVariant FieldValue::arrayUnion(const QVariantList&) { return {}; }
QVariant FieldValue::arrayRemove(const QVariantList&) { return {}; }
QVariant FieldValue::deleteField() { return {}; }

DocumentSnapshot::DocumentSnapshot(QString p, bool e, QVariantMap d) : _path(std::move(p)), _exists(e), _data(std::move(d)) {}
// The id is the last slash-separated section: "users/a1" gives "a1".
QString DocumentSnapshot::id() const { return _path.section(QLatin1Char('/'), -1); }
QVariant DocumentSnapshot::get(const QString& f) const { return _data.value(f); }
bool DocumentSnapshot::operator==(const DocumentSnapshot& o) const { return _path == o._path && _exists == o._exists && _data == o._data; }

ListenerRegistration::ListenerRegistration(std::function<void()> c, std::function<bool()> a) : _cancel(std::move(c)), _active(std::move(a)) {}
// The moved-from object is left with empty functions, so its destructor cancels nothing.
ListenerRegistration::ListenerRegistration(ListenerRegistration&& o) noexcept : _cancel(std::move(o._cancel)), _active(std::move(o._active)) { o._cancel = {}; o._active = {}; }
ListenerRegistration& ListenerRegistration::operator=(ListenerRegistration&& o) noexcept
{
    // The listener held before the move is cancelled first, so assigning over a live registration
    // never leaves it running.
    if (this != &o) { cancel(); _cancel = std::move(o._cancel); _active = std::move(o._active); o._cancel = {}; o._active = {}; }
    return *this;
}
ListenerRegistration::~ListenerRegistration() { cancel(); }
// The callback is moved out and cleared before it runs, so it runs at most once even if it calls
// cancel again.
void ListenerRegistration::cancel() { if (_cancel) { auto c = std::move(_cancel); _cancel = {}; c(); } }
// Active only while cancel has not run and the active callback exists and returns true.
bool ListenerRegistration::active() const { return _cancel && _active && _active(); }

QString DocumentReference::id() const { return _path.section(QLatin1Char('/'), -1); }
// Drops the last section: "users/a1/posts/p9" gives the collection "users/a1/posts".
CollectionReference DocumentReference::parent() const { return CollectionReference(_backend, _path.section(QLatin1Char('/'), 0, -2)); }
CollectionReference DocumentReference::collection(const QString& p) const { return CollectionReference(_backend, _path + QLatin1Char('/') + p); }
QCoro::Task<DocumentSnapshot> DocumentReference::get() const { unavailable(); co_return {}; }
QCoro::Task<void> DocumentReference::set(QVariantMap, bool) const { unavailable(); co_return; }
QCoro::Task<void> DocumentReference::update(QVariantMap) const { unavailable(); co_return; }
QCoro::Task<void> DocumentReference::remove() const { unavailable(); co_return; }
ListenerRegistration DocumentReference::listen(std::function<void(const DocumentEvent&)>) const { return {}; }

// Each builder works on a copy, so the query it was called on stays unchanged.
Query Query::orderBy(const QString& f, bool d) const { Query q = *this; q._orderField = f; q._descending = d; return q; }
Query Query::limit(int n) const { Query q = *this; q._limit = n; return q; }
QCoro::Task<QuerySnapshot> Query::get() const { unavailable(); co_return {}; }
ListenerRegistration Query::listen(std::function<void(const QueryEvent&)>) const { return {}; }

QString CollectionReference::id() const { return _collection.section(QLatin1Char('/'), -1); }
DocumentReference CollectionReference::doc(const QString& id) const { return DocumentReference(_backend, _collection + QLatin1Char('/') + id); }
// Without an id every new document gets the same id "generated".
DocumentReference CollectionReference::doc() const { return doc(QStringLiteral("generated")); }
QCoro::Task<DocumentReference> CollectionReference::add(QVariantMap) const { unavailable(); co_return {}; }

Firestore& Firestore::instance() { static Firestore f(nullptr); return f; }
CollectionReference Firestore::collection(const QString& p) { return CollectionReference(_backend, p); }
DocumentReference Firestore::doc(const QString& p) { return DocumentReference(_backend, p); }

QString StorageReference::name() const { return _path.section(QLatin1Char('/'), -1); }
// An empty path yields the child path itself; otherwise they are joined: "covers" and "a.png" give
// "covers/a.png".
StorageReference StorageReference::child(const QString& p) const { return StorageReference(_backend, _path.isEmpty() ? p : _path + QLatin1Char('/') + p); }
// Drops the last section: "covers/a.png" gives "covers", and a single name gives the root.
StorageReference StorageReference::parent() const { return StorageReference(_backend, _path.section(QLatin1Char('/'), 0, -2)); }
QString StorageReference::bucket() const { return {}; }
QCoro::Task<QByteArray> StorageReference::getData(qint64) const { unavailable(); co_return {}; }
QCoro::Task<QString> StorageReference::getDownloadURL() const { unavailable(); co_return {}; }
QCoro::Task<ListResult> StorageReference::listAll() const { unavailable(); co_return {}; }
QCoro::Task<void> StorageReference::putFile(const QString&) const { unavailable(); co_return; }
QCoro::Task<void> StorageReference::putData(const QByteArray&, const QString&) const { unavailable(); co_return; }
QCoro::Task<void> StorageReference::remove() const { unavailable(); co_return; }
Storage& Storage::instance() { static Storage s(nullptr); return s; }
StorageReference Storage::ref(const QString& p) { return StorageReference(_backend, p); }
// Throws for any URL, so no reference is ever returned.
StorageReference Storage::refFromURL(const QString&) { unavailable(); }

Messaging& Messaging::instance() { static Messaging m; return m; }
QCoro::Task<QString> Messaging::getToken() { co_return QString(); }
QCoro::Task<void> Messaging::subscribeToTopic(const QString&) { co_return; }
QCoro::Task<void> Messaging::unsubscribeFromTopic(const QString&) { co_return; }
// Token and topic subscriptions succeed with empty results, but posting to a topic throws.
QCoro::Task<QString> Messaging::postToTopic(const QString&, const QString&, const QString&, const QVariantMap&) { unavailable(); co_return {}; }

} // namespace zv::cloud
