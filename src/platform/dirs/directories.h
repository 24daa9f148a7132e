#pragma once
#include <QString>

namespace zv {

// A private folder (mode 0700) of this installation under the system's
// temporary location; created when missing.
QString temporaryDirectory();
// The folder for the user's own documents of this program; created when missing.
QString applicationDocumentsDirectory();
// A desktop has no external storage: the user's Downloads folder.
QString externalStorageDirectory();

} // namespace zv
