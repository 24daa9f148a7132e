/*
 * Gives each installation folder a lasting random identifier, read from a device_id file in that
 * folder or made and saved on first use, and remembered per folder for the life of the process.
 */
#include "app/Services/device_id.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QUuid>

#include "platform/base/config.h"
#include "platform/base/log.h"

namespace zv::app::services {

QString installationDeviceId()
{
    // Cached per installation folder (tests switch folders).
    static QHash<QString, QString> cache;
    const QString dir = config().installDir;
    if (auto it = cache.constFind(dir); it != cache.constEnd()) return *it;

    const QString path = QDir(dir).filePath(QStringLiteral("device_id"));
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        const QString id = QString::fromUtf8(in.readAll()).trimmed();
        if (!id.isEmpty()) {
            cache.insert(dir, id);
            return id;
        }
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(dir);
    QSaveFile out(path);
    // A failed save is only logged. The new id is still cached and returned, so this run keeps
    // using one id.
    if (!out.open(QIODevice::WriteOnly) || out.write(id.toUtf8()) < 0 || !out.commit())
        zlog(QStringLiteral("⚠️ Could not store the device ID in ") + path);
    cache.insert(dir, id);
    return id;
}

} // namespace zv::app::services
