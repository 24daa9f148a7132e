#pragma once
#include <QColor>
#include <QFont>
#include <QWidget>

class QLinearGradient;

namespace zv::ui {

enum class GradientDirection { TopLeftToBottomRight, LeftToRight, BottomToTop };

// The linear gradient from..to over rect in the given direction.
QLinearGradient linearGradientFor(const QRectF& rect, GradientDirection direction, const QColor& from, const QColor& to);

// A one-line text painted through a linear gradient. Only the text itself
// takes the tap: clicked() fires for presses on the painted text's bounds.
class GradientText : public QWidget {
    Q_OBJECT
public:
    explicit GradientText(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return _text; }
    void setTextFont(const QFont& font);
    QFont textFont() const { return _font; }
    void setColors(const QColor& from, const QColor& to);
    void setDirection(GradientDirection d);
    GradientDirection direction() const { return _direction; }
    void setLetterSpacing(qreal px);
    void setAlignment(Qt::Alignment a);
    // With clickable off the text takes no tap and shows no hand cursor.
    void setClickable(bool on);
    bool isClickable() const { return _clickable; }
    // A single solid colour instead of the gradient.
    void setSolidColor(const QColor& c);

    // Bounds of the painted text in widget coordinates.
    QRect textRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QFont _effectiveFont() const;
    QString _text;
    QFont _font;
    QColor _from, _to;
    bool _solid = false;
    GradientDirection _direction = GradientDirection::TopLeftToBottomRight;
    qreal _spacing = 0;
    Qt::Alignment _align = Qt::AlignLeft | Qt::AlignVCenter;
    bool _clickable = false;
    bool _pressed = false;
};

} // namespace zv::ui
