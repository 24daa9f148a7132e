/*
 * Opens a URL with the desktop's handler, rejecting invalid or scheme-less URLs.
 */
#include "platform/desktop/link_launcher.h"

#include <QDesktopServices>

namespace zv {

QCoro::Task<bool> launchUrl(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty()) co_return false;
    co_return QDesktopServices::openUrl(url);
}

} // namespace zv
