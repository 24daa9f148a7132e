/*
 * Fetches a note's PDF through the configured proxy and keeps it as a local file. openPdfSecurely
 * needs a signed-in user and an ID token. It turns a storage download URL into its object path and
 * sends any other location as it is. It then requests proxyUrl?path=<encoded path> with a bearer
 * header and saves the body through writeFileAtomically at the path localPdfPath gives. Every
 * failure, including an exception thrown inside, ends in an empty result; only the long form
 * writes log lines.
 */
#include "kinds/open_pdf.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "kinds/pdf_location.h"
#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/dirs/directories.h"
#include "platform/http/http_client.h"

namespace zv::kinds {

QString localPdfPath(const QString& localName)
{
    // The name passes through safeFileName first, so separators in a title cannot move the file
    // out of the temporary folder; the same local name always maps to the same file, so a later
    // fetch overwrites it.
    return temporaryDirectory() + QLatin1Char('/') + safeFileName(localName) + QString::fromUtf8(".pdf");
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    // The checks short-circuit: a failed open, a short write or a failed commit each stop here
    // with the file's error text. QSaveFile replaces the target only on commit, so a failure
    // leaves any earlier file at path in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

namespace {
// Built outside the coroutine: g++ 12 miscompiles initialiser lists there.
HttpHeaders bearer(const QString& token)
{
    HttpHeaders h;
    h.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer ") + token.toUtf8()));
    return h;
}
} // namespace

QCoro::Task<std::optional<QString>> openPdfSecurely(QString location, QString localName, PdfFetchOptions options)
{
    const bool verbose = options.form == PdfFetchForm::Long;
    // say is the only logging path, so the short form stays silent while taking exactly the same
    // steps.
    const auto say = [verbose](const QString& line) {
        if (verbose) zlog(QString::fromUtf8("openPdfSecurely: ") + line);
    };
    try {
        auto& auth = cloud::Auth::instance();
        if (!auth.currentUser()) {
            say(QString::fromUtf8("User is not logged in. Cannot access PDF."));
            co_return std::nullopt;
        }
        const QString token = co_await auth.idToken();
        if (token.isEmpty()) {
            say(QString::fromUtf8("Failed to get ID Token for the current user."));
            co_return std::nullopt;
        }

        QString path;
        if (isStorageDownloadUrl(location)) {
            QString why;
            const auto extracted = objectPathFromLocation(location, &why);
            if (!extracted) {
                say(QString::fromUtf8("Could not extract Firebase Storage path from URL: ") + location);
                co_return std::nullopt;
            }
            path = *extracted;
            say(QString::fromUtf8("Extracted Firebase Storage Path for PDF: ") + path);
        } else {
            path = location;
            say(QString::fromUtf8("Using direct URL as path: ") + path);
        }
        // Only the long form rejects an empty path; the short form sends an empty path parameter
        // to the proxy.
        if (verbose && path.isEmpty()) {
            say(QString::fromUtf8("Firebase Storage path for PDF is empty after extraction."));
            co_return std::nullopt;
        }

        // The object path is encoded whole, slashes included: "notes/a b.pdf" becomes
        // path=notes%2Fa%20b.pdf.
        const QString requestUrl = config().proxyUrl + QString::fromUtf8("?path=") + encodeUriComponent(path);
        say(QString::fromUtf8("Attempting to fetch PDF via secure proxy URL: ") + requestUrl);
        // fromEncoded takes the query as already encoded instead of encoding its "%" signs a
        // second time.
        const QUrl url = QUrl::fromEncoded(requestUrl.toUtf8());
        const HttpHeaders headers = bearer(token);
        const HttpResponse r = co_await HttpClient::instance().get(url, headers);
        // Transport failures (no connection or a timeout) are logged apart from HTTP errors; any
        // status other than 200 is a failure, logged with the response body.
        if (r.connectionFailed || r.timedOut) {
            say(QString::fromUtf8("Network Socket Error fetching PDF: ") + r.error);
            co_return std::nullopt;
        }
        if (r.status != 200) {
            say(QString::fromUtf8("HTTP Error fetching PDF from Cloud Function: Status ") + QString::number(r.status)
                + QString::fromUtf8(", Body: ") + r.text());
            co_return std::nullopt;
        }
        say(QString::fromUtf8("PDF bytes fetched successfully from proxy. Size: ") + QString::number(r.body.size())
            + QString::fromUtf8(" bytes"));

        const QString file = localPdfPath(localName);
        QString writeError;
        if (!writeFileAtomically(file, r.body, &writeError)) {
            say(QString::fromUtf8("General Error fetching PDF via secure Cloud Function: ") + writeError);
            co_return std::nullopt;
        }
        say(QString::fromUtf8("PDF saved to temporary file: ") + file);
        // After a successful commit the existence check decides the result, so a file that is gone
        // right after writing still yields nothing.
        if (QFileInfo::exists(file)) {
            say(QString::fromUtf8("Temporary file EXISTS at ") + file);
            co_return file;
        }
        say(QString::fromUtf8("WARNING: Temporary file DOES NOT EXIST at ") + file + QString::fromUtf8(" after writing."));
        co_return std::nullopt;
    } catch (const std::exception& e) {
        say(QString::fromUtf8("General Error fetching PDF via secure Cloud Function: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        say(QString::fromUtf8("General Error fetching PDF via secure Cloud Function: unknown error"));
    }
    co_return std::nullopt;
}

} // namespace zv::kinds
