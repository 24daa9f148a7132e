#include "ui/dialog_overlay.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/navigator.h"

namespace zv::ui {

DialogOverlay::DialogOverlay(QWidget* parent, const DialogSpec& spec)
    : QWidget(parent), _barrierDismissible(spec.barrierDismissible)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    _card = new QWidget(this);
    _card->setObjectName(QStringLiteral("dialogCard"));
    _card->setAttribute(Qt::WA_StyledBackground, true);
    _card->setStyleSheet(QStringLiteral("#dialogCard { background: white; border-radius: 16px; }"));
    auto* shadow = new QGraphicsDropShadowEffect(_card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    _card->setGraphicsEffect(shadow);

    auto* col = new QVBoxLayout(_card);
    col->setContentsMargins(24, 20, 24, 12);
    col->setSpacing(12);
    if (!spec.title.isEmpty()) {
        auto* t = new QLabel(spec.title, _card);
        t->setWordWrap(true);
        t->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600; color: #1c1b1f;"));
        t->setAccessibleName(spec.title);
        col->addWidget(t);
    }
    if (!spec.text.isEmpty()) {
        auto* b = new QLabel(spec.text, _card);
        b->setWordWrap(true);
        b->setStyleSheet(QStringLiteral("font-size: 14px; color: #49454f;"));
        b->setAccessibleName(spec.text);
        col->addWidget(b);
    }
    if (spec.content) {
        spec.content->setParent(_card);
        col->addWidget(spec.content);
    }
    auto* row = new QHBoxLayout;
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
    col->addLayout(row);
    fit();
}

bool DialogOverlay::press(const QString& label)
{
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
    const int w = qMin(420, qMax(240, width() - 48));
    _card->setFixedWidth(w);
    _card->adjustSize();
    _card->move((width() - _card->width()) / 2, (height() - _card->height()) / 2);
}

void DialogOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 0x8A));
}

void DialogOverlay::mousePressEvent(QMouseEvent* e)
{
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
