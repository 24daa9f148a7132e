#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <memory>

#include "app/TimeModule/reminder_rules.h"

namespace zv::cloud {
class ListenerRegistration;
}

namespace zv::app::time {

// ReminderSettings: users/<uid>/settings/reminders.
struct ReminderFlags {
    bool dailyStudyReminder = true;
    bool sessionStartAlerts = true;
    bool breakTimeReminder = false;
    bool weeklyProgressReport = true;
};

// The one reminder service of the program. It owns the switches of the
// signed-in user and the single live listener on the planned sessions, and
// keeps the pending notifications in line with both: nothing is scheduled
// before the stored switches are known.
class ReminderService : public QObject {
    Q_OBJECT
public:
    static ReminderService& instance();

    enum class Switch { Daily, Sessions, Weekly };

    const ReminderFlags& flags() const { return _flags; }
    bool settingsKnown() const { return _known; }
    // The planned sessions as the listener last delivered them.
    const QList<PlannedSession>& sessions() const { return _sessions; }
    bool sessionsArrived() const { return _sessionsArrived; }

    // A reminders screen was created: set up notifications, read the stored
    // switches (once per user), start the session listener (once), and
    // schedule the daily reminder again. True when the daily reminder is set.
    QCoro::Task<bool> openScreen();
    // Flips a switch and stores the settings; a failed write puts the
    // switch back and gives false. Then brings the notifications in line.
    QCoro::Task<bool> toggle(Switch which, bool value);
    // A one-off reminder at the moment; the id it was given.
    QCoro::Task<int> scheduleCustom(QString title, QString body, QDateTime at);

    // Tests: forget the user, the switches and the listener.
    void resetForTests();

Q_SIGNALS:
    void flagsChanged();
    void sessionsChanged();

private:
    ReminderService();
    ~ReminderService() override;
    QCoro::Task<void> _initializeNotifications();
    QCoro::Task<bool> _loadReminderSettings();
    QCoro::Task<void> _saveReminderSettings(ReminderFlags flags);
    QCoro::Task<bool> _scheduleDailyReminder();
    QCoro::Task<void> _scheduleWeeklyReport();
    void _setupSessionListener();
    void _rescheduleSessions();
    QCoro::Task<void> _scheduleSessionNotifications();
    void _switchUser(const QString& uid);

    QString _uid;
    ReminderFlags _flags;
    bool _known = false;
    bool _loadingSettings = false;
    std::unique_ptr<cloud::ListenerRegistration> _listener;
    QList<PlannedSession> _sessions;
    bool _sessionsArrived = false;
    bool _rescheduling = false;
    bool _rescheduleAgain = false;
    quint64 _generation = 0;
};

} // namespace zv::app::time
