#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

namespace zv::kinds {

// Long form: logs every step and yields nothing for an empty object path.
// Short form: logs nothing and sends any path.
enum class PdfFetchForm { Long, Short };

struct PdfFetchOptions {
    PdfFetchForm form = PdfFetchForm::Long;
};

// Fetches the PDF at location (a download URL or a plain object path)
// through the PDF proxy with the user's ID token, writes it atomically to
// <private temporary folder>/<localName>.pdf and yields that path; nothing on
// any failure. Never throws.
QCoro::Task<std::optional<QString>> openPdfSecurely(QString location, QString localName,
                                                    PdfFetchOptions options = {});

// The path a local name is written to (inside the private temporary folder).
QString localPdfPath(const QString& localName);

// Writes bytes to path atomically; false when it could not.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace zv::kinds
