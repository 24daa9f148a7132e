#pragma once
#include <QCoroTask>
#include <QString>

namespace zv::cloud { struct RemoteMessage; }

namespace zv::app::services {

// Raises foreground push messages as local notifications. However many
// dashboards call initialize(), the program holds one foreground listener,
// so one message raises one notification.
class NotificationService {
public:
    // Returns at once; the facility's start runs on.
    static void initialize();
    // Raises one local notification now, its id taken from the clock.
    static QCoro::Task<void> showNotification(const zv::cloud::RemoteMessage& message);

    static const QString kChannel; // "push_messages"
    static bool isListening();
};

} // namespace zv::app::services
