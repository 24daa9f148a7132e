/*
 * Draws and drives a draggable round bubble that shows the shared TimerService's elapsed time. The
 * constructor registers a listener so that each change in the service runs _update, and the
 * destructor removes that listener. _update shows the bubble only while the timer runs or has
 * elapsed seconds. A filter on the parent re-clamps the bubble on resizes and new children and
 * keeps it on top. Press, move and release together tell a drag from a tap: a drag stores the new
 * position, and a tap pushes a new timer screen through the navigator.
 */
#include "app/TimeModule/floating_timer_button.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include "app/TimeModule/timer_service.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::time {

// A 100-unit disc with room for its glow around it.
static constexpr int kDisc = 100;
static constexpr int kGlow = 8;
// 100 + 2 × 8 = 116 units square, so the glow ring is 8 units wide on each side.
static constexpr int kSize = kDisc + 2 * kGlow;

FloatingTimerButton::FloatingTimerButton(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSize, kSize);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The filter on the parent is what lets eventFilter re-clamp and re-raise the bubble when the
    // dashboard changes.
    if (parent)
        parent->installEventFilter(this);
    // The listener is keyed by this widget, so the destructor must remove it before the widget
    // goes away.
    TimerService::instance().addListener(this, [this] { _update(); });
    // _place clamps only where the widget is moved, and _position itself is left as stored. If the
    // dashboard grows again, the bubble returns to its stored offset.
    _place(_position);
    _update();
}

FloatingTimerButton::~FloatingTimerButton()
{
    TimerService::instance().removeListener(this);
}

QString FloatingTimerButton::formatTime(int s)
{
    // Negative values show 00:00. Minutes are not folded into hours, so 4503 seconds shows 75:03.
    if (s < 0) s = 0;
    return QString::number(s / 60).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(s % 60).rightJustified(2, QLatin1Char('0'));
}

void FloatingTimerButton::_update()
{
    const TimerService& t = TimerService::instance();
    // A paused session still counts as open while it has elapsed seconds, so the bubble stays up
    // until the time is reset to zero.
    const bool open = t.isRunning() || t.elapsedSeconds() > 0;
    setAccessibleName(formatTime(t.elapsedSeconds()));
    if (open) {
        // During a drag the pointer owns the placement; re-placing at _position here would snap
        // the bubble back in the middle of the drag.
        if (!_dragging)
            _place(_position);
        setVisible(true);
        raise();
    } else {
        setVisible(false);
    }
    update();
}

void FloatingTimerButton::_place(QPoint p)
{
    // The bubble stays whole inside the dashboard.
    if (QWidget* pw = parentWidget()) {
        // qMax(0, …) keeps the bound range valid when the parent is smaller than the bubble; the
        // bubble is then pinned at 0.
        const int maxX = qMax(0, pw->width() - width());
        const int maxY = qMax(0, pw->height() - height());
        p = QPoint(qBound(0, p.x(), maxX), qBound(0, p.y(), maxY));
    }
    move(p);
}

bool FloatingTimerButton::eventFilter(QObject* o, QEvent* e)
{
    // A newly added child may stack above the bubble, so the bubble is raised again only if it is
    // showing.
    if (o == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::ChildAdded)) {
        _place(_position);
        if (isVisible())
            raise();
    }
    return QWidget::eventFilter(o, e);
}

void FloatingTimerButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    const QPointF c = r.center();
    // Up to 84% of the radius (about 48.7 of 58 units) the glow colour is solid, and from there it
    // fades to clear at the edge. The disc drawn next, with radius 50, covers the solid part.
    QRadialGradient glow(c, kSize / 2.0);
    glow.setColorAt(0.84, QColor(0x1E, 0x40, 0xFF, 110));
    glow.setColorAt(1.0, QColor(0x1E, 0x40, 0xFF, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(r);
    // The disc is inset by the glow width, which leaves it 100 units across.
    const QRectF disc = r.adjusted(kGlow, kGlow, -kGlow, -kGlow);
    p.setBrush(QColor(0xFF0A1F4D));
    p.drawEllipse(disc);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.drawEllipse(disc.adjusted(3, 3, -3, -3));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF7DB4FF));
    // A small dot is drawn on the centre line, 12 units below the disc's top.
    p.drawEllipse(QPointF(c.x(), disc.top() + 12), 3.5, 3.5);

    const QString text = formatTime(TimerService::instance().elapsedSeconds());
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    // The text area is the disc less 10 units on each side, which makes it 80 units wide.
    const QRectF textRect = disc.adjusted(10, 0, -10, 0);
    // One line; a text too wide fades out at the edge.
    const QFontMetricsF fm(f);
    QLinearGradient fade(textRect.topLeft(), textRect.topRight());
    fade.setColorAt(0, Qt::white);
    // Only text wider than the area gets a fade, starting at 85% of the width. Such text is also
    // left-aligned and clipped, so its start stays readable; text that fits is drawn solid white
    // and centred.
    fade.setColorAt(fm.horizontalAdvance(text) > textRect.width() ? 0.85 : 1.0, Qt::white);
    fade.setColorAt(1, fm.horizontalAdvance(text) > textRect.width() ? QColor(255, 255, 255, 0) : QColor(Qt::white));
    p.setPen(QPen(QBrush(fade), 1));
    p.setClipRect(textRect);
    const Qt::Alignment align = fm.horizontalAdvance(text) > textRect.width() ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
    p.drawText(textRect, int(align) | Qt::TextSingleLine, text);
}

void FloatingTimerButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    _pressed = true;
    _dragging = false;
    _grab = e->position().toPoint();
    _pressGlobal = e->globalPosition().toPoint();
    e->accept();
}

void FloatingTimerButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!_pressed)
        return;
    // The pointer must move 6 Manhattan pixels before a drag starts; smaller jitter still counts
    // as a tap.
    if (!_dragging && (e->globalPosition().toPoint() - _pressGlobal).manhattanLength() < 6)
        return;
    _dragging = true;
    // The grabbed point stays under the pointer.
    const QPoint inParent = parentWidget() ? parentWidget()->mapFromGlobal(e->globalPosition().toPoint())
                                           : e->globalPosition().toPoint();
    // Subtracting the press offset inside the bubble keeps the grabbed point under the pointer.
    _place(inParent - _grab);
    e->accept();
}

void FloatingTimerButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (!_pressed)
        return;
    _pressed = false;
    if (_dragging) {
        _dragging = false;
        // pos() has already been clamped by _place, so the stored position always lies inside the
        // parent.
        _position = pos();
        return;
    }
    // A release outside the bubble cancels the tap.
    if (!rect().contains(e->position().toPoint()))
        return;
    // Nothing opens unless both a navigator is found and the registry creates the screen.
    if (ui::Navigator* nav = ui::Navigator::of(this))
        if (ui::Screen* s = ui::registry::create(QStringLiteral("TimerScreen")))
            nav->push(s);
}

QWidget* createFloatingTimerButton(QWidget* parent) { return new FloatingTimerButton(parent); }

} // namespace zv::app::time
