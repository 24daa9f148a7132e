/*
 * Converts document values between QVariant and a tagged JSON stored form, applies set and update
 * writes with their sentinels, orders values of mixed types, and checks document, collection and
 * object paths. Each stored value is a one-key JSON object whose key names the type, so encode and
 * decode mirror each other, and encodeDocument also enforces the size limit. applySet and
 * applyUpdate resolve sentinels through resolve against the current field and normalise the
 * results. They then run encodeDocument only to validate the new fields before returning them.
 * compareValues and sameValue share typeRank, so array union and removal use the same equality as
 * the ordering.
 */
#include "platform/cloud/internal/values.h"

#include <sodium.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/internal/tokens.h"

namespace zv::cloud::detail {
namespace {

// Every validation failure throws CloudError with code "invalid-argument". Being noreturn lets
// callers use it as the last statement of a non-void switch branch.
[[noreturn]] void invalid(const QString& why) { throw CloudError(QStringLiteral("invalid-argument"), why); }

// Produces the tagged one-key object for one value, throwing for anything the store cannot keep.
// depth counts nesting, so a value more than 20 arrays or maps deep is refused.
QJsonValue encode(const QVariant& v, int depth)
{
    if (depth > 20) invalid(QStringLiteral("Value nested too deeply"));
    // Sentinels are resolved before encoding, so one that arrives here sits where it cannot be
    // resolved, such as inside an array.
    if (isSentinel(v)) invalid(QStringLiteral("A field transform is only allowed as a field value"));
    const int t = v.metaType().id();
    switch (t) {
    case QMetaType::Nullptr: return QJsonObject{{QStringLiteral("n"), true}};
    case QMetaType::Bool: return QJsonObject{{QStringLiteral("b"), v.toBool()}};
    // Integers are written as decimal strings because a JSON number is held as a double, which
    // would lose digits of values beyond 2^53.
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        return QJsonObject{{QStringLiteral("i"), QString::number(v.toLongLong())}};
    // Unsigned 64-bit values above the qint64 maximum are refused because decode reads every
    // integer back as qint64.
    case QMetaType::ULongLong: {
        if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) invalid(QStringLiteral("Integer out of range"));
        return QJsonObject{{QStringLiteral("i"), QString::number(v.toLongLong())}};
    }
    case QMetaType::Double: case QMetaType::Float: {
        const double d = v.toDouble();
        // JSON has no NaN or infinity, so these are stored as strings that decode recognises.
        if (std::isnan(d)) return QJsonObject{{QStringLiteral("d"), QStringLiteral("NaN")}};
        if (std::isinf(d)) return QJsonObject{{QStringLiteral("d"), d > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf")}};
        return QJsonObject{{QStringLiteral("d"), d}};
    }
    case QMetaType::QString: return QJsonObject{{QStringLiteral("s"), v.toString()}};
    // Bytes are stored as base64 text because JSON strings cannot hold arbitrary bytes.
    case QMetaType::QByteArray: return QJsonObject{{QStringLiteral("y"), QString::fromLatin1(v.toByteArray().toBase64())}};
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (!dt.isValid()) invalid(QStringLiteral("Invalid timestamp"));
        // Timestamps are kept as milliseconds since the epoch, written as a string like integers.
        return QJsonObject{{QStringLiteral("t"), QString::number(dt.toMSecsSinceEpoch())}};
    }
    case QMetaType::QStringList: case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant& e : v.toList()) {
            // Only direct nesting is refused. An array holding a map that holds an array is
            // accepted.
            if (e.metaType().id() == QMetaType::QVariantList || e.metaType().id() == QMetaType::QStringList)
                invalid(QStringLiteral("An array cannot directly hold another array"));
            a.append(encode(e, depth + 1));
        }
        return QJsonObject{{QStringLiteral("a"), a}};
    }
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: {
        QJsonObject m;
        const QVariantMap map = v.toMap();
        // A QVariantHash is read through toMap, so its entries are stored in key order like a
        // map's.
        for (auto it = map.begin(); it != map.end(); ++it) m.insert(it.key(), encode(it.value(), depth + 1));
        return QJsonObject{{QStringLiteral("m"), m}};
    }
    default:
        invalid(QStringLiteral("Unsupported value of type %1").arg(QString::fromLatin1(v.metaType().name())));
    }
}

