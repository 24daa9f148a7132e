/*
 * Runs the root screen, which shows exactly one child view at a time, chosen from the sign-in
 * state and whether the profile prefetch has finished. _rebuild picks a progress page, the welcome
 * screen, a loading page or the dashboard. _setView installs the chosen view and ends and deletes
 * the previous one, while _kind records which view is shown, so repeated state signals do not
 * rebuild it. The constructor follows authStateChanged and starts _prefetchUserData, which waits
 * for the first known state, caches the user's data if someone is signed in, then sets _ready and
 * rebuilds. ZorvaneApp sets the window title, routes and US-English default locale, and pushes an
 * AuthWrapper first.
 */
#include "app/Shell/auth_wrapper.h"

#include <QCoroSignal>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/Services/user_data_service.h"
#include "app/Shell/brand_bar.h"
#include "app/Shell/shell_style.h"
#include "app/Shell/view_screen.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "ui/async.h"
#include "ui/registry.h"

namespace zv::app::shell {
namespace {
QWidget* progressPage()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    auto* bar = new QProgressBar(page);
    // A range of 0 to 0 makes QProgressBar an indeterminate busy indicator.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedWidth(120);
    bar->setAccessibleName(QStringLiteral("Loading"));
    col->addStretch();
    col->addWidget(bar, 0, Qt::AlignCenter);
    col->addStretch();
    return page;
}

QWidget* loadingPage()
{
    auto* page = new QWidget;
    auto* col = new QVBoxLayout(page);
    col->addStretch();
    auto* anim = makeAnimation(QStringLiteral("assets/loading.json"), page);
    anim->setFixedSize(200, 200);
    col->addWidget(anim, 0, Qt::AlignCenter);
    col->addSpacing(20);
    col->addWidget(makeLabel(QStringLiteral("Loading your profile..."), 16, QFont::Normal, Qt::black, page,
                             Qt::AlignCenter),
                   0, Qt::AlignCenter);
    col->addStretch();
    return page;
}
} // namespace

AuthWrapper::AuthWrapper()
{
    setStyleSheet(QStringLiteral("background: white;"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // Every sign-in state change reruns _rebuild until onClosed removes the connection.
    connect(&cloud::Auth::instance(), &cloud::Auth::authStateChanged, this, &AuthWrapper::_rebuild);
    // The prefetch runs detached; the immediate _rebuild shows whatever the current state allows
    // in the meantime.
    ui::fireAndForget(_prefetchUserData());
    _rebuild();
}

AuthWrapper::~AuthWrapper() = default;

void AuthWrapper::onClosed()
{
    // Once the route closes, it stops following sign-in changes and ends the shown view if it is a
    // ViewScreen.
    disconnect(&cloud::Auth::instance(), nullptr, this, nullptr);
    if (auto* v = qobject_cast<ViewScreen*>(_view.data())) v->endView();
}

QCoro::Task<void> AuthWrapper::_prefetchUserData()
{
    // The wrapper may be destroyed while a coroutine is suspended, so the guarded pointer is
    // checked after each await.
    QPointer<AuthWrapper> self(this);
    auto& auth = cloud::Auth::instance();
    // The restored session is known only once the first state has arrived.
    while (!auth.stateKnown()) {
        // Loops because the signal may arrive before the state is actually known.
        co_await qCoro(&auth, &cloud::Auth::authStateChanged);
        if (!self) co_return;
    }
    // With no signed-in user nothing is fetched, yet _ready is still set below, so a later sign-in
    // in this wrapper goes straight to the dashboard.
    if (auth.currentUser()) {
        zlog(QStringLiteral("📱 AuthWrapper: Fetching user data..."));
        co_await services::UserDataService::instance().fetchUserDataFromFirestore();
        zlog(QStringLiteral("✅ AuthWrapper: Data fetched and cached!"));
    }
    if (!self || !self->isMounted()) co_return;
    self->_ready = true;
    self->_rebuild();
}

void AuthWrapper::_setView(QWidget* w, const char* kind)
{
    // The new view is added and shown before the old one is hidden, so no blank frame appears
    // between them. The old view is deleted later rather than at once, since it may still be on
    // the call stack.
    QWidget* old = _view;
    _view = w;
    _kind = kind;
    layout()->addWidget(w);
    w->show();
    if (old) {
        if (auto* v = qobject_cast<ViewScreen*>(old)) v->endView();
        old->hide();
        old->deleteLater();
    }
}

void AuthWrapper::_rebuild()
{
    auto& auth = cloud::Auth::instance();
    // The checks run in a fixed order: state unknown, then signed out, then signed in and ready,
    // then signed in but still fetching.
    if (!auth.stateKnown()) {
        if (_kind != "progress") _setView(progressPage(), "progress");
        return;
    }
    if (!auth.currentUser()) {
        // If the registry returns null, the current view and _kind stay as they are, so the next
        // rebuild tries again.
        if (_kind != "welcome")
            if (auto* s = ui::registry::create(QStringLiteral("WelcomeScreen"))) _setView(s, "welcome");
        return;
    }
    if (_ready) {
        if (_kind != "home")
            if (auto* s = ui::registry::create(QStringLiteral("HomeScreen"))) _setView(s, "home");
        return;
    }
    if (_kind != "loading") _setView(loadingPage(), "loading");
}

ZorvaneApp::ZorvaneApp(QWidget* parent) : ui::Navigator(parent)
{
    setWindowTitle(QStringLiteral("Zorvane"));
    // The home builder is installed before any screen can tap its title. The default locale fixes
    // how dates such as the exam date are formatted.
    installHomeRoute();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    registerRoute(QStringLiteral("/home"), [] { return ui::registry::create(QStringLiteral("HomeScreen")); });
    registerRoute(QStringLiteral("/welcome"), [] { return ui::registry::create(QStringLiteral("WelcomeScreen")); });
    push(new AuthWrapper);
}

} // namespace zv::app::shell
