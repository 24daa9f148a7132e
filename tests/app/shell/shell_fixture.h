/*
 * A gtest fixture that runs the real app window on top of CloudTest. It finds widgets by visible
 * text, placeholder or accessible name, polls until a named screen or message appears, and drives
 * the welcome, sign-up and sign-in screens the way a user would. SetUp installs the home route and
 * moves notifications off the desktop bus. TearDown stops the device monitor before it destroys
 * the window. startApp must run before the other helpers, since nav(), button(), message() and the
 * wait helpers read the window it creates.
 */
#pragma once
// Screen tests of the shell: the real program window on the embedded backend.
#include <QAbstractButton>
#include <QDBusConnection>
#include <QLineEdit>
#include <memory>

#include "app/Services/device_monitor_service.h"
#include "app/Shell/auth_wrapper.h"
#include "app/Shell/brand_bar.h"
#include "support/cloud_fixture.h"
#include "platform/cloud/firestore.h"
#include "platform/notifications/local_notifications.h"
#include "ui/navigator.h"
#include "ui/screen.h"

namespace zv::test {

class ShellTest : public CloudTest {
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        // The home route is installed before any test creates the app.
        app::shell::installHomeRoute();
        // No desktop notification service: notifications are announced instead.
        LocalNotifications::instance().setBus(QDBusConnection(QStringLiteral("zv-test-no-bus")));
    }
    void TearDown() override
    {
        // Monitoring is stopped and awaited while the window still exists. pump(0) then runs the
        // events left by destroying it, before the cloud fixture shuts down.
        QCoro::waitFor(app::services::DeviceMonitorService::stopMonitoring());
        _app.reset();
        pump(0);
        CloudTest::TearDown();
    }

    app::shell::ZorvaneApp* startApp()
    {
        _app = std::make_unique<app::shell::ZorvaneApp>();
        // A fixed size keeps layouts the same from run to run.
        _app->resize(420, 820);
        _app->show();
        pump(0);
        return _app.get();
    }
    // The app is itself the navigator. This returns null until startApp has run.
    ui::Navigator* nav() const { return _app.get(); }

    // The screen the user sees: the first route's view, or the top screen.
    QWidget* current() const
    {
        ui::Screen* top = _app ? _app->top() : nullptr;
        // When the first route is an AuthWrapper, tests care about the view it shows, not the
        // wrapper.
        if (auto* w = qobject_cast<app::shell::AuthWrapper*>(top)) return w->view();
        return top;
    }
    QString currentName() const
    {
        QWidget* c = current();
        if (!c) return {};
        QString n = QString::fromLatin1(c->metaObject()->className());
        // "zv::app::shell::HomeScreen" becomes "HomeScreen". With no colon, lastIndexOf gives -1
        // and mid(0) keeps the whole name.
        return n.mid(n.lastIndexOf(QLatin1Char(':')) + 1);
    }
    bool waitForScreen(const QString& name, int ms = 10000)
    {
        return waitFor([&] { return currentName() == name; }, ms);
    }

    QAbstractButton* button(const QString& text) const
    {
        // Only buttons visible within the navigator count, matched by text or accessible name. The
        // first match in findChildren order wins.
        for (auto* b : nav()->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(nav()) && (b->text() == text || b->accessibleName() == text)) return b;
        return nullptr;
    }
    QLineEdit* field(const QString& hint) const
    {
        // Fields are searched under current(), so fields on covered screens are ignored. current()
        // must not be null at this point.
        for (auto* e : current()->findChildren<QLineEdit*>())
            if (e->placeholderText() == hint) return e;
        return nullptr;
    }
    QString message() const
    {
        // The first screen in stack() order that has a message wins. The current view is checked
        // after the stack.
        for (ui::Screen* s : nav()->stack())
            if (!s->currentMessage().isEmpty()) return s->currentMessage();
        if (auto* sc = qobject_cast<ui::Screen*>(current())) return sc->currentMessage();
        return {};
    }
    bool waitForMessage(const QString& text, int ms = 10000)
    {
        return waitFor([&] {
            // Every Screen below the navigator is searched, including the view inside an
            // AuthWrapper and covered screens.
            for (auto* s : nav()->findChildren<ui::Screen*>())
                if (s->currentMessage() == text) return true;
            return false;
        }, ms);
    }
    // Closes the disclaimer (or any dialog) with OK.
    void acknowledgeDialogs()
    {
        // Waits up to 3000 ms for a dialog and carries on without one. The loop then closes
        // stacked dialogs one at a time.
        waitFor([&] { return nav()->hasDialog(); }, 3000);
        while (nav()->hasDialog()) {
            nav()->pressDialogButton(QStringLiteral("OK"));
            pump(0);
        }
    }

    void fill(const QString& hint, const QString& text)
    {
        QLineEdit* f = field(hint);
        ASSERT_NE(f, nullptr) << hint.toStdString();
        // The field is cleared first so that text from an earlier fill does not stay in it.
        f->clear();
        typeText(f, text);
    }

    // Through the real screens: welcome, sign-up, sign-in, dashboard.
    void signUpAndIn(const QString& name, const QString& email, const QString& password)
    {
        ASSERT_TRUE(waitForScreen(QStringLiteral("WelcomeScreen")));
        acknowledgeDialogs();
        click(button(QStringLiteral("Get Started")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SignUpScreen")));
        fill(QStringLiteral("Full name"), name);
        fill(QStringLiteral("Email address"), email);
        fill(QStringLiteral("Password"), password);
        click(button(QStringLiteral("Register")));
        // A successful registration ends on the sign-in screen, where the same credentials are
        // entered again.
        ASSERT_TRUE(waitForScreen(QStringLiteral("SignInScreen")));
        fill(QStringLiteral("Email address"), email);
        fill(QStringLiteral("Password"), password);
        click(button(QStringLiteral("Login")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("HomeScreen")));
    }

    cloud::DocumentSnapshot userDoc(const QString& uid)
    {
        return QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid).get());
    }

private:
    // This fixture owns the app window. TearDown releases it.
    std::unique_ptr<app::shell::ZorvaneApp> _app;
};

} // namespace zv::test
