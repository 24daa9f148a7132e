/*
 * Draws the module's bottom bar as a horizontal gradient with rounded top corners and one tool
 * button per entry of kItems, the one at currentIndex checked and fully white. Tapping any other
 * item asks ui::registry for the screen named in that entry and has the Navigator found from this
 * widget replace the shown screen with it. Tapping the current item changes nothing. labels()
 * returns the item labels in the same order as the buttons.
 */
#include "app/TimeModule/NavBar/bottom_nav_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "app/TimeModule/module_ui.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::time {

namespace {
struct Item {
    const char* label;
    const char* icon;
    const char* screen;
};
// The position in this table is the index screens pass as currentIndex, for example 1 for the
// planner and 2 for reminders.
const Item kItems[] = {
    {"Timer", "access_time", "TimerScreen"},
    {"Planner", "calendar_today", "PlannerScreen"},
    {"Reminders", "notifications", "RemindersScreen"},
    {"Analytics", "bar_chart", "AnalyticsScreen"},
};
} // namespace

QStringList BottomNavBar::labels()
{
    QStringList out;
    for (const Item& i : kItems) out << QString::fromUtf8(i.label);
    return out;
}

BottomNavBar::BottomNavBar(int currentIndex, QWidget* parent) : QWidget(parent), _current(currentIndex)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(72);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(0);
    // The bound of 4 matches the number of entries in kItems.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        const QString label = QString::fromUtf8(kItems[i].label);
        const bool selected = i == currentIndex;
        // Alpha 178 of 255 draws unselected icons at about 70% opacity, matching the rgba used in
        // their stylesheet below.
        const QColor ink = selected ? QColor(Qt::white) : QColor(255, 255, 255, 178);
        b->setText(label);
        b->setAccessibleName(label);
        b->setIcon(ui::materialIcon(QString::fromUtf8(kItems[i].icon), ink, 24));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        // With an ignored horizontal size hint and stretch 1 in the row, each button gets the same
        // share of the width whatever its text length.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding); // equal widths
        b->setCheckable(true);
        b->setChecked(selected);
        b->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 12px; border: none; background: transparent; }")
                             .arg(selected ? QStringLiteral("#FFFFFF") : QStringLiteral("rgba(255,255,255,178)")));
        connect(b, &QToolButton::clicked, this, [this, i, b] {
            // A click toggles a checkable button, so its check state is reset to whether it is the
            // current item; _current is never changed here, so the checks stay as built.
            b->setChecked(i == _current);
            _onItemTapped(i);
        });
        row->addWidget(b, 1);
    }
}

void BottomNavBar::_onItemTapped(int index)
{
    if (index == _current)
        return;
    // Indices outside 0 to 3 fall back to the first entry.
    const char* name = (index >= 0 && index < 4) ? kItems[index].screen : kItems[0].screen;
    ui::Navigator* nav = ui::Navigator::of(this);
    if (!nav)
        return;
    // replace rather than push, so moving between items does not stack screens; a null result from
    // the registry leaves the current screen shown.
    if (ui::Screen* target = ui::registry::create(QString::fromUtf8(name)))
        nav->replace(target);
}

void BottomNavBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, QColor(kDarkBlue));
    g.setColorAt(1, QColor(kBlue));
    QPainterPath path;
    const QRectF r = rect();
    // Corner radius in pixels; only the two top corners are rounded and the bottom edge stays
    // square.
    const qreal rad = 24;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + rad);
    // Starting at 180 degrees and sweeping -90 draws the top-left quarter circle from the left
    // edge up to the top edge.
    path.arcTo(QRectF(r.left(), r.top(), 2 * rad, 2 * rad), 180, -90);
    path.lineTo(r.right() - rad, r.top());
    path.arcTo(QRectF(r.right() - 2 * rad, r.top(), 2 * rad, 2 * rad), 90, -90);
    path.lineTo(r.right(), r.bottom());
    path.closeSubpath();
    p.fillPath(path, g);
}

} // namespace zv::app::time
