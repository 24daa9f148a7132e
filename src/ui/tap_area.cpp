/*
 * Makes a plain widget act as one tappable control. The constructor gives it a pointing cursor and
 * strong focus, so it can be reached by Tab as well as by click. Both event handlers call the
 * stored callback only when one was given.
 */
#include "ui/tap_area.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zv::ui {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void TapArea::mouseReleaseEvent(QMouseEvent* e)
{
    // Because the release position is checked against rect(), a press that is dragged off the area
    // before release does nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap) _onTap();
}

void TapArea::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Space) && _onTap) _onTap();
    else QWidget::keyPressEvent(e);
}

} // namespace zv::ui
