#pragma once
#include <QCoroTask>
#include <QString>

namespace zv::ui { class Screen; }

namespace zv::app::services {

// The one-device session guard: watches the signed-in user's "users"
// document and signs this installation out when its `deviceId` names
// another installation. One subscription for the whole program: each start
// replaces the one held, so the latest dashboard's start wins.
class DeviceMonitorService {
public:
    static QCoro::Task<void> startMonitoring(ui::Screen* context);
    static QCoro::Task<void> stopMonitoring();
    static QCoro::Task<QString> getDeviceId();

    // True while a subscription is held (tests).
    static bool isMonitoring();

private:
    static void _showLogoutDialog(ui::Screen* context);
};

} // namespace zv::app::services
