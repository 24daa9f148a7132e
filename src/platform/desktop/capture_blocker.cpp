#include "platform/desktop/capture_blocker.h"

#include "platform/base/log.h"

namespace zv {

void blockScreenCapture(QWidget* window)
{
    // X11 and Wayland offer a program no way to keep its window out of
    // screenshots or recordings.
    static bool told = false;
    if (told) return;
    told = true;
    zlog(QStringLiteral("Screen capture blocking is not available on this platform"));
}

} // namespace zv
