#include "platform/prefs/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

#include "platform/base/config.h"

namespace zv {

Preferences& Preferences::instance()
{
    static Preferences* p = new Preferences;
    return *p;
}
Preferences::Preferences() = default;
Preferences::~Preferences() = default;

QSettings& Preferences::settings()
{
    const QString dir = config().installDir;
    if (!_settings || _openedFor != dir) {
        _settings.reset();
        QDir().mkpath(dir);
        _settings = std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("preferences.ini")),
                                                QSettings::IniFormat);
        _openedFor = dir;
    }
    return *_settings;
}

namespace {
// Checked before any change: QSettings waits for its lock file for ever
// where none can be made, also when it is destroyed with unsaved changes.
void requireWritable(const QSettings& s)
{
    const QFileInfo dir(QFileInfo(s.fileName()).absolutePath());
    if (!dir.isDir() || !dir.isWritable())
        throw std::runtime_error(QString(QStringLiteral("Cannot write preferences to ") + s.fileName()).toStdString());
}

void commit(QSettings& s)
{
    s.sync();
    if (s.status() != QSettings::NoError)
        throw std::runtime_error(QString(QStringLiteral("Cannot write preferences to ") + s.fileName()).toStdString());
}
} // namespace

QCoro::Task<std::optional<QString>> Preferences::getString(const QString& key)
{
    QSettings& s = settings();
    const QVariant v = s.value(key);
    if (!v.isValid()) co_return std::nullopt;
    // A hand-edited value with commas reads back as a list.
    if (v.metaType().id() == QMetaType::QStringList) co_return v.toStringList().join(QStringLiteral(", "));
    co_return v.toString();
}

QCoro::Task<void> Preferences::setString(const QString& key, const QString& value)
{
    if (key.isEmpty()) throw std::invalid_argument("Empty preference key");
    QSettings& s = settings();
    requireWritable(s);
    s.setValue(key, value);
    commit(s);
    co_return;
}

QCoro::Task<void> Preferences::remove(const QString& key)
{
    if (key.isEmpty()) co_return; // an empty key would remove everything
    QSettings& s = settings();
    requireWritable(s);
    s.remove(key);
    commit(s);
    co_return;
}

QCoro::Task<void> Preferences::clear()
{
    QSettings& s = settings();
    requireWritable(s);
    s.clear();
    commit(s);
    co_return;
}

} // namespace zv
