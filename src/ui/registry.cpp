/*
 * Keeps a process-wide table mapping names to screen factories, with placeholders that real
 * registrations override. A real entry replaces any earlier entry, while a placeholder never
 * replaces a real one. The table is a function-local static, so registrations made during static
 * initialisation in other files find it already built.
 */
#include "ui/registry.h"

#include <QHash>

namespace zv::ui::registry {
namespace {
struct Entry {
    ScreenFactory factory;
    bool placeholder = false;
};
QHash<QString, Entry>& table()
{
    static QHash<QString, Entry> t;
    return t;
}
} // namespace

bool add(const QString& name, ScreenFactory factory)
{
    table().insert(name, Entry{std::move(factory), false});
    // The result is always true; the registration macro uses it to initialise a static bool.
    return true;
}

bool addPlaceholder(const QString& name, ScreenFactory factory)
{
    auto it = table().find(name);
    if (it != table().end() && !it->placeholder) return false;
    table().insert(name, Entry{std::move(factory), true});
    return true;
}

Screen* create(const QString& name)
{
    const auto it = table().constFind(name);
    // Each call runs the factory again, so callers get a new screen every time.
    return it == table().constEnd() ? nullptr : it->factory();
}

bool has(const QString& name) { return table().contains(name); }
bool isPlaceholder(const QString& name)
{
    const auto it = table().constFind(name);
    return it != table().constEnd() && it->placeholder;
}

QStringList names()
{
    QStringList n = table().keys();
    n.sort();
    return n;
}

} // namespace zv::ui::registry
