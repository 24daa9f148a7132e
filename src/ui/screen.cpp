/*
 * Implements the base widget of screens, together with a guard that reports whether a screen is
 * still alive and mounted. Navigator drives the lifecycle through _setMounted and _becameTop.
 * Painting schedules the one-time onFirstFrame hook, and the message bar is created on first use.
 */
#include "ui/screen.h"

#include <QPainter>
#include <QStyleOption>
#include <QTimer>

#include "ui/message_bar.h"
#include "ui/navigator.h"

namespace zv::ui {

ScreenGuard::operator bool() const { return _screen && _screen->isMounted(); }

Screen::Screen(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
}

Screen::~Screen() = default;

Navigator* Screen::navigator() const
{
    // The search walks up the parents and returns the nearest Navigator.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* n = qobject_cast<Navigator*>(p))
            return n;
    return nullptr;
}

void Screen::showMessage(const QString& text, int ms, const QColor& background)
{
    if (!_messageBar)
        _messageBar = new MessageBar(this);
    _messageBar->showText(text, ms, background);
}

QString Screen::currentMessage() const
{
    return _messageBar && !_messageBar->isHidden() ? _messageBar->text() : QString();
}

void Screen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (_messageBar && !_messageBar->isHidden())
        _messageBar->place();
}

void Screen::paintEvent(QPaintEvent* e)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
    // The flag is cleared before scheduling, so onFirstFrame is tried only once. The zero timer
    // runs it after this paint has finished.
    if (_firstFramePending) {
        _firstFramePending = false;
        QPointer<Screen> self(this);
        QTimer::singleShot(0, this, [self] {
            // The QPointer and the mounted check skip the hook for a screen that was deleted or
            // closed in the meantime.
            if (self && self->_mounted) self->onFirstFrame();
        });
    }
    QWidget::paintEvent(e);
}

void Screen::_setMounted(bool m)
{
    // onClosed runs only on the change from mounted to unmounted, never on a repeated false.
    if (_mounted && !m)
        onClosed();
    _mounted = m;
}

void Screen::_becameTop()
{
    onShownOnTop();
    Q_EMIT shownOnTop();
}

} // namespace zv::ui
