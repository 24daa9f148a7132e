/*
 * Builds the dashboard's side drawer: a header with the user's picture and name, then a column of
 * tappable rows that open named screens on the dashboard's navigator or sign the user out. Each
 * row is a DrawerRow, which runs its callback when a mouse release lands inside it and paints a
 * faint rounded highlight while hovered. Row callbacks hold only a guarded pointer to the
 * dashboard, so a tap after the dashboard is destroyed does nothing. Logout clears the cached
 * profile, then signs out, then replaces the current route with a new welcome screen. setUser may
 * be called again at any time to refresh the name and picture.
 */
#include "app/Shell/app_drawer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/Services/user_data_service.h"
#include "app/Shell/shell_style.h"
#include "platform/cloud/auth.h"
#include "ui/async.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::shell {
namespace {
class DrawerRow : public QWidget {
public:
    // WA_Hover makes the widget repaint when the pointer enters or leaves, which is what switches
    // the highlight in paintEvent on and off.
    DrawerRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A release outside the row cancels the tap, so pressing and dragging away does nothing;
        // any mouse button counts, and an empty callback is ignored.
        if (rect().contains(e->position().toPoint()) && _onTap) _onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        // When not hovered nothing is drawn, so the drawer's gradient shows through.
        if (!underMouse()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 30));
        p.drawRoundedRect(rect(), 12, 12);
    }

private:
    std::function<void()> _onTap;
};
} // namespace

// The name label starts empty and is filled by the setUser call at the end, once the layout
// exists.
AppDrawer::AppDrawer(const QString& userName, const QString& profilePicUrl, ui::Screen* dashboard, QWidget* parent)
    : QWidget(parent), _dashboard(dashboard)
{
    setAccessibleName(QStringLiteral("Drawer"));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(16, 40, 16, 16);
    col->setSpacing(6);
    auto* header = new QHBoxLayout;
    _avatar = new Avatar(30, this);
    header->addWidget(_avatar);
    header->addSpacing(10);
    _name = makeLabel(QString(), 20, QFont::Normal, Qt::white, this);
    _name->setWordWrap(false);
    _name->setMinimumWidth(10);
    // The Ignored horizontal policy lets the label shrink below its text width, so a long name
    // never widens the drawer; setUser elides it to fit instead.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(_name, 1);
    col->addLayout(header);
    col->addSpacing(20);

    // Callbacks capture a QPointer, not the raw dashboard. pushNamed does nothing if the dashboard
    // is gone, has no navigator, or the registry returns null for the name.
    QPointer<ui::Screen> dash(dashboard);
    auto pushNamed = [dash](const QString& name) {
        if (!dash) return;
        if (auto* n = ui::Navigator::of(dash))
            if (auto* s = ui::registry::create(name)) n->push(s);
    };
    col->addWidget(_buildDrawerItem(QStringLiteral("person"), QStringLiteral("View Profile"),
                                    [pushNamed] { pushNamed(QStringLiteral("ProfileScreen1")); }));
    col->addWidget(_buildDrawerItem(QStringLiteral("info"), QStringLiteral("About Us"),
                                    [pushNamed] { pushNamed(QStringLiteral("AboutUsScreen")); }));
    col->addWidget(_buildDrawerItem(QStringLiteral("access_time"), QStringLiteral("Time module"),
                                    [pushNamed] { pushNamed(QStringLiteral("TimerScreen")); }));
    col->addWidget(_buildDrawerItem(QStringLiteral("tv"), QStringLiteral("Zorvane Feed"),
                                    [pushNamed] { pushNamed(QStringLiteral("FeedPage")); }));
    // Logout runs detached; the dashboard is checked only at tap time.
    col->addWidget(_buildDrawerItem(QStringLiteral("logout"), QStringLiteral("Logout"), [dash] {
        if (dash) ui::fireAndForget(logout(dash));
    }));
    col->addSpacing(100);
    col->addStretch(1);
    setUser(userName, profilePicUrl);
}

void AppDrawer::setUser(const QString& userName, const QString& profilePicUrl)
{
    _name->setText(userName);
    _name->setAccessibleName(userName);
    // A name too long for the drawer ends in an ellipsis.
    const QFontMetrics fm(_name->font());
    // The room left is the drawer width less 32 for the side margins and fixed allowances of 60
    // and 10, never below 40. A 304-px drawer gives 304 - 32 - 60 - 10 = 202 px. Before the drawer
    // has its final geometry this can fall to the 40-px floor, which is why callers set the user
    // again after sizing it.
    const int avail = qMax(40, width() - 32 - 60 - 10);
    _name->setText(fm.elidedText(userName, Qt::ElideRight, avail));
    // The picture is reset only when its address changes, so repeated setUser calls do not reload
    // it.
    if (_avatar->url() != profilePicUrl) _avatar->setUrl(profilePicUrl);
}

QWidget* AppDrawer::_buildDrawerItem(const QString& icon, const QString& label, std::function<void()> onTap)
{
    auto* row = new DrawerRow(std::move(onTap), this);
    row->setAccessibleName(label);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(12, 10, 12, 10);
    auto* ic = new ui::IconLabel(icon, Qt::white, 20, row);
    // The icons get empty accessible names so assistive tools announce only the row's label.
    ic->setAccessibleName(QString());
    ic->setFixedWidth(24);
    h->addWidget(ic);
    h->addSpacing(16);
    h->addWidget(makeLabel(label, 16, QFont::Normal, Qt::white, row), 1);
    auto* arrow = new ui::IconLabel(QStringLiteral("arrow_forward_ios"), Qt::white, 16, row);
    arrow->setAccessibleName(QString());
    h->addWidget(arrow);
    // Every QLabel child lets mouse events pass through, so a release anywhere on the row reaches
    // DrawerRow.
    for (auto* c : row->findChildren<QLabel*>()) c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

void AppDrawer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The gradient runs from top to bottom, light brand colour to dark, across the whole drawer.
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor(kBrandLight));
    g.setColorAt(1, QColor(kBrandDark));
    p.fillRect(rect(), g);
}

QCoro::Task<void> AppDrawer::logout(ui::Screen* dashboard)
{
    // The navigator is looked up before any await, because the dashboard may be destroyed during
    // sign-out. The QPointer then guards the navigator itself.
    QPointer<ui::Navigator> nav(ui::Navigator::of(dashboard));
    // The cache is cleared before signing out, so no screen built after the sign-out can read the
    // previous user's name or picture.
    co_await services::UserDataService::instance().clearCache();
    co_await cloud::Auth::instance().signOut();
    // The dashboard may have been the first route's view and gone with the
    // sign-out; the route it was shown in is replaced all the same.
    if (nav)
        if (auto* s = ui::registry::create(QStringLiteral("WelcomeScreen"))) nav->replace(s);
}

} // namespace zv::app::shell
