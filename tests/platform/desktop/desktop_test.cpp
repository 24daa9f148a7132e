/*
 * Tests the desktop helpers for opening links, blocking screen capture and picking an image. Link
 * launching is routed to an in-process handler by registering a custom URL scheme with
 * QDesktopServices, so no outside program starts. The picker test starts the pickImage coroutine,
 * waits until a visible QFileDialog appears, accepts or rejects it, and then waits for the result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QWidget>
#include <QCoroTask>

#include "platform/desktop/capture_blocker.h"
#include "platform/desktop/image_picker.h"
#include "platform/desktop/link_launcher.h"
#include "support/fixture.h"

using namespace zv;

namespace {
// Collects the URLs of the registered test scheme through the open slot, which QDesktopServices
// calls by name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

class DesktopTest : public zv::test::ZTest {};

// Returns the first visible top-level file dialog, or null while none is shown.
QFileDialog* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}
} // namespace

TEST_F(DesktopTest, LinkLauncherHandsTheUrlOverAndReportsFailure)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("zvtest"), &catcher, "open");
    EXPECT_TRUE(QCoro::waitFor(launchUrl(QUrl(QStringLiteral("zvtest://zorvane.local/terms-and-conditions/")))));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].path(), QStringLiteral("/terms-and-conditions/"));
    // Unregistering the scheme keeps the handler from outliving catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("zvtest"));

    EXPECT_FALSE(QCoro::waitFor(launchUrl(QUrl())));
    // An empty URL and a text with no scheme both make launchUrl report failure.
    EXPECT_FALSE(QCoro::waitFor(launchUrl(QUrl(QStringLiteral("no scheme here")))));
}

TEST_F(DesktopTest, CaptureBlockerLogsOneLineOnce)
{
    QWidget window;
    blockScreenCapture(&window);
    blockScreenCapture(&window);
    // Two calls on the same window still produce only one log line.
    EXPECT_EQ(log().count(QStringLiteral("Screen capture blocking is not available")), 1);
}

TEST_F(DesktopTest, ImagePickerReturnsTheChosenFileOrNothing)
{
    const QString picture = QDir(dataRoot()).filePath(QStringLiteral("me.png"));
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are not a real image; only the returned path is checked.
    f.write("png");
    f.close();

    QWidget parent;
    parent.show();
    for (bool accept : {true, false}) {
        std::optional<QString> result;
        // The coroutine runs until the dialog opens, and finishes later when the dialog is closed.
        auto picking = [&]() -> QCoro::Task<void> { result = co_await pickImage(&parent); }();
        ASSERT_TRUE(zv::test::waitFor([] { return openDialog() != nullptr; }));
        QFileDialog* dialog = openDialog();
        if (accept) {
            dialog->setDirectory(dataRoot());
            dialog->selectFile(picture);
            QMetaObject::invokeMethod(dialog, "accept");
        } else {
            dialog->reject();
        }
        ASSERT_TRUE(zv::test::waitFor([&] { return result.has_value(); }));
        // Rejecting the dialog yields an empty string rather than leaving the result unset.
        EXPECT_EQ(*result, accept ? picture : QString());
    }

    // While an override is set, pickImage returns its value without showing a dialog; clearing it
    // brings the dialog back.
    setImagePickerOverride([&] { return picture; });
    EXPECT_EQ(QCoro::waitFor(pickImage(&parent)), picture);
    setImagePickerOverride({});
}

#include "desktop_test.moc"
