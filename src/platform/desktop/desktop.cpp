/*
 * Gives each desktop platform function a body that returns a fixed result without doing any work:
 * links never open, the picker returns an empty path, storage permission is granted, and every
 * download reports the error "not implemented".
 */
#include "platform/desktop/capture_blocker.h"
#include "platform/desktop/file_download.h"
#include "platform/desktop/image_picker.h"
#include "platform/desktop/link_launcher.h"
#include "platform/desktop/storage_permission.h"

namespace zv {
QCoro::Task<bool> launchUrl(const QUrl& url) { co_return false; }
QCoro::Task<QString> pickImage(QWidget* parent) { co_return QString(); }
void setImagePickerOverride(std::function<QString()> pick) {}
void blockScreenCapture(QWidget* window) {}
QCoro::Task<bool> requestStoragePermission() { co_return true; }
QCoro::Task<DownloadResult> downloadFile(const QUrl& url, const QString& path,
                                         std::function<void(qint64, qint64)> progress)
{
    DownloadResult r;
    r.error = QStringLiteral("not implemented");
    co_return r;
}
} // namespace zv
