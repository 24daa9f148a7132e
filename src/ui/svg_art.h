#pragma once
#include <QWidget>

class QSvgRenderer;

namespace zv::ui {

// An SVG picture drawn into its widget: scaled to fit (keeping its aspect)
// times the scale, rotated by degrees around its centre, then moved by the
// offset. Used for decoration; it takes no input.
class SvgArt : public QWidget {
    Q_OBJECT
public:
    explicit SvgArt(const QString& path, QWidget* parent = nullptr);

    void setRotation(qreal degrees);
    void setScale(qreal s);
    void setOffset(QPointF offset);
    void setOpacity(qreal o);
    // Where the picture sits inside the widget before the offset.
    void setAlignment(Qt::Alignment a);
    bool isValid() const;

    // The picture's rectangle before rotation, in widget coordinates.
    QRectF artRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QSvgRenderer* _renderer;
    qreal _rotation = 0;
    qreal _scale = 1;
    QPointF _offset;
    qreal _opacity = 1;
    Qt::Alignment _align = Qt::AlignCenter;
};

} // namespace zv::ui
