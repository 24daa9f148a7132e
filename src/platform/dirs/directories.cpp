#include "platform/dirs/directories.h"

namespace zv {
QString temporaryDirectory() { return {}; }
QString applicationDocumentsDirectory() { return {}; }
QString externalStorageDirectory() { return {}; }
} // namespace zv
