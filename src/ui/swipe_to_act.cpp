/*
 * Wraps a widget so that dragging it leftwards past a threshold runs an asynchronous confirm.
 * Mouse events reach the swipe logic from the wrapper itself and through an event filter on the
 * child and all its descendants. _press, _move and _release track the drag and move the child by
 * setting the offset. A release past the threshold starts _act. Otherwise _springBack animates the
 * offset property back to 0. _busy blocks new presses from the act until the animation ends.
 */
#include "ui/swipe_to_act.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include "ui/async.h"
#include "ui/hooks.h"
#include "ui/icons.h"

namespace zv::ui {

namespace {
constexpr int kStartDistance = 8;
}

SwipeToAct::SwipeToAct(QWidget* child, QWidget* parent) : QWidget(parent), _child(child)
{
    // The child is reparented into the wrapper and follows its size policy and size hints.
    _child->setParent(this);
    _child->move(0, 0);
    _child->show();
    _watch(_child);
    setSizePolicy(_child->sizePolicy());
    _spring = new QPropertyAnimation(this, "offset", this);
    connect(_spring, &QPropertyAnimation::finished, this, [this] {
        // An animation that ends at 0 means the row is back. Any other end is the slide-out, where
        // _busy stays set.
        if (_offset == 0) {
            _busy = false;
            Q_EMIT settled();
        } else {
            Q_EMIT dismissed();
        }
    });
}

void SwipeToAct::setBackground(const QColor& c) { _background = c; update(); }
void SwipeToAct::setIcon(const QString& name, const QColor& color, int px) { _icon = name; _iconColor = color; _iconPx = px; update(); }
void SwipeToAct::setIconMargin(int px) { _iconMargin = px; update(); }
void SwipeToAct::setThreshold(qreal f) { _threshold = qBound(0.05, f, 1.0); }
void SwipeToAct::setActionName(const QString& name) { setAccessibleDescription(name); }

void SwipeToAct::setOffset(int px)
{
    // The offset stays between -width and 0. With width 300, -400 becomes -300 and 20 becomes 0.
    px = qBound(-width(), px, 0);
    if (px == _offset) return;
    _offset = px;
    _child->setGeometry(_offset, 0, width(), height());
    update();
}

QSize SwipeToAct::sizeHint() const { return _child->sizeHint(); }
QSize SwipeToAct::minimumSizeHint() const { return _child->minimumSizeHint(); }
bool SwipeToAct::hasHeightForWidth() const { return _child->hasHeightForWidth(); }
int SwipeToAct::heightForWidth(int w) const { return _child->heightForWidth(w); }

void SwipeToAct::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    _child->setGeometry(_offset, 0, width(), height());
}

void SwipeToAct::paintEvent(QPaintEvent*)
{
    // Nothing is painted at rest, because the child covers the whole wrapper.
    if (_offset >= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), _background);
    const QPixmap icon = materialPixmap(_icon, _iconColor, _iconPx, devicePixelRatioF());
    p.drawPixmap(width() - _iconMargin - _iconPx, (height() - _iconPx) / 2, icon);
}

void SwipeToAct::_watch(QObject* o)
{
    // Filters are installed on widgets only, recursively, so a press anywhere inside the child is
    // seen.
    if (!o->isWidgetType()) return;
    o->installEventFilter(this);
    for (QObject* c : o->children())
        _watch(c);
}

void SwipeToAct::childEvent(QChildEvent* e)
{
    QWidget::childEvent(e);
}

bool SwipeToAct::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::ChildAdded:
        // Children added later are watched too.
        _watch(static_cast<QChildEvent*>(e)->child());
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) _press(me->globalPosition());
        break; // the child still sees its press
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // While a drag is under way, moves are consumed so the child does not see them.
        if (me->buttons() & Qt::LeftButton) return _move(me->globalPosition());
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton) return _release(me->globalPosition());
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void SwipeToAct::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) _press(e->globalPosition());
}

void SwipeToAct::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton) _move(e->globalPosition());
}

void SwipeToAct::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) _release(e->globalPosition());
}

bool SwipeToAct::_press(QPointF global)
{
    if (_busy) return false;
    _tracking = true;
    _dragging = false;
    _pressAt = global;
    return false;
}

bool SwipeToAct::_move(QPointF global)
{
    // While busy or not tracking, a move is swallowed only if a drag had already started.
    if (!_tracking || _busy) return _dragging;
    const QPointF d = global - _pressAt;
    if (!_dragging) {
        // A drag starts only after 8 px of mostly horizontal movement. For example, (-5, 1) waits,
        // (-10, 3) starts a drag at offset -10, and (10, 2) stops tracking for this press.
        if (qAbs(d.x()) < kStartDistance || qAbs(d.x()) < qAbs(d.y())) return false;
        if (d.x() > 0) {
            // Only right-to-left swipes act.
            _tracking = false;
            return false;
        }
        _dragging = true;
        _spring->stop();
    }
    setOffset(qMin(0, qRound(d.x())));
    return true;
}

bool SwipeToAct::_release(QPointF global)
{
    if (!_tracking) return false;
    _tracking = false;
    if (!_dragging) return false;
    _dragging = false;
    // The release point is applied first, so the threshold test sees the final offset.
    _move(global);
    // With width 300 and threshold 0.4, the offset must reach -120 or less.
    if (-_offset >= _threshold * width()) {
        _busy = true;
        fireAndForget(_act());
    } else {
        _springBack();
    }
    return true; // a swipe is no click
}

QCoro::Task<void> SwipeToAct::_act()
{
    QPointer<SwipeToAct> self(this);
    Q_EMIT swiped();
    bool answer = false;
    // Without a confirm callback the answer stays false, and the row springs back.
    if (_confirm) {
        try {
            Confirm confirm = _confirm; // may be replaced while it runs
            answer = co_await confirm();
        } catch (...) {
            reportUncaughtAsync(std::current_exception());
            answer = false;
        }
    }
    // The widget may be deleted while the confirm runs, or by a handler of confirmed, so it is
    // checked after each.
    if (!self) co_return;
    _lastAnswer = answer;
    Q_EMIT confirmed(answer);
    if (!self) co_return;
    if (answer && _dismissOnConfirm) {
        _spring->stop();
        _spring->setDuration(200);
        _spring->setEasingCurve(QEasingCurve::OutCubic);
        _spring->setStartValue(_offset);
        // The row slides out to -width over 200 ms, and the finished handler then emits dismissed.
        _spring->setEndValue(-width());
        _spring->start();
        co_return;
    }
    _springBack();
}

void SwipeToAct::_springBack()
{
    // _busy is set so presses are ignored until the finished handler clears it.
    _busy = true;
    _spring->stop();
    // An offset already at 0 settles at once, because an animation from 0 to 0 is not run.
    if (_offset == 0) {
        _busy = false;
        Q_EMIT settled();
        return;
    }
    _spring->setDuration(300);
    // OutBack overshoots past 0, but setOffset clamps it, so the row stops exactly in place.
    _spring->setEasingCurve(QEasingCurve::OutBack);
    _spring->setStartValue(_offset);
    _spring->setEndValue(0);
    _spring->start();
}

} // namespace zv::ui
