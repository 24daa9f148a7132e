/*
 * Renders Material icon glyphs from the icon font into transparent pixmaps, and builds icons, flat
 * tool buttons and labels from them. An icon holds a 1x and a 2x pixmap. An IconLabel draws one
 * pixmap at its own device pixel ratio and draws it again whenever its name, colour or size
 * changes.
 */
#include "ui/icons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>

#include "ui/theme.h"

namespace zv::ui {

QPixmap materialPixmap(const QString& name, const QColor& color, int px, qreal dpr)
{
    // Sizes below one become one, so the pixmap is never empty.
    px = qMax(1, px);
    // The physical size is px times dpr: 24 at ratio 2.0 gives 48 by 48 pixels that paint as 24
    // logical pixels.
    QPixmap pm(QSize(px, px) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The font's ligatures turn the name into one glyph.
    p.setFont(theme::iconFont(px));
    p.setPen(color);
    p.drawText(QRect(0, 0, px, px), Qt::AlignCenter | Qt::TextSingleLine, name);
    return pm;
}

QIcon materialIcon(const QString& name, const QColor& color, int px)
{
    QIcon icon;
    icon.addPixmap(materialPixmap(name, color, px, 1.0));
    icon.addPixmap(materialPixmap(name, color, px, 2.0));
    return icon;
}

QToolButton* iconButton(const QString& name, const QColor& color, int px, const QString& accessibleName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setIcon(materialIcon(name, color, px));
    b->setIconSize(QSize(px, px));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setAccessibleName(accessibleName);
    b->setToolTip(accessibleName);
    return b;
}

IconLabel::IconLabel(const QString& name, const QColor& color, int px, QWidget* parent)
    : QLabel(parent), _name(name), _color(color), _px(px)
{
    setAlignment(Qt::AlignCenter);
    setAccessibleName(name);
    _refresh();
}

void IconLabel::setIcon(const QString& name)
{
    // The accessible name follows the icon only while it still equals the old icon's name; a name
    // set by hand stays.
    if (accessibleName() == _name)
        setAccessibleName(name);
    _name = name;
    _refresh();
}

void IconLabel::setColor(const QColor& color)
{
    _color = color;
    _refresh();
}

void IconLabel::setIconSize(int px)
{
    _px = px;
    _refresh();
}

void IconLabel::_refresh()
{
    setPixmap(materialPixmap(_name, _color, _px, devicePixelRatioF()));
    // The label is fixed to the icon's logical size.
    setFixedSize(_px, _px);
}

} // namespace zv::ui
