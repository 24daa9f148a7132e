/*
 * Draws a modal card over its parent: a dimming layer covers the whole parent, and the card holds
 * an optional title, a scrollable body with text and content, and a row of buttons. Each button
 * calls press with its label. press acts once: it hides the overlay, emits finished and deletes it
 * later. fit stretches the overlay over the parent and sizes the card to its content, capped by
 * the window height; the constructor calls it once.
 */
#include "ui/dialog_overlay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/navigator.h"
#include "ui/theme.h"

namespace zv::ui {

DialogOverlay::DialogOverlay(QWidget* parent, const DialogSpec& spec)
    : QWidget(parent), _barrierDismissible(spec.barrierDismissible)
{
    // The parent shows through; paintEvent only lays a translucent black over it.
    setAttribute(Qt::WA_NoSystemBackground);
    // Strong focus lets keyPressEvent receive the keys and swallow them.
    setFocusPolicy(Qt::StrongFocus);
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("dialogCard"));
    _card->setAttribute(Qt::WA_StyledBackground, true);
    _card->setStyleSheet(QStringLiteral("#dialogCard { background: white; border-radius: 16px; }"));
    ui::theme::setSoftShadow(_card, 24, 4);

    auto* col = new QVBoxLayout(_card);
    col->setContentsMargins(24, 20, 24, 12);
    col->setSpacing(12);
    if (!spec.title.isEmpty()) {
        _title = new QLabel(spec.title, _card);
        _title->setWordWrap(true);
        _title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: #1c1b1f;"));
        _title->setAccessibleName(spec.title);
        col->addWidget(_title);
    }
    // Text and content scroll together, and only when the card would be taller
    // than the window.
    _body = new QWidget;
    _body->setObjectName(QStringLiteral("dialogBody"));
    _body->setStyleSheet(QStringLiteral("#dialogBody { background: white; }"));
    auto* bodyCol = new QVBoxLayout(_body);
    bodyCol->setContentsMargins(0, 0, 0, 0);
    bodyCol->setSpacing(12);
    if (!spec.text.isEmpty()) {
        auto* b = new QLabel(spec.text, _body);
        b->setWordWrap(true);
        b->setStyleSheet(QStringLiteral("font-size: 14px; color: #49454f;"));
        b->setAccessibleName(spec.text);
        bodyCol->addWidget(b);
    }
    if (spec.content) {
        // The content is reparented into the body, so it is deleted with the dialog.
        spec.content->setParent(_body);
        bodyCol->addWidget(spec.content);
    }
    _scroll = new QScrollArea(_card);
    _scroll->setObjectName(QStringLiteral("dialogScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("#dialogScroll { background: transparent; }"));
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setWidget(_body);
    // With neither text nor content the scroll area stays hidden, and fit adds neither its height
    // nor its spacing.
    _scroll->setVisible(!spec.text.isEmpty() || spec.content);
    col->addWidget(_scroll);
    _buttons = new QWidget(_card);
    auto* row = new QHBoxLayout(_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    for (const QString& label : spec.buttons) {
        auto* btn = new QPushButton(label, _card);
        btn->setAccessibleName(label);
        btn->setFlat(true);
        btn->setCursor(Qt::PointingHandCursor);
        btn->setStyleSheet(QStringLiteral("QPushButton { color: #0629B6; font-weight: 600; padding: 8px 12px; border: none; }"));
        connect(btn, &QPushButton::clicked, this, [this, label] { press(label); });
        row->addWidget(btn);
    }
    col->addWidget(_buttons);
    fit();
}

bool DialogOverlay::press(const QString& label)
{
    // A second click or barrier tap after the first is ignored and returns false; deleteLater
    // rather than delete because press runs inside a button's clicked signal.
    if (_done) return false;
    _done = true;
    hide();
    Q_EMIT finished(label);
    deleteLater();
    return true;
}

void DialogOverlay::fit()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    // The card width is the window less 48, clamped to 240..420: 600 gives 420, 300 gives 252 and
    // 200 gives 240.
    const int w = qMin(420, qMax(240, width() - 48));
    _card->setFixedWidth(w);
    // The card is as tall as its content, and at most the window less a margin.
    const QMargins m = _card->layout()->contentsMargins();
    const int spacing = _card->layout()->spacing();
    const int inner = w - m.left() - m.right();
    int fixedPart = m.top() + m.bottom() + _buttons->sizeHint().height();
    if (_title) fixedPart += _title->heightForWidth(inner) + spacing;
    int bodyHeight = 0;
    if (!_scroll->isHidden()) {
        fixedPart += spacing;
        // totalHeightForWidth gives -1 when the layout has no height-for-width, in which case the
        // size hint is used.
        bodyHeight = _body->layout()->totalHeightForWidth(inner);
        if (bodyHeight < 0) bodyHeight = _body->sizeHint().height();
        // With a window 500 high and a fixed part of 150, room is 302; a body of 400 then scrolls
        // at 302, and the card is 452 high.
        const int room = qMax(80, height() - 48 - fixedPart);
        const bool scrolls = bodyHeight > room;
        _scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        bodyHeight = qMin(bodyHeight, room);
        _scroll->setFixedHeight(bodyHeight);
    }
    _card->setFixedHeight(fixedPart + bodyHeight);
    // The card is centred, with its top never above the window.
    _card->move((width() - _card->width()) / 2, qMax(0, (height() - _card->height()) / 2));
}

bool DialogOverlay::scrolls() const
{
    return !_scroll->isHidden() && _scroll->verticalScrollBar()->maximum() > 0;
}

QSize DialogOverlay::cardSize() const
{
    return _card->size();
}

void DialogOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A partly opaque black dims everything below the card.
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void DialogOverlay::mousePressEvent(QMouseEvent* e)
{
    // A press outside the card closes a barrier-dismissible dialog with an empty label; every
    // press is accepted so none reaches the widgets below.
    if (_barrierDismissible && !_card->geometry().contains(e->position().toPoint()))
        press(QString());
    e->accept();
}

void DialogOverlay::keyPressEvent(QKeyEvent* e)
{
    // Escape and the rest stay inside the dialog.
    e->accept();
}

} // namespace zv::ui
