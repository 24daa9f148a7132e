/*
 * Delivers one end notice, latched by _ended, and one first-frame notice posted from the first
 * paint, which runs only if the screen is alive, not ended and shown.
 */
#include "app/Shell/view_screen.h"

#include <QPointer>
#include <QTimer>

#include "app/Shell/shell_style.h"

namespace zv::app::shell {

void ViewScreen::endView()
{
    if (_ended) return;
    _ended = true;
    onViewEnded();
}

void ViewScreen::paintEvent(QPaintEvent* e)
{
    ui::Screen::paintEvent(e);
    if (_firstFrameAsked) return;
    _firstFrameAsked = true;
    QPointer<ViewScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->_ended && isShown(self)) self->onViewFirstFrame();
    });
}

} // namespace zv::app::shell