// Reverses encode, using the object's first key as the tag. An empty object or an unknown tag
// gives the null value rather than failing.
QVariant decode(const QJsonValue& j)
{
    const QJsonObject o = j.toObject();
    if (o.isEmpty()) return nullValue();
    const QString tag = o.begin().key();
    const QJsonValue val = o.begin().value();
    if (tag == QLatin1String("n")) return nullValue();
    if (tag == QLatin1String("b")) return val.toBool();
    // Integers come back as qint64 whatever width they were written with. A string that is not a
    // number reads as 0.
    if (tag == QLatin1String("i")) return QVariant(qint64(val.toString().toLongLong()));
    if (tag == QLatin1String("d")) {
        if (val.isString()) {
            const QString s = val.toString();
            if (s == QLatin1String("NaN")) return std::numeric_limits<double>::quiet_NaN();
            // Any string other than "NaN" is an infinity, negative when it starts with '-', so
            // "-Inf" and "Inf" round-trip.
            return s.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        }
        return val.toDouble();
    }
    if (tag == QLatin1String("s")) return val.toString();
    if (tag == QLatin1String("y")) return QByteArray::fromBase64(val.toString().toLatin1());
    // Timestamps always come back in UTC, whatever zone they were written in.
    if (tag == QLatin1String("t")) return QDateTime::fromMSecsSinceEpoch(val.toString().toLongLong(), Qt::UTC);
    if (tag == QLatin1String("a")) {
        QVariantList l;
        for (const QJsonValue& e : val.toArray()) l.append(decode(e));
        return l;
    }
    if (tag == QLatin1String("m")) {
        QVariantMap m;
        const QJsonObject mo = val.toObject();
        for (auto it = mo.begin(); it != mo.end(); ++it) m.insert(it.key(), decode(it.value()));
        return m;
    }
    return nullValue();
}

bool isMap(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QVariantMap || t == QMetaType::QVariantHash;
}
bool isList(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QVariantList || t == QMetaType::QStringList;
}

// Orders the kinds of value for compareValues. All numeric types share rank 2, so integers and
// doubles compare by value, and any type not listed ranks last.
int typeRank(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Nullptr: return 0;
    case QMetaType::Bool: return 1;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Short: case QMetaType::UShort: return 2;
    case QMetaType::QDateTime: return 3;
    case QMetaType::QString: return 4;
    case QMetaType::QByteArray: return 5;
    case QMetaType::QVariantList: case QMetaType::QStringList: return 7;
    case QMetaType::QVariantMap: case QMetaType::QVariantHash: return 8;
    default: return 9;
    }
}

// Integer types only, not floating point. compareValues uses this to compare two integers exactly
// instead of through double.
bool isInteger(const QVariant& v)
{
    const int t = v.metaType().id();
    return t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong
        || t == QMetaType::Long || t == QMetaType::ULong || t == QMetaType::Short || t == QMetaType::UShort;
}

// Stored form: integers as qint64, maps as QVariantMap, lists as QVariantList.
QVariant normalised(const QVariant& v)
{
    if (isInteger(v)) return QVariant(qint64(v.toLongLong()));
    if (v.metaType().id() == QMetaType::Float) return QVariant(double(v.toFloat()));
    // Timestamps are held in UTC, matching what decode returns.
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().toUTC();
    if (isList(v) && !isSentinel(v)) {
        QVariantList l;
        for (const QVariant& e : v.toList()) l.append(normalised(e));
        return l;
    }
    if (isMap(v)) {
        QVariantMap m;
        const QVariantMap in = v.toMap();
        for (auto it = in.begin(); it != in.end(); ++it) m.insert(it.key(), normalised(it.value()));
        return m;
    }
    return v;
}

// Two values are the same when they share a rank and compare equal. For example, the integer 1 and
// the double 1.0 count as one element in array union and removal.
bool sameValue(const QVariant& a, const QVariant& b) { return typeRank(a) == typeRank(b) && compareValues(a, b) == 0; }

