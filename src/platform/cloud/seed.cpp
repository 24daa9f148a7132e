#include "platform/cloud/seed.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "platform/base/log.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/internal/tokens.h"

namespace zv::cloud {

// Renders into an in-memory buffer, with every size a fraction of the viewport width so the layout
// follows the page. Only the first page carries the title and text, and each later page holds a
// single "page N of M" line. A pages value below 1 still yields one page.
QByteArray generatePdf(const QString& title, const QString& text, int pages)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter w(&buf);
    w.setTitle(title);
    w.setCreator(QStringLiteral("Zorvane sample content"));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setResolution(96);
    QPainter p(&w);
    const QRect page = p.viewport();
    const int margin = page.width() / 10;
    for (int i = 0; i < qMax(1, pages); ++i) {
        if (i > 0) w.newPage();
        QRect area = page.adjusted(margin, margin, -margin, -margin);
        if (i == 0) {
            QFont f = p.font();
            f.setPixelSize(qMax(12, page.width() / 22));
            f.setBold(true);
            p.setFont(f);
            QRect used;
            p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title, &used);
            // The body starts half a margin below where the wrapped title actually ended. With an
            // 800-pixel-wide viewport, the margin is 80, the title is 36 pixels high and the body
            // begins 40 pixels under it.
            area.setTop(used.bottom() + margin / 2);
            f.setBold(false);
            f.setPixelSize(qMax(10, page.width() / 45));
            p.setFont(f);
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        } else {
            QFont f = p.font();
            f.setPixelSize(qMax(10, page.width() / 45));
            p.setFont(f);
            p.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QStringLiteral("%1 (page %2 of %3)").arg(title).arg(i + 1).arg(pages));
        }
    }
    // Ending the painter finishes the PDF, so the buffer holds a whole document only after this.
    p.end();
    return out;
}

