/*
 * Builds a card widget that stacks a picture, title, subtitle and "see more" in a white, rounded,
 * shadowed box. The owner calls applyWidth with the window width whenever that width changes, and
 * applyWidth sizes the picture and the fonts; setImageSize beforehand picks a fixed picture side,
 * and none means 15% of the width. A left click inside the card, or Return or Space while it has
 * focus, runs the tap callback.
 */
#include "app/Shell/custom_card.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/Shell/shell_style.h"

namespace zv::app::shell {

CustomCard::CustomCard(QString title, QString subtitle, QString image, std::optional<double> imageSize,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _title(std::move(title)), _imageSize(imageSize), _onTap(std::move(onTap)), _image(std::move(image))
{
    setObjectName(QStringLiteral("customCard"));
    // A plain QWidget subclass paints its stylesheet background only with WA_StyledBackground set;
    // without it the white rounded box would not appear.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#customCard { background: white; border-radius: 15px; }"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(_title);
    ui::theme::setSoftShadow(this, 10, 2, QColor(0, 0, 0, 40));
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(15, 15, 15, 15);
    col->setSpacing(0);
    _picture = new QLabel(this);
    _picture->setAlignment(Qt::AlignCenter);
    col->addWidget(_picture, 0, Qt::AlignHCenter);
    col->addSpacing(10);
    _titleLabel = makeLabel(_title, 14, QFont::Bold, QColor(0, 0, 0, 222), this, Qt::AlignCenter);
    col->addWidget(_titleLabel);
    col->addSpacing(4);
    _subtitleLabel = makeLabel(subtitle, 12, QFont::Normal, QColor(0, 0, 0, 138), this, Qt::AlignCenter);
    col->addWidget(_subtitleLabel);
    col->addSpacing(5);
    _more = makeLabel(QStringLiteral("see more"), 12, QFont::Bold, QColor(kAccentBlue), this, Qt::AlignCenter);
    col->addWidget(_more);
    // The labels are part of the one tap target.
    for (QLabel* l : {_picture, _titleLabel, _subtitleLabel, _more}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// This is the picture label's width, which applyWidth fixes to the square side.
int CustomCard::imageSide() const { return _picture->width(); }

void CustomCard::applyWidth(int w)
{
    const bool wide = w > kWideThreshold;
    // An explicit size wins; otherwise the side is 15% of w, truncated and at least 1. For w = 400
    // the side is 60 px.
    const int side = qMax(1, int(_imageSize ? *_imageSize : 0.15 * w));
    _picture->setFixedSize(side, side);
    // The image is read from Qt resources under ":/" and scaled into the square, keeping its
    // aspect ratio. A missing resource leaves the picture empty.
    _picture->setPixmap(QPixmap(QStringLiteral(":/") + _image).scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Wide windows use 1% of the width for both fonts; narrow ones use 4.5% and 3.5%. At w = 400
    // (narrow) the title is 18 px and the subtitle and "see more" are 14 px.
    const int titlePx = qMax(1, int(wide ? 0.01 * w : 0.045 * w));
    const int subPx = qMax(1, int(wide ? 0.01 * w : 0.035 * w));
    auto setPx = [](QLabel* l, int px) {
        QFont f = l->font();
        f.setPixelSize(px);
        l->setFont(f);
    };
    setPx(_titleLabel, titlePx);
    setPx(_subtitleLabel, subPx);
    setPx(_more, subPx);
    // The card is never wider than 90% of the window width.
    setMaximumWidth(int(0.9 * w));
}

void CustomCard::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap) _onTap();
}

void CustomCard::keyPressEvent(QKeyEvent* e)
{
    // Other keys go to the base class, so focus movement keeps working.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Space) && _onTap) _onTap();
    else QWidget::keyPressEvent(e);
}

} // namespace zv::app::shell
