#pragma once
#include <QPointer>
#include <QWidget>

namespace zv::ui {

// Makes a child widget draggable by mouse over its parent. The widget stays
// where it is released and is always kept inside the parent's rectangle,
// also when the parent shrinks. A press without a move stays a click for
// the widget itself.
class DraggableOverlay : public QObject {
    Q_OBJECT
public:
    // target must have a parent; the overlay is owned by target.
    explicit DraggableOverlay(QWidget* target);

    QWidget* target() const { return _target; }
    // Moves the target to pos, kept inside the parent.
    void moveTo(QPoint pos);
    QPoint position() const;
    bool isDragging() const { return _dragging; }
    // Pixels a press must move before it becomes a drag.
    void setDragThreshold(int px) { _threshold = px; }

    // pos clamped so that a widget of size fits inside bounds.
    static QPoint clampInto(QPoint pos, QSize size, QRect bounds);

Q_SIGNALS:
    void moved(QPoint pos);
    void dropped(QPoint pos);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void _keepInside();
    QPointer<QWidget> _target;
    QPoint _grab; // target position at the press
    QPointF _pressGlobal;
    bool _pressed = false;
    bool _dragging = false;
    int _threshold = 4;
};

} // namespace zv::ui