// An invalid size falls back to 600x400 and an invalid colour to a fixed blue. The title is
// centred and wrapped inside a margin of one twelfth of the width, in bold at one fourteenth: 600
// wide gives a 50-pixel margin and 42-pixel text. The image is encoded in format at quality 90.
QByteArray generatePicture(const QString& title, QSize size, QColor background, const QByteArray& format)
{
    QImage img(size.isValid() ? size : QSize(600, 400), QImage::Format_RGB32);
    img.fill(background.isValid() ? background : QColor(0x1565C0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Text is near-black when the background's lightness is above 140, otherwise white, so it
    // stays readable on light and dark fills.
    const QColor ink = background.lightness() > 140 ? QColor(0x212121) : QColor(Qt::white);
    p.setPen(ink);
    QFont f = p.font();
    f.setPixelSize(qMax(10, img.width() / 14));
    f.setBold(true);
    p.setFont(f);
    const int m = img.width() / 12;
    p.drawText(img.rect().adjusted(m, m, -m, -m), Qt::AlignCenter | Qt::TextWordWrap, title);
    p.end();
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format.constData(), 90);
    return out;
}

namespace {

// Turns one collection file's JSON into document fields and flattens its nested subcollections.
// urls maps object paths to the download URLs from the upload step.
struct Converter {
    QHash<QString, QString> urls; // object path -> download URL
    // A single instant shared by every $serverTimestamp marker converted with this converter.
    QDateTime now;
    // Points at the caller's list, which must outlive the converter.
    QStringList* problems;
    // Path of the document being converted, used only to label problems.
    QString where;

    QVariant value(const QJsonValue& j)
    {
        switch (j.type()) {
        case QJsonValue::Null: return nullValue();
        case QJsonValue::Bool: return j.toBool();
        case QJsonValue::Double: {
            const double d = j.toDouble();
            // Whole numbers below 2^53 in magnitude become qint64 and others stay double: 3 gives
            // an integer, while 3.5 and 1e20 give doubles. A whole number meant as a double needs
            // the $double wrapper.
            if (std::floor(d) == d && std::abs(d) < 9007199254740992.0) return QVariant(qint64(d));
            return d;
        }
        case QJsonValue::String: {
            const QString s = j.toString();
            static const QString tag = QStringLiteral("$downloadURL:");
            // The rest of the string names an uploaded object and is replaced by its URL. When
            // that object was not uploaded, for example because its upload failed, the string is
            // kept as written and reported.
            if (s.startsWith(tag)) {
                const QString path = s.mid(tag.size());
                if (urls.contains(path)) return urls.value(path);
                problems->append(QStringLiteral("%1: no object %2 for its download URL").arg(where, path));
            }
            return s;
        }
        case QJsonValue::Array: {
            QVariantList l;
            for (const QJsonValue& e : j.toArray()) l.append(value(e));
            return l;
        }
        case QJsonValue::Object: {
            const QJsonObject o = j.toObject();
            // Only one-key objects are markers. An object with a marker key plus other keys
            // becomes a plain map.
            if (o.size() == 1 && o.contains(QStringLiteral("$timestamp"))) {
                // Expects ISO text with milliseconds. An unparsable timestamp is reported and
                // stored as null.
                const QDateTime t = QDateTime::fromString(o.value(QStringLiteral("$timestamp")).toString(), Qt::ISODateWithMs);
                if (!t.isValid()) problems->append(QStringLiteral("%1: bad timestamp").arg(where));
                return t.isValid() ? t.toUTC() : QVariant(nullValue());
            }
            if (o.size() == 1 && o.contains(QStringLiteral("$serverTimestamp"))) return now;
            if (o.size() == 1 && o.contains(QStringLiteral("$double"))) return o.value(QStringLiteral("$double")).toDouble();
            QVariantMap m;
            for (auto it = o.begin(); it != o.end(); ++it) m.insert(it.key(), value(it.value()));
            return m;
        }
        // An undefined JSON value gives an invalid QVariant.
        default: return {};
        }
    }

    // Each key of docs is a document id under collection. The $collections entry is taken out of
    // the fields, so it is never stored, and each of its keys becomes a subcollection under this
    // document. A parent is appended before its subdocuments, so users/u1 comes before
    // users/u1/posts/p1.
    void documents(const QString& collection, const QJsonObject& docs, QList<QPair<QString, QVariantMap>>& out)
    {
        for (auto it = docs.begin(); it != docs.end(); ++it) {
            const QString path = collection + QLatin1Char('/') + it.key();
            where = path;
            QJsonObject fields = it.value().toObject();
            const QJsonObject subs = fields.take(QStringLiteral("$collections")).toObject();
            QVariantMap data;
            for (auto f = fields.begin(); f != fields.end(); ++f) data.insert(f.key(), value(f.value()));
            out.append({path, data});
            for (auto s = subs.begin(); s != subs.end(); ++s) documents(path + QLatin1Char('/') + s.key(), s.value().toObject(), out);
        }
    }
};

// On failure it sets *error and returns empty bytes. Callers must check the error, not the size,
// to tell an empty file from an unreadable one.
QByteArray readFile(const QString& file, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(file);
        return {};
    }
    return f.readAll();
}

// One object ready to upload: its store path, its bytes and its MIME type, which stays empty for
// copied files.
struct PlannedObject {
    QString path;
    QByteArray bytes;
    QString type;
};

// A missing manifest means no objects and no problem. A manifest that fails to parse is reported,
// and its objects array then reads as empty. Entries that fail are reported and skipped.
std::vector<PlannedObject> planObjects(const QDir& root, QStringList& problems)
{
    std::vector<PlannedObject> out;
    QString err;
    const QString manifestFile = root.filePath(QStringLiteral("storage/manifest.json"));
    if (!QFile::exists(manifestFile)) return out;
    QJsonParseError pe;
    const QJsonDocument manifest = QJsonDocument::fromJson(readFile(manifestFile, &err), &pe);
    if (manifest.isNull()) problems.append(QStringLiteral("storage/manifest.json: %1").arg(pe.errorString()));
    for (const QJsonValue& v : manifest.object().value(QStringLiteral("objects")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString path = o.value(QStringLiteral("path")).toString();
        const QString kind = o.value(QStringLiteral("kind")).toString();
        // Without a title, the file name up to its first dot is used, so "docs/guide.v2.pdf" gives
        // "guide".
        const QString title = o.value(QStringLiteral("title")).toString(path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
        PlannedObject po{path, {}, {}};
        if (kind == QLatin1String("pdf")) {
            po.bytes = generatePdf(title, o.value(QStringLiteral("text")).toString(), o.value(QStringLiteral("pages")).toInt(1));
            po.type = QStringLiteral("application/pdf");
        } else if (kind == QLatin1String("image")) {
            const bool jpg = path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
            // The format defaults by extension, JPG for .jpg or .jpeg and PNG otherwise, and is
            // upper-cased before use.
            const QString fmt = o.value(QStringLiteral("format")).toString(jpg ? QStringLiteral("JPG") : QStringLiteral("PNG")).toUpper();
            po.bytes = generatePicture(title, QSize(o.value(QStringLiteral("width")).toInt(600), o.value(QStringLiteral("height")).toInt(400)),
                                       QColor(o.value(QStringLiteral("color")).toString(QStringLiteral("#1565C0"))), fmt.toLatin1());
            po.type = fmt == QLatin1String("JPG") ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
        } else if (kind == QLatin1String("file")) {
            const QString source = o.value(QStringLiteral("source")).toString();
            // A source holding ".." anywhere, even inside a name like "a..b", or an absolute
            // source is refused.
            if (source.contains(QLatin1String("..")) || QDir::isAbsolutePath(source)) {
                problems.append(QStringLiteral("%1: source must stay inside the content folder").arg(path));
                continue;
            }
            // err is shared across entries, so it is cleared before each read.
            err.clear();
            po.bytes = readFile(root.filePath(source), &err);
            if (!err.isEmpty()) {
                problems.append(QStringLiteral("%1: %2").arg(path, err));
                continue;
            }
        } else if (kind == QLatin1String("json")) {
            const QJsonValue data = o.value(QStringLiteral("data"));
            // A data value that is neither an array nor an object is written as an empty JSON
            // object.
            po.bytes = data.isArray() ? QJsonDocument(data.toArray()).toJson(QJsonDocument::Indented)
                                      : QJsonDocument(data.toObject()).toJson(QJsonDocument::Indented);
            po.type = QStringLiteral("application/json");
        } else {
            problems.append(QStringLiteral("%1: unknown kind \"%2\"").arg(path, kind));
            continue;
        }
        out.push_back(std::move(po));
    }
    return out;
}

// Collection files are read in name order, so documents come out in a stable order. Each file's
// collection comes from its "collection" field or from the file name without ".json", so
// users.json gives users. A file that is not a JSON object is reported and skipped.
QList<QPair<QString, QVariantMap>> planDocuments(const QDir& root, const QHash<QString, QString>& urls, QStringList& problems)
{
    Converter conv;
    conv.now = detail::now();
    conv.problems = &problems;
    conv.urls = urls;
    QString err;
    QList<QPair<QString, QVariantMap>> docs;
    const QDir collections(root.filePath(QStringLiteral("collections")));
    const QStringList files = collections.entryList(QStringList(QStringLiteral("*.json")), QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QJsonParseError pe;
        const QJsonDocument d = QJsonDocument::fromJson(readFile(collections.filePath(f), &err), &pe);
        if (!d.isObject()) {
            problems.append(QStringLiteral("collections/%1: %2").arg(f, pe.errorString()));
            continue;
        }
        const QJsonObject o = d.object();
        const QString collection = o.value(QStringLiteral("collection")).toString(f.chopped(5));
        conv.documents(collection, o.value(QStringLiteral("documents")).toObject(), docs);
    }
    return docs;
}

} // namespace

QCoro::Task<SeedReport> seedContent(Backend& backend, const QString& contentRoot)
{
    SeedReport report;
    const QDir root(contentRoot);
    // Objects first, so documents can hold their download URLs.
    // Drawing and parsing run on the store's worker, off the interface thread.
    std::vector<PlannedObject> objects;
    {
        // The job fills objects and report.problems by reference on the worker, so neither is read
        // until the await returns.
        auto planning = backend.job([&](detail::Db&) { objects = planObjects(root, report.problems); });
        co_await planning;
    }
    QHash<QString, QString> urls;
    for (const PlannedObject& po : objects) {
        QString problem;
        try {
            // An object whose upload or URL lookup fails is reported and gets no URL. Documents
            // that point at it are reported again during document planning.
            co_await backend.putObject(po.path, po.bytes, po.type);
            urls.insert(po.path, co_await backend.downloadUrl(po.path));
            ++report.objects;
        } catch (const CloudError& e) {
            problem = e.message;
        }
        if (!problem.isEmpty()) report.problems.append(po.path + QStringLiteral(": ") + problem);
    }
    QList<QPair<QString, QVariantMap>> docs;
    {
        auto planning = backend.job([&](detail::Db&) { docs = planDocuments(root, urls, report.problems); });
        co_await planning;
    }
    // Batches hold 500 documents, so 1203 documents give batches of 500, 500 and 203.
    for (qsizetype i = 0; i < docs.size(); i += 500) {
        const auto batch = docs.mid(i, 500);
        bool whole = true;
        try {
            // Documents are counted only after their batch succeeds. On failure, whole drops to
            // false and the batch is retried below.
            co_await backend.writeDocuments(batch);
            report.documents += int(batch.size());
        } catch (const CloudError&) {
            whole = false;
        }
        if (whole) continue;
        // A bad document must not cost the rest: write them one by one.
        for (const auto& doc : batch) {
            QString problem;
            try {
                QList<QPair<QString, QVariantMap>> one;
                one.append(doc);
                // Each retry is a one-document batch, so a failure is recorded under exactly that
                // document's path.
                co_await backend.writeDocuments(one);
                ++report.documents;
            } catch (const CloudError& e) {
                problem = e.message;
            }
            if (!problem.isEmpty()) report.problems.append(QStringLiteral("%1: %2").arg(doc.first, problem));
        }
    }
    // The content is marked seeded whether or not problems were found. A failure here leaves the
    // coroutine, unlike the write failures above.
    co_await backend.markSeeded();
    zlog(QStringLiteral("cloud: seeded %1 documents and %2 objects").arg(report.documents).arg(report.objects));
    // Each problem is logged on its own line after the summary, and the report still returns all
    // of them.
    for (const QString& p : report.problems) zlog(QStringLiteral("cloud: seed problem: %1").arg(p));
    co_return report;
}

} // namespace zv::cloud
