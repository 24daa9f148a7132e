#pragma once
#include <QCoroTask>
#include <QPointer>

#include "ui/navigator.h"
#include "ui/screen.h"

namespace zv::app::shell {

// The first route: shows a progress indicator until the sign-in state is
// known, then the welcome screen (signed out), a loading view (signed in,
// profile not yet fetched) or the dashboard, in place. Follows the sign-in
// state for as long as it is on the stack.
class AuthWrapper : public ui::Screen {
    Q_OBJECT
public:
    AuthWrapper();
    ~AuthWrapper() override;
    // The view shown now (a screen or a plain page).
    QWidget* view() const { return _view; }
    bool ready() const { return _ready; }

protected:
    void onClosed() override;

private:
    QCoro::Task<void> _prefetchUserData();
    void _rebuild();
    void _setView(QWidget* w, const char* kind);

    bool _ready = false;
    QPointer<QWidget> _view;
    QByteArray _kind;
};

// The program's window: the navigator titled "Zorvane" with the routes
// "/home" and "/welcome" and AuthWrapper as the first screen.
class ZorvaneApp : public ui::Navigator {
    Q_OBJECT
public:
    explicit ZorvaneApp(QWidget* parent = nullptr);
};

} // namespace zv::app::shell
