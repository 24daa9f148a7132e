/*
 * Resolves the folders the program writes to. The temporary and documents folders go through
 * makePrivateDir, which accepts only a real folder owned by the running user and sets it to
 * owner-only access. The temporary folder's name carries a tag hashed from the installation
 * folder, so separate installations use separate folders; when that name is unusable, a folder
 * inside the installation is used instead. The external folder is a settable override or else
 * Downloads.
 */
#include "platform/dirs/directories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include "platform/base/config.h"
#include "platform/base/log.h"

namespace zv {
namespace {

const QFile::Permissions kPrivate = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A folder only this user can enter; refuses one that is a link or belongs
// to someone else (the temporary location is shared by every account).
bool makePrivateDir(const QString& path)
{
    QFileInfo info(path);
    // Checked before mkpath so an existing link is never followed.
    if (info.isSymLink()) return false;
    if (!info.exists() && !QDir().mkpath(path)) return false;
    // The info is reread after creation so the checks see the folder as it now is.
    info.refresh();
    if (!info.isDir() || info.isSymLink()) return false;
    if (info.ownerId() != ::getuid()) return false;
    return QFile::setPermissions(path, kPrivate);
}

QString installationTag()
{
    const QByteArray h = QCryptographicHash::hash(QDir::cleanPath(config().installDir).toUtf8(),
                                                  QCryptographicHash::Sha1);
    // The tag is the first 12 hex digits of the SHA-1 of the cleaned installation path.
    return QString::fromLatin1(h.toHex().left(12));
}

} // namespace

QString temporaryDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString path = QDir(base).filePath(QStringLiteral("zorvane-") + installationTag());
    if (makePrivateDir(path)) return path;
    // Someone else holds the name: keep the files inside the installation.
    const QString fallback = QDir(config().installDir).filePath(QStringLiteral("tmp"));
    zlog(QStringLiteral("Temporary folder ") + path + QStringLiteral(" is not private; using ") + fallback);
    // The result is not checked; the fallback path is returned either way.
    makePrivateDir(fallback);
    return fallback;
}

QString applicationDocumentsDirectory()
{
    const QString path = QDir(config().installDir).filePath(QStringLiteral("documents"));
    makePrivateDir(path);
    return path;
}

namespace {
QString& externalOverride()
{
    static QString dir;
    return dir;
}
} // namespace

void setExternalStorageDirectory(const QString& dir) { externalOverride() = dir; }

QString externalStorageDirectory()
{
    QString path = externalOverride();
    if (path.isEmpty()) path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (path.isEmpty()) return {};
    // An existing folder is used as it is; otherwise it is created, and empty is returned when
    // that fails.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) return {};
    return QDir::cleanPath(path);
}

} // namespace zv
