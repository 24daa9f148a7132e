#pragma once
// Stored form of document values, write sentinels and path rules.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zv::cloud::detail {

struct Sentinel {
    enum Kind { ServerTimestamp, IncrementInt, IncrementDouble, ArrayUnion, ArrayRemove, DeleteField };
    Kind kind = ServerTimestamp;
    QVariant value;
    bool operator==(const Sentinel& o) const { return kind == o.kind && value == o.value; }
};
bool isSentinel(const QVariant& v);
Sentinel sentinelOf(const QVariant& v);

// Largest stored document, as the platform allows.
constexpr qsizetype kMaxDocumentBytes = 1 << 20;

// Throws CloudError("invalid-argument") for a value the store cannot keep.
QByteArray encodeDocument(const QVariantMap& data);
QVariantMap decodeDocument(const QByteArray& stored);

// Applies a write to the stored fields. Sentinels resolve against now.
QVariantMap applySet(const QVariantMap& old, const QVariantMap& data, bool merge, const QDateTime& now);
QVariantMap applyUpdate(const QVariantMap& old, const QVariantMap& fieldPaths, const QDateTime& now);

// Reads a dotted field path ("a.b"); invalid when missing.
QVariant fieldAt(const QVariantMap& data, const QString& fieldPath);
// The platform's ordering of values of mixed types (null < bool < number <
// timestamp < string < bytes < array < map).
int compareValues(const QVariant& a, const QVariant& b);

// Path rules; both throw CloudError("invalid-argument").
// A document path has an even number of segments, a collection path odd.
QStringList checkedSegments(const QString& path, bool document);
// Object paths: no empty, "." or ".." segment, not absolute, no backslash or
// NUL, at most 1024 bytes. Returns the normalised path.
QString checkedObjectPath(const QString& path, bool allowRoot = false);
bool isSafeObjectPath(const QString& path);

QString randomId(int length = 20);
QString randomHex(int bytes);

} // namespace zv::cloud::detail

Q_DECLARE_METATYPE(zv::cloud::detail::Sentinel)

namespace zv::cloud::detail {
// The file that holds an object: named by a hash of the object path, so no
// object name can reach outside the objects folder.
QString objectFileName(const QString& objectsDir, const QString& path);
} // namespace zv::cloud::detail
