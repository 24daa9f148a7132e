#pragma once
#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zv::app::menus {

// The rounded search box of the menus: search icon, field, filter icon (the
// icons take no tap). *field receives the line edit when given.
QWidget* makeSearchBox(const QString& hint, QWidget* parent, QLineEdit** field);
// A Material Design icon by its standard name.
QLabel* makeMaterialIcon(const QString& name, const QColor& color, int px, QWidget* parent);

} // namespace zv::app::menus
