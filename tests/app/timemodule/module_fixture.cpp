/*
 * Implements the shared fixture for time-module screen tests and the Dashboard page that hosts the
 * floating timer button. SetUp brings up the embedded cloud app, resets the timer and reminder
 * singletons, fixes the clocks to a time the tests control, creates a signed-in user, and pushes a
 * Dashboard onto a new Navigator. TearDown undoes this with the navigator destroyed first, then
 * cancels pending notifications, restores the real clocks and shuts the cloud app down. The
 * helpers read and write documents synchronously and click widgets by text or name.
 */
#include "module_fixture.h"

#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/TimeModule/Reminders/reminder_service.h"
#include "app/TimeModule/clock.h"
#include "app/TimeModule/floating_timer_button.h"
#include "app/TimeModule/module_ui.h"
#include "app/TimeModule/timer_service.h"
#include "platform/cloud/app.h"
#include "platform/cloud/firestore.h"
#include "platform/notifications/local_notifications.h"
#include "ui/registry.h"

namespace zv::app::time::test {

Dashboard::Dashboard()
{
    auto* l = new QVBoxLayout(this);
    // An empty placeholder widget fills the page body.
    l->addWidget(new QWidget(this));
    // The floating timer button is attached to this page, so tests can see it from the home
    // screen.
    bubble = createFloatingTimerButton(this);
}

QDateTime ModuleTest::karachi(int y, int m, int d, int h, int min, int s)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), reminderZone());
}

void ModuleTest::SetUp()
{
    ZTest::SetUp();
    storeUp();
    ASSERT_TRUE(cloud::isInitialized());
    TimerService::instance().resetForTests();
    // A one-hour interval means no real tick happens during a test.
    TimerService::instance().setTickInterval(3600 * 1000); // the tests deliver the ticks
    ReminderService::instance().resetForTests();
    setUse24HourTime(false);
    _now = karachi(2026, 3, 9, 10, 0); // a Monday
    // Both the module's clock and the notification clock read _now, so a test moves time for both
    // by changing that one value.
    setClock([this] { return _now; });
    LocalNotifications::instance().setClock([this] { return _now; });
    uid = QCoro::waitFor(cloud::Auth::instance().createUserWithEmailAndPassword(QStringLiteral("candidate@example.com"),
                                                                                  QStringLiteral("secret123")))
              .uid;
    nav = std::make_unique<ui::Navigator>();
    nav->resize(420, 860);
    nav->show();
    // The navigator owns the pushed Dashboard and destroys it in TearDown.
    home = new Dashboard;
    nav->push(home);
}

void ModuleTest::TearDown()
{
    // The screens are destroyed before the singletons are reset, so none of them sees a reset
    // service.
    nav.reset();
    zv::test::pump(0);
    ReminderService::instance().resetForTests();
    // Nothing may fall due when the real clock comes back.
    QCoro::waitFor(LocalNotifications::instance().cancelAll());
    TimerService::instance().resetForTests();
    // 1000 ms restores the normal once-a-second tick.
    TimerService::instance().setTickInterval(1000);
    setClock({});
    LocalNotifications::instance().setClock({});
    setUse24HourTime(std::nullopt);
    cloud::shutdownApp();
    ZTest::TearDown();
}

QVariantMap ModuleTest::readDoc(const QString& path)
{
    return QCoro::waitFor(cloud::Firestore::instance().doc(path).get()).data();
}

bool ModuleTest::docExists(const QString& path)
{
    return QCoro::waitFor(cloud::Firestore::instance().doc(path).get()).exists();
}

void ModuleTest::writeDoc(const QString& path, const QVariantMap& data)
{
    QCoro::waitFor(cloud::Firestore::instance().doc(path).set(data));
}

bool ModuleTest::clickText(const QString& text)
{
    // Visible text is tried first, then the widget's name.
    QWidget* w = zv::test::findByText(nav.get(), text);
    if (!w)
        w = zv::test::findByName(nav.get(), text);
    if (!w)
        return false;
    zv::test::click(w);
    return true;
}

bool ModuleTest::clickName(const QString& name)
{
    QWidget* w = zv::test::findByName(nav.get(), name);
    if (!w)
        return false;
    zv::test::click(w);
    return true;
}

void ModuleTest::pickInSheet(const QTime& t)
{
    QTimeEdit* edit = nullptr;
    ASSERT_TRUE(zv::test::waitFor([&] {
        // The last visible QTimeEdit found wins. The wait covers the sheet opening.
        for (QTimeEdit* e : nav->findChildren<QTimeEdit*>())
            if (e->isVisible()) edit = e;
        return edit != nullptr;
    }));
    edit->setTime(t);
    // The picked time is confirmed with the sheet's OK button.
    ASSERT_TRUE(clickText(QStringLiteral("OK")));
}

void ModuleTest::storeDown() { cloud::shutdownApp(); }

void ModuleTest::storeUp()
{
    QCoro::waitFor(cloud::initializeApp());
    // Auth state is awaited so that SetUp can create its user against a settled sign-in state.
    ASSERT_TRUE(zv::test::waitFor([] { return cloud::Auth::instance().stateKnown(); }));
}

} // namespace zv::app::time::test
