#pragma once
#include <QString>
#include <QCoroTask>
#include <memory>
#include <optional>

class QSettings;

namespace zv {

// Key-value texts of this installation, in config().installDir/"preferences.ini".
// The file is opened again when the configured installation folder changes.
class Preferences {
public:
    static Preferences& instance();
    QCoro::Task<std::optional<QString>> getString(const QString& key);
    QCoro::Task<void> setString(const QString& key, const QString& value);
    QCoro::Task<void> remove(const QString& key);
    QCoro::Task<void> clear();
    ~Preferences();

private:
    Preferences();
    QSettings& settings();
    std::unique_ptr<QSettings> _settings;
    QString _openedFor;
};

} // namespace zv
