#pragma once
#include <QString>

namespace zv {

// A private folder (mode 0700) of this installation under the system's
// temporary location; created when missing.
QString temporaryDirectory();
// This program's own documents, under the installation folder (0700);
// created when missing.
QString applicationDocumentsDirectory();
// A desktop has no external storage: the user's Downloads folder (created
// when missing); empty when there is none and none can be made.
QString externalStorageDirectory();
// Tests (and a portable setup) point it elsewhere; empty restores Downloads.
void setExternalStorageDirectory(const QString& dir);

} // namespace zv
