#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace zv::ui {

class Screen;
using ScreenFactory = std::function<Screen*()>;

// Screen factories by class name: hubs, menus, the gallery and the tests make
// screens by name. A placeholder serves a name until its real screen is
// registered.
namespace registry {
bool add(const QString& name, ScreenFactory factory);
bool addPlaceholder(const QString& name, ScreenFactory factory);
// A new screen, or nullptr when the name is unknown.
Screen* create(const QString& name);
bool has(const QString& name);
bool isPlaceholder(const QString& name);
QStringList names();
} // namespace registry

} // namespace zv::ui

// Registers a default-constructible screen class under its own name, at
// static-initialisation time. Use at namespace scope in the screen's .cpp.
#define ZV_REGISTER_SCREEN(Class) \
    static const bool zvRegistered_##Class = ::zv::ui::registry::add(QStringLiteral(#Class), [] { return static_cast<::zv::ui::Screen*>(new Class()); })
