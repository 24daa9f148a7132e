/*
 * Lets the user pick an image through a window-modal file dialog that is opened without blocking
 * and awaited through its finished signal; a test override, when set, answers at once instead. The
 * dialog is watched by a QPointer since its parent may destroy it during the wait, which yields an
 * empty path.
 */
#include "platform/desktop/image_picker.h"

#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QCoroSignal>

namespace zv {
namespace {
std::function<QString()>& pickOverride()
{
    static std::function<QString()> f;
    return f;
}
} // namespace

void setImagePickerOverride(std::function<QString()> pick) { pickOverride() = std::move(pick); }

QCoro::Task<QString> pickImage(QWidget* parent)
{
    if (pickOverride()) co_return pickOverride()();

    QPointer<QFileDialog> dialog = new QFileDialog(parent, QStringLiteral("Choose a picture"),
                                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif *.bmp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Kept alive after closing so its selection can be read; it is freed by deleteLater below.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    auto closed = qCoro(dialog.data(), &QFileDialog::finished);
    const int result = co_await std::move(closed);
    if (!dialog) co_return QString();
    QString path;
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        path = dialog->selectedFiles().constFirst();
    dialog->deleteLater();
    co_return path;
}

} // namespace zv
