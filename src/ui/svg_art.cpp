/*
 * Draws an SVG file as decoration. artRect fits the SVG's view box into the widget, multiplies it
 * by the scale, aligns it, and then shifts it by the offset. paintEvent rotates the painter about
 * that rectangle's centre and renders the SVG into it. Every setter triggers a repaint.
 */
#include "ui/svg_art.h"

#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>

#include "ui/lottie_view.h"

namespace zv::ui {

SvgArt::SvgArt(const QString& path, QWidget* parent) : QWidget(parent), _renderer(new QSvgRenderer(assetPath(path), this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

void SvgArt::setRotation(qreal d) { _rotation = d; update(); }
// A scale of zero or below is replaced with 1.
void SvgArt::setScale(qreal s) { _scale = s > 0 ? s : 1; update(); }
void SvgArt::setOffset(QPointF o) { _offset = o; update(); }
void SvgArt::setOpacity(qreal o) { _opacity = qBound(0.0, o, 1.0); update(); }
void SvgArt::setAlignment(Qt::Alignment a) { _align = a; update(); }
bool SvgArt::isValid() const { return _renderer->isValid(); }

QSize SvgArt::sizeHint() const
{
    const QSize s = _renderer->defaultSize();
    return s.isValid() ? s : QSize(100, 100);
}

QRectF SvgArt::artRect() const
{
    QSizeF s = _renderer->viewBoxF().size();
    if (s.isEmpty()) s = QSizeF(sizeHint());
    // A 50×100 view box in a 200×200 widget fits to 100×200. At scale 0.5 that becomes 50×100, and
    // centred alignment puts it at (75, 50).
    s.scale(QSizeF(size()), Qt::KeepAspectRatio);
    s *= _scale;
    const QRect aligned = QStyle::alignedRect(layoutDirection(), _align, s.toSize(), rect());
    return QRectF(aligned).translated(_offset);
}

void SvgArt::paintEvent(QPaintEvent*)
{
    if (!_renderer->isValid()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(_opacity);
    const QRectF r = artRect();
    // The painter is moved to the centre, rotated, and moved back, so the picture turns about its
    // own centre.
    p.translate(r.center());
    p.rotate(_rotation);
    p.translate(-r.center());
    _renderer->render(&p, r);
}

} // namespace zv::ui