// Resolves a sentinel against the field's current value; `present` tells
// whether the result should be stored (false for deleteField).
QVariant resolve(const QVariant& current, const QVariant& v, const QDateTime& now, bool* present)
{
    *present = true;
    if (!isSentinel(v)) {
        if (isMap(v)) {
            // Transforms may sit inside a nested map written whole.
            QVariantMap out;
            const QVariantMap in = v.toMap();
            for (auto it = in.begin(); it != in.end(); ++it) {
                bool keep = true;
                // Each entry resolves with no current value. A nested increment therefore stores
                // its operand, and a nested deleteField leaves the key out.
                const QVariant r = resolve(QVariant(), it.value(), now, &keep);
                if (keep) out.insert(it.key(), r);
            }
            return out;
        }
        // The result is discarded. The call is made for its exceptions, which reject unsupported
        // types, nested arrays and sentinels inside arrays before the value is stored.
        encode(v, 0); // validates
        return normalised(v);
    }
    const Sentinel s = sentinelOf(v);
    switch (s.kind) {
    case Sentinel::ServerTimestamp: return now.toUTC();
    case Sentinel::IncrementInt:
        // An integer field plus the increment stays an integer, and a double field gives a double
        // sum (2.5 plus 3 gives 5.5). A missing or non-numeric field becomes the operand, so a
        // string "x" incremented by 3 gives 3.
        if (isInteger(current)) return QVariant(qint64(current.toLongLong() + s.value.toLongLong()));
        if (typeRank(current) == 2) return QVariant(current.toDouble() + s.value.toDouble());
        return QVariant(qint64(s.value.toLongLong()));
    case Sentinel::IncrementDouble:
        // IncrementDouble always yields a double, even when the current field is an integer.
        if (typeRank(current) == 2) return QVariant(current.toDouble() + s.value.toDouble());
        return QVariant(s.value.toDouble());
    case Sentinel::ArrayUnion: {
        // A field that is not an array is replaced by a fresh one. Each operand element is
        // appended only if no equal element is present yet, so duplicates within the operand are
        // dropped while existing ones stay: [1,1,2] united with [2,3,3] gives [1,1,2,3].
        QVariantList l = isList(current) ? normalised(current).toList() : QVariantList();
        for (const QVariant& e : s.value.toList()) {
            const QVariant n = normalised(e);
            bool found = false;
            for (const QVariant& x : l)
                if (sameValue(x, n)) { found = true; break; }
            if (!found) l.append(n);
        }
        return l;
    }
    case Sentinel::ArrayRemove: {
        // Every element equal to an operand element is removed, not just the first, so [1,2,1]
        // minus [1] gives [2].
        QVariantList l = isList(current) ? normalised(current).toList() : QVariantList();
        for (const QVariant& e : s.value.toList()) {
            const QVariant n = normalised(e);
            l.removeIf([&](const QVariant& x) { return sameValue(x, n); });
        }
        return l;
    }
    // present set to false tells the caller to remove the key, and the returned value is ignored.
    case Sentinel::DeleteField: *present = false; return {};
    }
    return {};
}

// Merges key by key. Where both the incoming and the existing value are plain maps it recurses, so
// untouched siblings survive: {a:{x:1,y:2}} merged with {a:{y:3}} gives {a:{x:1,y:3}}. Any other
// incoming value, including a map over a non-map, resolves against the existing field and replaces
// or removes it.
void mergeInto(QVariantMap& target, const QVariantMap& data, const QDateTime& now)
{
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (isMap(it.value()) && !isSentinel(it.value()) && isMap(target.value(it.key()))) {
            QVariantMap sub = target.value(it.key()).toMap();
            mergeInto(sub, it.value().toMap(), now);
            target.insert(it.key(), sub);
            continue;
        }
        bool keep = true;
        const QVariant r = resolve(target.value(it.key()), it.value(), now, &keep);
        if (keep) target.insert(it.key(), r);
        else target.remove(it.key());
    }
}

// Each map level is copied, changed through the recursion and written back, because QVariantMap
// holds nested maps by value. A missing or non-map intermediate becomes an empty map, so setting
// a.b on {a:5} gives {a:{b:v}}.
void setPath(QVariantMap& m, const QStringList& parts, int i, const QVariant& v, const QDateTime& now)
{
    const QString& key = parts[i];
    if (i == parts.size() - 1) {
        bool keep = true;
        const QVariant r = resolve(m.value(key), v, now, &keep);
        if (keep) m.insert(key, r);
        else m.remove(key);
        return;
    }
    QVariantMap sub = isMap(m.value(key)) ? m.value(key).toMap() : QVariantMap();
    setPath(sub, parts, i + 1, v, now);
    m.insert(key, sub);
}

} // namespace

