#include "platform/notifications/local_notifications.h"

#include <QDBusConnection>
#include <QTimeZone>

namespace zv {

struct LocalNotifications::Impl {};

LocalNotifications& LocalNotifications::instance()
{
    static LocalNotifications* n = new LocalNotifications;
    return *n;
}
LocalNotifications::LocalNotifications() : d(std::make_unique<Impl>()) {}
LocalNotifications::~LocalNotifications() = default;

const QList<NotificationChannel>& LocalNotifications::channels()
{
    static const QList<NotificationChannel> list;
    return list;
}
QCoro::Task<bool> LocalNotifications::initialize() { co_return true; }
QCoro::Task<void> LocalNotifications::show(int, QString, QString, QString) { co_return; }
QCoro::Task<void> LocalNotifications::scheduleDaily(int, QString, QString, QString, QTime, QString) { co_return; }
QCoro::Task<void> LocalNotifications::scheduleWeekly(int, QString, QString, QString, Qt::DayOfWeek, QTime, QString) { co_return; }
QCoro::Task<void> LocalNotifications::scheduleOnce(int, QString, QString, QString, QDateTime) { co_return; }
QCoro::Task<void> LocalNotifications::cancel(int) { co_return; }
QCoro::Task<void> LocalNotifications::cancelChannel(QString) { co_return; }
QCoro::Task<void> LocalNotifications::cancelAll() { co_return; }
QList<PendingNotification> LocalNotifications::pending() const { return {}; }
QDateTime LocalNotifications::nextDaily(const QDateTime&, QTime, const QTimeZone&) { return {}; }
QDateTime LocalNotifications::nextWeekly(const QDateTime&, Qt::DayOfWeek, QTime, const QTimeZone&) { return {}; }
void LocalNotifications::setClock(std::function<QDateTime()>) {}
void LocalNotifications::setBus(const QDBusConnection&) {}
int LocalNotifications::fireDue() { return 0; }

} // namespace zv
