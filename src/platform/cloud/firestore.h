#pragma once
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace zv::cloud {

class Backend;
class CollectionReference;

// Values: a missing field is an absent key; null is QVariant::fromValue(nullptr);
// timestamps are QDateTime (UTC); arrays QVariantList; maps QVariantMap;
// integers qint64; doubles double; strings QString; bools bool.
QVariant nullValue();
bool isNull(const QVariant& v);

// Write sentinels, resolved by the store when the write applies.
struct FieldValue {
    static QVariant serverTimestamp();
    static QVariant increment(qint64 by);
    static QVariant increment(double by);
    static QVariant arrayUnion(const QVariantList& elements);
    static QVariant arrayRemove(const QVariantList& elements);
    static QVariant deleteField();
};

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;
    DocumentSnapshot(QString path, bool exists, QVariantMap data);
    QString id() const;
    QString path() const { return _path; }
    bool exists() const { return _exists; }
    QVariantMap data() const { return _data; }
    bool has(const QString& field) const { return _data.contains(field); }
    // Invalid QVariant when missing. "a.b" reads the nested field b of map a.
    QVariant get(const QString& field) const;
    bool operator==(const DocumentSnapshot& o) const;

private:
    QString _path;
    bool _exists = false;
    QVariantMap _data;
};

class QuerySnapshot {
public:
    QuerySnapshot() = default;
    explicit QuerySnapshot(QList<DocumentSnapshot> docs) : _docs(std::move(docs)) {}
    QList<DocumentSnapshot> docs() const { return _docs; }
    int size() const { return int(_docs.size()); }
    bool empty() const { return _docs.isEmpty(); }
    bool operator==(const QuerySnapshot& o) const { return _docs == o._docs; }

private:
    QList<DocumentSnapshot> _docs;
};

enum class SnapshotState { Waiting, Error, Data };

template <class S>
struct Snapshot {
    SnapshotState state = SnapshotState::Waiting;
    S value;
    QString error; // the error code when state is Error
};
using DocumentEvent = Snapshot<DocumentSnapshot>;
using QueryEvent = Snapshot<QuerySnapshot>;

// Move-only handle of a live listener; the destructor cancels.
class ListenerRegistration {
public:
    ListenerRegistration() = default;
    explicit ListenerRegistration(std::function<void()> cancel, std::function<bool()> active);
    ListenerRegistration(ListenerRegistration&& o) noexcept;
    ListenerRegistration& operator=(ListenerRegistration&& o) noexcept;
    ListenerRegistration(const ListenerRegistration&) = delete;
    ListenerRegistration& operator=(const ListenerRegistration&) = delete;
    ~ListenerRegistration();

    void cancel();
    bool active() const;

private:
    std::function<void()> _cancel;
    std::function<bool()> _active;
};

class DocumentReference {
public:
    DocumentReference() = default;
    QString id() const;
    QString path() const { return _path; }
    CollectionReference parent() const;
    CollectionReference collection(const QString& path) const;

    QCoro::Task<DocumentSnapshot> get() const;
    QCoro::Task<void> set(QVariantMap data, bool merge = false) const;
    // "not-found" when the document does not exist. Keys may be dotted
    // paths ("stats.total") into nested maps.
    QCoro::Task<void> update(QVariantMap data) const;
    QCoro::Task<void> remove() const;
    // Callbacks run on the interface thread; the first event (Waiting)
    // arrives asynchronously, never inside listen().
    ListenerRegistration listen(std::function<void(const DocumentEvent&)> callback) const;

    bool operator==(const DocumentReference& o) const { return _path == o._path; }

private:
    friend class Firestore;
    friend class CollectionReference;
    DocumentReference(Backend* b, QString path) : _backend(b), _path(std::move(path)) {}
    Backend* _backend = nullptr;
    QString _path;
};

class Query {
public:
    Query() = default;
    // Only documents that have the field take part in an ordered query.
    Query orderBy(const QString& field, bool descending = false) const;
    Query limit(int n) const;
    QCoro::Task<QuerySnapshot> get() const;
    ListenerRegistration listen(std::function<void(const QueryEvent&)> callback) const;

    // The query's parts (the backend reads them).
    QString collectionPath() const { return _collection; }
    QString orderField() const { return _orderField; }
    bool descending() const { return _descending; }
    int limitCount() const { return _limit; } // 0: no limit

protected:
    Query(Backend* b, QString collection) : _backend(b), _collection(std::move(collection)) {}
    Backend* _backend = nullptr;
    QString _collection;
    QString _orderField;
    bool _descending = false;
    int _limit = 0;
};

class CollectionReference : public Query {
public:
    CollectionReference() = default;
    QString id() const;
    QString path() const { return _collection; }
    DocumentReference doc(const QString& id) const;
    DocumentReference doc() const; // a new generated id
    QCoro::Task<DocumentReference> add(QVariantMap data) const;

private:
    friend class Firestore;
    friend class DocumentReference;
    CollectionReference(Backend* b, QString path) : Query(b, std::move(path)) {}
};

class Firestore {
public:
    static Firestore& instance();
    // A view on a particular backend (tests open two on one store).
    explicit Firestore(Backend* backend) : _backend(backend) {}

    CollectionReference collection(const QString& path);
    DocumentReference doc(const QString& path);

private:
    Backend* _backend = nullptr; // nullptr: the app's backend
};

} // namespace zv::cloud
