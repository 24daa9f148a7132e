#pragma once
#include <QString>
#include <QWidget>

#include "ui/brand_app_bar.h"

namespace zv::ui { class Screen; }

namespace zv::app::shell {

using TitleTap = ui::TitleTap;
using TitleDirection = ui::GradientDirection;

// Makes the bar's home taps build a HomeScreen (the route "/home" too).
void installHomeRoute();

// Runs a title tap of the given form from screen.
void goHome(ui::Screen* screen, TitleTap form);

// The kit's brand bar on a transparent background.
QWidget* makeBrandBar(ui::Screen* screen, TitleTap form, TitleDirection direction,
                      const QString& title = QStringLiteral("ZORVANE"));

} // namespace zv::app::shell
