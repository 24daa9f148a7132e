/*
 * Turns push messages received in the foreground into local notifications. initialize starts the
 * local notification facility once and connects a single handler to Messaging. That handler shows
 * each message that carries a notification through showNotification on kChannel.
 */
#include "app/Services/notification_service.h"

#include <QDateTime>
#include <QObject>

#include "platform/cloud/messaging.h"
#include "platform/notifications/local_notifications.h"
#include "ui/async.h"

namespace zv::app::services {
namespace {
bool gStarted = false;
// Kept so that a second initialize connects nothing, and so that isListening can test it.
QMetaObject::Connection gListener;
} // namespace

const QString NotificationService::kChannel = QStringLiteral("push_messages");

bool NotificationService::isListening() { return bool(gListener); }

void NotificationService::initialize()
{
    if (!gStarted) {
        gStarted = true;
        ui::fireAndForget([]() -> QCoro::Task<void> { co_await LocalNotifications::instance().initialize(); }());
    }
    if (!gListener) {
        gListener = QObject::connect(&cloud::Messaging::instance(), &cloud::Messaging::messageReceived,
                                     &cloud::Messaging::instance(), [](const cloud::RemoteMessage& m) {
                                         if (m.hasNotification) ui::fireAndForget(showNotification(m));
                                     });
    }
}

QCoro::Task<void> NotificationService::showNotification(const cloud::RemoteMessage& message)
{
    // Seconds since the epoch fit an int until 2038; keep it positive anyway.
    const int id = int(QDateTime::currentMSecsSinceEpoch() / 1000 % 2147483647);
    co_await LocalNotifications::instance().show(id, message.title, message.body, kChannel);
}

} // namespace zv::app::services