// Sentinels are recognised only by their QVariant metatype, which Q_DECLARE_METATYPE registers.
bool isSentinel(const QVariant& v) { return v.metaType() == QMetaType::fromType<Sentinel>(); }
Sentinel sentinelOf(const QVariant& v) { return v.value<Sentinel>(); }

QByteArray encodeDocument(const QVariantMap& data)
{
    QJsonObject o;
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Only top-level names are checked for emptiness here; nested map keys are not.
        if (it.key().isEmpty()) invalid(QStringLiteral("A field name cannot be empty"));
        o.insert(it.key(), encode(it.value(), 0));
    }
    QByteArray out = QJsonDocument(o).toJson(QJsonDocument::Compact);
    // The limit is measured on the compact stored JSON, type tags included, not on the caller's
    // values.
    if (out.size() > kMaxDocumentBytes)
        invalid(QStringLiteral("The document is larger than %1 bytes").arg(kMaxDocumentBytes));
    return out;
}

// Input that is not a JSON object, including malformed bytes, decodes to an empty map instead of
// throwing.
QVariantMap decodeDocument(const QByteArray& stored)
{
    QVariantMap m;
    const QJsonObject o = QJsonDocument::fromJson(stored).object();
    for (auto it = o.begin(); it != o.end(); ++it) m.insert(it.key(), decode(it.value()));
    return m;
}

// Without merge, the old fields are discarded and each new field resolves against nothing, so an
// increment stores its operand and deleteField entries vanish. With merge, the write goes through
// mergeInto over a copy of old.
QVariantMap applySet(const QVariantMap& old, const QVariantMap& data, bool merge, const QDateTime& now)
{
    QVariantMap out = merge ? old : QVariantMap();
    if (merge) {
        mergeInto(out, data, now);
    } else {
        for (auto it = data.begin(); it != data.end(); ++it) {
            bool keep = true;
            const QVariant r = resolve(QVariant(), it.value(), now, &keep);
            if (keep) out.insert(it.key(), r);
        }
    }
    // The encoded bytes are discarded. This validates and size-checks the result, throwing before
    // the caller can store it.
    encodeDocument(out);
    return out;
}

// Paths apply in the map's key order, and later paths see earlier results. For {"a": 1, "a.b": 2},
// a is first set to 1 and then replaced by {b:2}.
QVariantMap applyUpdate(const QVariantMap& old, const QVariantMap& fieldPaths, const QDateTime& now)
{
    QVariantMap out = old;
    for (auto it = fieldPaths.begin(); it != fieldPaths.end(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char('.'));
        // An empty segment, as in "a..b", ".a" or "a.", makes the path invalid.
        for (const QString& p : parts)
            if (p.isEmpty()) invalid(QStringLiteral("Invalid field path \"%1\"").arg(it.key()));
        setPath(out, parts, 0, it.value(), now);
    }
    encodeDocument(out);
    return out;
}

QVariant fieldAt(const QVariantMap& data, const QString& fieldPath)
{
    // An exact top-level key wins, so a field literally named "a.b" is found before the walk into
    // a and then b. In the walk, a missing key or a non-map step gives an invalid QVariant.
    if (data.contains(fieldPath)) return data.value(fieldPath);
    const QStringList parts = fieldPath.split(QLatin1Char('.'));
    QVariant cur = QVariant(data);
    for (const QString& p : parts) {
        if (!isMap(cur)) return {};
        const QVariantMap m = cur.toMap();
        auto it = m.find(p);
        if (it == m.end()) return {};
        cur = it.value();
    }
    return cur;
}

