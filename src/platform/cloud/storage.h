#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

namespace zv::cloud {

class Backend;
class StorageReference;

struct ListResult {
    QList<StorageReference> items, prefixes;
};

// A path in the object store ("covers/January.png"). Paths are plain object
// names: never absolute, no "..", no backslash.
class StorageReference {
public:
    StorageReference() = default;
    QString fullPath() const { return _path; }
    QString name() const;
    StorageReference child(const QString& path) const;
    StorageReference parent() const;
    QString bucket() const;

    // "object-not-found" when missing; fails (nothing truncated) when the
    // object is larger than maxSize.
    QCoro::Task<QByteArray> getData(qint64 maxSize) const;
    QCoro::Task<QString> getDownloadURL() const;
    QCoro::Task<ListResult> listAll() const;
    // Uploads the file, replacing an object at the same path.
    QCoro::Task<void> putFile(const QString& localPath) const;
    QCoro::Task<void> putData(const QByteArray& bytes, const QString& contentType = {}) const;
    QCoro::Task<void> remove() const;

    bool operator==(const StorageReference& o) const { return _path == o._path; }

private:
    friend class Storage;
    StorageReference(Backend* b, QString path) : _backend(b), _path(std::move(path)) {}
    Backend* _backend = nullptr;
    QString _path;
};

class Storage {
public:
    static Storage& instance();
    explicit Storage(Backend* backend) : _backend(backend) {}

    StorageReference ref(const QString& path = {});
    // Accepts a download URL ("https://<host>/v0/b/<bucket>/o/<encoded>?...")
    // or "gs://<bucket>/<path>"; throws CloudError("invalid-url") otherwise.
    StorageReference refFromURL(const QString& url);

private:
    Backend* _backend = nullptr; // nullptr: the app's backend
};

} // namespace zv::cloud
