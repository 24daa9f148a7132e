#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>
#include <QCoroTask>
#include <functional>
#include <memory>

class QDBusConnection;
class QTimeZone;
class QTimer;

namespace zv {

struct NotificationChannel {
    QString id, name, description;
};

enum class NotificationRepeat { Once, Daily, Weekly };

struct PendingNotification {
    int id = 0;
    QString title, body, channel;
    NotificationRepeat repeat = NotificationRepeat::Once;
    QDateTime next;            // the next moment it is due
    QTime at;                  // Daily/Weekly: time of day in zone
    QString zone;              // Daily/Weekly: IANA zone id
    Qt::DayOfWeek day = Qt::Sunday; // Weekly only
};

// Local notifications of this program. Delivery goes to the desktop's
// notification service (org.freedesktop.Notifications); when none answers,
// the notification is logged and announced by delivered() so the interface
// can show it. Scheduled notifications fire while the program runs; they are
// kept in config().installDir and armed again at the next start.
class LocalNotifications : public QObject {
    Q_OBJECT
public:
    static LocalNotifications& instance();
    ~LocalNotifications() override;

    static const QList<NotificationChannel>& channels();

    // Loads the stored schedule and arms it; true when ready.
    QCoro::Task<bool> initialize();
    QCoro::Task<void> show(int id, QString title, QString body, QString channel);
    // Every day at `at` in the IANA zone (for example "Asia/Karachi").
    QCoro::Task<void> scheduleDaily(int id, QString title, QString body, QString channel, QTime at, QString zone);
    // Every week on `day` at `at` in the zone.
    QCoro::Task<void> scheduleWeekly(int id, QString title, QString body, QString channel, Qt::DayOfWeek day,
                                     QTime at, QString zone);
    // Once at the moment; a moment already past is delivered at once.
    QCoro::Task<void> scheduleOnce(int id, QString title, QString body, QString channel, QDateTime at);
    // Scheduling an id again replaces the earlier one; cancelling also
    // withdraws it from the desktop when it is shown.
    QCoro::Task<void> cancel(int id);
    QCoro::Task<void> cancelChannel(QString channel);
    QCoro::Task<void> cancelAll();
    QList<PendingNotification> pending() const;

    // The next moment after now that is `at` in zone (today or later).
    static QDateTime nextDaily(const QDateTime& now, QTime at, const QTimeZone& zone);
    static QDateTime nextWeekly(const QDateTime& now, Qt::DayOfWeek day, QTime at, const QTimeZone& zone);

    // Tests: the clock ("now"), the bus to deliver on (default: session bus).
    void setClock(std::function<QDateTime()> clock);
    void setBus(const QDBusConnection& bus);
    void useSessionBus();
    // Delivers what is due by the clock now, re-arms repeating ones; the
    // number delivered. Delivery itself completes asynchronously.
    int fireDue();

Q_SIGNALS:
    // A notification that no desktop service took (shown inside the program).
    void delivered(int id, const QString& title, const QString& body);


private:
    LocalNotifications();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zv