int compareValues(const QVariant& a, const QVariant& b)
{
    const int ra = typeRank(a), rb = typeRank(b);
    // Values of different ranks order by rank alone, so any string sorts after any number.
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1: return int(a.toBool()) - int(b.toBool());
    case 2: {
        // Two integers compare exactly as qint64, avoiding the rounding of large values through
        // double. A mix of integer and double compares as doubles.
        if (isInteger(a) && isInteger(b)) {
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.toDouble(), y = b.toDouble();
        // NaN sorts below every other number and equals another NaN, so NaN against -Inf gives -1.
        if (std::isnan(x) || std::isnan(y)) return std::isnan(x) ? (std::isnan(y) ? 0 : -1) : 1;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case 3: {
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // QString::compare orders by UTF-16 code units, case-sensitively.
    case 4: return QString::compare(a.toString(), b.toString()) < 0 ? -1 : (a.toString() == b.toString() ? 0 : 1);
    case 5: return a.toByteArray() < b.toByteArray() ? -1 : (a.toByteArray() == b.toByteArray() ? 0 : 1);
    case 7: {
        const QVariantList x = a.toList(), y = b.toList();
        // Arrays compare element by element, then by length with the shorter first, so [1,2] <
        // [1,2,0] < [1,3].
        for (qsizetype i = 0; i < qMin(x.size(), y.size()); ++i)
            if (int c = compareValues(x[i], y[i])) return c;
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    case 8: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // Both maps iterate in key order, in step. The first differing key decides, then the first
        // differing value, then size.
        auto i = x.begin(), j = y.begin();
        for (; i != x.end() && j != y.end(); ++i, ++j) {
            if (i.key() != j.key()) return i.key() < j.key() ? -1 : 1;
            if (int c = compareValues(i.value(), j.value())) return c;
        }
        return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
    }
    // Values of the unranked types compare equal to each other.
    default: return 0;
    }
}

// Splitting on '/' turns a leading, trailing or doubled slash into an empty segment, which is
// refused. Names wrapped in double underscores such as "__x__" are refused, while "__" and "___"
// are too short to count. An even segment count means a document: "users/u1" is a document path
// and "users/u1/posts" a collection path.
QStringList checkedSegments(const QString& path, bool document)
{
    if (path.isEmpty()) invalid(QStringLiteral("Empty path"));
    const QStringList segs = path.split(QLatin1Char('/'));
    for (const QString& s : segs) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..") || s.contains(QChar(0))
            || (s.startsWith(QLatin1String("__")) && s.endsWith(QLatin1String("__")) && s.size() >= 4))
            invalid(QStringLiteral("Invalid path \"%1\"").arg(path));
        // The limit of 1500 is counted in UTF-8 bytes, not characters.
        if (s.toUtf8().size() > 1500) invalid(QStringLiteral("Path segment too long"));
    }
    if ((segs.size() % 2 == 0) != document)
        invalid(document ? QStringLiteral("\"%1\" is not a document path").arg(path)
                         : QStringLiteral("\"%1\" is not a collection path").arg(path));
    return segs;
}

bool isSafeObjectPath(const QString& path)
{
    // The 1024 limit is in UTF-8 bytes.
    if (path.isEmpty() || path.toUtf8().size() > 1024) return false;
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return false;
    for (const QString& s : path.split(QLatin1Char('/'))) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String("..")) return false;
        // Besides the header's rules, ASCII control characters and DEL anywhere in a segment make
        // the path unsafe.
        for (QChar c : s)
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    }
    return true;
}

QString checkedObjectPath(const QString& path, bool allowRoot)
{
    QString p = path;
    while (p.endsWith(QLatin1Char('/')) && p.size() > 1) p.chop(1);
    // An empty path is accepted only with allowRoot, and is then returned empty to mean the root.
    if (p.isEmpty() && allowRoot) return p;
    if (!isSafeObjectPath(p)) invalid(QStringLiteral("Invalid object path \"%1\"").arg(path));
    return p;
}

QString randomId(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    s.reserve(length);
    // randombytes_uniform draws an index below 62 without modulo bias, one per character. The
    // default length of 20 gives about 119 bits.
    for (int i = 0; i < length; ++i) s.append(QLatin1Char(alphabet[randombytes_uniform(62)]));
    return s;
}

QString randomHex(int bytes)
{
    QByteArray b(bytes, '\0');
    randombytes_buf(b.data(), size_t(b.size()));
    // The result has twice as many hex characters as bytes, so randomHex(16) gives 32.
    return QString::fromLatin1(b.toHex());
}

QString objectFileName(const QString& objectsDir, const QString& path)
{
    const QString h = sha256Hex(path.toUtf8());
    // Objects are spread over subfolders named by the first two characters of the hash. A hash
    // starting "3f" lands in objectsDir/3f/.
    return objectsDir + QLatin1Char('/') + h.left(2) + QLatin1Char('/') + h;
}

} // namespace zv::cloud::detail
