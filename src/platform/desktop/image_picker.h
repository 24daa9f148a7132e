#pragma once
#include <QString>
#include <QCoroTask>
#include <functional>

class QWidget;

namespace zv {

// Lets the user choose one image file; the path, or empty when cancelled.
QCoro::Task<QString> pickImage(QWidget* parent);

// Tests answer the picker instead of a dialog (empty function: the dialog).
void setImagePickerOverride(std::function<QString()> pick);

} // namespace zv
