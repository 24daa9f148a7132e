/*
 * Small string helpers for PDF locations and local file names: title cleaning, URI-component
 * encoding, recognising download URLs of the configured storage host, pulling their object path,
 * and making file names that stay inside their folder.
 */
#include "kinds/pdf_location.h"

#include <QUrl>

#include "platform/base/config.h"

namespace zv::kinds {

QString cleanedTitle(const QString& title)
{
    QString out;
    out.reserve(title.size());
    for (const QChar c : title) {
        const char16_t u = c.unicode();
        // isSpace keeps any white space, but only the plain space becomes "_": "Unit 1: Intro"
        // gives "Unit_1_Intro", while a tab stays a tab.
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                          || u == '_' || u == '.' || u == '-' || c.isSpace();
        if (!keep) continue;
        out.append(u == ' ' ? QChar('_') : c);
    }
    return out;
}

QString encodeUriComponent(const QString& text)
{
    static const char* hex = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    // Works per UTF-8 byte, not per character: "é" becomes %C3%A9 and a space %20.
    for (const char ch : utf8) {
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')
                           || b == '-' || b == '_' || b == '.' || b == '!' || b == '~' || b == '*'
                           || b == '\'' || b == '(' || b == ')';
        if (plain) {
            out.append(QChar(b));
        } else {
            out.append('%');
            out.append(QChar(hex[b >> 4]));
            out.append(QChar(hex[b & 0xF]));
        }
    }
    return out;
}

bool isStorageDownloadUrl(const QString& location)
{
    const QString host = config().storageHost;
    // With no configured host nothing counts as a download URL, so every location is used as a
    // plain path.
    return !host.isEmpty() && location.contains(host);
}

std::optional<QString> objectPathFromLocation(const QString& location, QString* error)
{
    if (!isStorageDownloadUrl(location)) return location;
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) {
        if (error) *error = url.errorString();
        return std::nullopt;
    }
    // The encoded path keeps "%2F" inside a segment apart from the real
    // separators; decoding happens once, after the segments are joined.
    const QStringList segments = url.path(QUrl::FullyEncoded).split('/', Qt::SkipEmptyParts);
    // Example: the path /v0/b/bucket/o/notes%2Fa.pdf splits into v0, b, bucket, o, notes%2Fa.pdf;
    // the part after the first "o" decodes to notes/a.pdf. The query string is not part of the
    // path.
    const qsizetype o = segments.indexOf(QStringLiteral("o"));
    if (o < 0 || o + 1 >= segments.size()) {
        if (error) *error = QStringLiteral("no object path after \"o\"");
        return std::nullopt;
    }
    const QString joined = segments.mid(o + 1).join('/');
    return QUrl::fromPercentEncoding(joined.toUtf8());
}

QString safeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Characters are only removed: "../x" becomes "..x", and a bare ".." falls back to
        // "document" below.
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) continue;
        out.append(c);
    }
    if (out.isEmpty() || out == "." || out == "..") out = QStringLiteral("document");
    return out;
}

} // namespace zv::kinds
