/*
 * Paints one line of text filled with a linear gradient or a solid color, and can make it act as a
 * button. textRect measures the text with the current font and letter spacing and aligns it within
 * the widget; painting, hit tests and clicks all use it, so only presses and releases on the text
 * area count. Setters that change the size call updateGeometry before update.
 */
#include "ui/gradient_text.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include "ui/theme.h"

namespace zv::ui {

QLinearGradient linearGradientFor(const QRectF& r, GradientDirection d, const QColor& from, const QColor& to)
{
    QLinearGradient g;
    // The direction sets only the gradient's end points; the two colors sit at 0 and 1.
    switch (d) {
    case GradientDirection::TopLeftToBottomRight: g = QLinearGradient(r.topLeft(), r.bottomRight()); break;
    case GradientDirection::LeftToRight: g = QLinearGradient(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())); break;
    case GradientDirection::BottomToTop: g = QLinearGradient(QPointF(r.center().x(), r.bottom()), QPointF(r.center().x(), r.top())); break;
    }
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

GradientText::GradientText(const QString& text, QWidget* parent)
    : QWidget(parent), _text(text), _font(theme::poppins(18, QFont::Bold)),
      _from(theme::titleGradientStart), _to(theme::titleGradientEnd)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void GradientText::setText(const QString& text)
{
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void GradientText::setTextFont(const QFont& font) { _font = font; updateGeometry(); update(); }
// setColors switches back to the gradient, while setSolidColor stores one color at both ends and
// fills with it.
void GradientText::setColors(const QColor& from, const QColor& to) { _from = from; _to = to; _solid = false; update(); }
void GradientText::setSolidColor(const QColor& c) { _from = _to = c; _solid = true; update(); }
void GradientText::setDirection(GradientDirection d) { _direction = d; update(); }
void GradientText::setLetterSpacing(qreal px) { _spacing = px; updateGeometry(); update(); }
void GradientText::setAlignment(Qt::Alignment a) { _align = a; update(); }

void GradientText::setClickable(bool on)
{
    _clickable = on;
    setMouseTracking(on);
    if (!on)
        unsetCursor();
    // Tab focus is given only while clickable, so the keyboard reaches only a title that acts.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

QFont GradientText::_effectiveFont() const
{
    QFont f = _font;
    // A spacing of zero keeps the font's own letter spacing.
    if (_spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, _spacing);
    return f;
}

QRect GradientText::textRect() const
{
    const QFontMetrics fm(_effectiveFont());
    const QSize s(fm.horizontalAdvance(_text), fm.height());
    return QStyle::alignedRect(layoutDirection(), _align, s, rect());
}

QSize GradientText::sizeHint() const
{
    const QFontMetrics fm(_effectiveFont());
    // The hint adds 2 pixels each way, and the minimum equals it, so layouts never squeeze the
    // text.
    return {fm.horizontalAdvance(_text) + 2, fm.height() + 2};
}

QSize GradientText::minimumSizeHint() const { return sizeHint(); }

void GradientText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect tr = textRect();
    const QFont f = _effectiveFont();
    const QFontMetrics fm(f);
    QPainterPath path;
    // The baseline sits at the top plus the ascent, so the glyphs start at the top of the text
    // rectangle.
    path.addText(QPointF(tr.left(), tr.top() + fm.ascent()), f, _text);
    if (_solid)
        p.fillPath(path, _from);
    else
        p.fillPath(path, linearGradientFor(tr, _direction, _from, _to));
}

void GradientText::mousePressEvent(QMouseEvent* e)
{
    if (_clickable && e->button() == Qt::LeftButton && textRect().contains(e->position().toPoint())) {
        _pressed = true;
        e->accept();
        return;
    }
    // Presses off the text, or on a title that is not clickable, are ignored and pass to the
    // parent.
    e->ignore();
}

void GradientText::mouseReleaseEvent(QMouseEvent* e)
{
    const bool was = _pressed;
    _pressed = false;
    // A click needs both press and release inside the text; every release clears the pressed
    // state.
    if (was && _clickable && textRect().contains(e->position().toPoint())) {
        e->accept();
        Q_EMIT clicked();
        return;
    }
    e->ignore();
}

void GradientText::mouseMoveEvent(QMouseEvent* e)
{
    if (_clickable)
        setCursor(textRect().contains(e->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Moves are ignored so the parent still receives them.
    e->ignore();
}

} // namespace zv::ui

namespace zv::ui {

void GradientText::keyPressEvent(QKeyEvent* e)
{
    // A focused clickable title acts on Enter and Space, like a button.
    if (_clickable && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        e->accept();
        Q_EMIT clicked();
        return;
    }
    // Other keys keep QWidget's default handling.
    QWidget::keyPressEvent(e);
}

} // namespace zv::ui
