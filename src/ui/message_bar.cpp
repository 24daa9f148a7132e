#include "ui/message_bar.h"

namespace zv::ui {

MessageBar::MessageBar(QWidget* parent) : QLabel(parent)
{
    setWordWrap(true);
    // Messages carry outside text (server errors, titles): never read as markup.
    setTextFormat(Qt::PlainText);
    setMargin(14);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    hide();
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &QWidget::hide);
}

void MessageBar::showText(const QString& text, int ms, const QColor& background)
{
    const QColor bg = background.isValid() ? background : QColor(0xFF323232);
    setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; font-size: 14px; }")
                      .arg(bg.name(QColor::HexArgb)));
    setText(text);
    setAccessibleName(text);
    place();
    show();
    raise();
    _timer.start(ms);
}

void MessageBar::place()
{
    if (!parentWidget()) return;
    const int w = qMax(100, parentWidget()->width() - 16);
    setFixedWidth(w);
    // The height for this width, so that a long message wraps whole.
    resize(w, qMax(heightForWidth(w), minimumSizeHint().height()));
    move(8, parentWidget()->height() - height() - 8);
}

} // namespace zv::ui
