/*
 * Grants storage permission at once; the desktop asks for none.
 */
#include "platform/desktop/storage_permission.h"

namespace zv {

QCoro::Task<bool> requestStoragePermission() { co_return true; }

} // namespace zv
