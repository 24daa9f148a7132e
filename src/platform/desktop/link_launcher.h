#pragma once
#include <QUrl>
#include <QCoroTask>

namespace zv {

// Opens url in the user's external application; false when that failed.
QCoro::Task<bool> launchUrl(const QUrl& url);

} // namespace zv
