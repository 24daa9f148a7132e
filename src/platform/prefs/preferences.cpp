#include "platform/prefs/preferences.h"

#include <QSettings>

namespace zv {

Preferences& Preferences::instance()
{
    static Preferences* p = new Preferences;
    return *p;
}
Preferences::Preferences() = default;
Preferences::~Preferences() = default;

QCoro::Task<std::optional<QString>> Preferences::getString(const QString& key) { co_return std::nullopt; }
QCoro::Task<void> Preferences::setString(const QString& key, const QString& value) { co_return; }
QCoro::Task<void> Preferences::remove(const QString& key) { co_return; }
QCoro::Task<void> Preferences::clear() { co_return; }

} // namespace zv
