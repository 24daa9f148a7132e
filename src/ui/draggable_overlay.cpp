/*
 * Filters mouse events on a target widget to drag it within its parent, and pulls it back inside
 * on resize, show and parent changes of the target or its parent. A left press records the global
 * pointer and the target position, a move past the threshold starts the drag, and the release ends
 * it with dropped. The filter is a child of the target, and QPointer turns a destroyed target into
 * null.
 */
#include "ui/draggable_overlay.h"

#include <QEvent>
#include <QMouseEvent>

namespace zv::ui {

DraggableOverlay::DraggableOverlay(QWidget* target) : QObject(target), _target(target)
{
    target->installEventFilter(this);
    if (target->parentWidget())
        target->parentWidget()->installEventFilter(this);
}

QPoint DraggableOverlay::clampInto(QPoint pos, QSize size, QRect bounds)
{
    // QRect's right and bottom are inclusive, hence the +1: a parent 300 wide and a widget 100
    // wide give maxX 200.
    const int maxX = bounds.right() + 1 - size.width();
    const int maxY = bounds.bottom() + 1 - size.height();
    // A widget larger than its parent sticks to the top-left corner.
    return {qMax(bounds.left(), qMin(pos.x(), maxX)), qMax(bounds.top(), qMin(pos.y(), maxY))};
}

QPoint DraggableOverlay::position() const { return _target ? _target->pos() : QPoint(); }

void DraggableOverlay::moveTo(QPoint pos)
{
    if (!_target || !_target->parentWidget()) return;
    const QPoint p = clampInto(pos, _target->size(), _target->parentWidget()->rect());
    if (p != _target->pos()) {
        _target->move(p);
        Q_EMIT moved(p);
    }
}

void DraggableOverlay::_keepInside()
{
    if (_target) moveTo(_target->pos());
}

bool DraggableOverlay::eventFilter(QObject* o, QEvent* e)
{
    if (!_target) return false;
    // Of the parent's events only resize and show matter, and none is consumed.
    if (o != _target) {
        if (o == _target->parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
            _keepInside();
        return false;
    }
    switch (e->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        _keepInside();
        break;
    case QEvent::ParentChange:
        if (_target->parentWidget()) {
            // A new parent gets the filter too, so its resizes keep the target inside.
            _target->parentWidget()->installEventFilter(this);
            _keepInside();
        }
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) break;
        _pressed = true;
        _dragging = false;
        _pressGlobal = me->globalPosition();
        _grab = _target->pos();
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (!_pressed || !(me->buttons() & Qt::LeftButton)) break;
        // Moves under the threshold in Manhattan length leave the press a click: an offset of
        // (2,1) is 3, below the default 4.
        if (!_dragging && (me->globalPosition() - _pressGlobal).manhattanLength() < _threshold) break;
        _dragging = true;
        // The grabbed point stays under the pointer.
        moveTo(_grab + (me->globalPosition() - _pressGlobal).toPoint());
        // Moves during a drag are consumed, so the target never sees them.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton || !_pressed) break;
        _pressed = false;
        if (_dragging) {
            _dragging = false;
            Q_EMIT dropped(_target->pos());
            return true; // a drag is no click
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace zv::ui
