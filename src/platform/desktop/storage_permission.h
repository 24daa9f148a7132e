#pragma once
#include <QCoroTask>

namespace zv {

// Desktop programs need no storage permission: always granted.
QCoro::Task<bool> requestStoragePermission();

} // namespace zv
