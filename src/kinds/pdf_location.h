#pragma once
#include <QString>
#include <optional>

namespace zv::kinds {

// The cleaned title: keeps ASCII letters and digits, "_", white space, "."
// and "-", then turns every space into "_". Local PDF names are made from it.
QString cleanedTitle(const QString& title);

// Percent-encodes everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ), upper-case
// hex per UTF-8 byte ("/" and the space included).
QString encodeUriComponent(const QString& text);

// True when location is a download URL of the configured storage host.
bool isStorageDownloadUrl(const QString& location);

// The object path inside a PDF location: a download URL's segments after the
// first "o", percent-decoded exactly once (so "%" and "?" in object names
// survive), or a plain object path unchanged. Nothing when a URL has no
// segment after "o"; *error then says why.
std::optional<QString> objectPathFromLocation(const QString& location, QString* error = nullptr);

// A file name that can never leave its folder: path separators and control
// characters are dropped; an empty result becomes "document".
QString safeFileName(const QString& name);

} // namespace zv::kinds
