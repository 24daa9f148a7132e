/*
 * Keeps local notifications in step with the signed-in user's reminder switches and planned
 * sessions. openScreen is the entry point: it switches user if needed, initializes the
 * notification plugin, loads the stored switches once, then starts the sessions listener and
 * schedules the daily and weekly reminders. toggle writes a switch back and reschedules the one
 * reminder it affects. Every coroutine captures _generation before its first await and gives up
 * once it has changed, so work started for an earlier user or before resetForTests does not touch
 * the current state. Session alerts go through one coalescing rescheduler, so overlapping listener
 * updates run one pass at a time.
 */
#include "app/TimeModule/Reminders/reminder_service.h"

#include <QTimeZone>
#include <stdexcept>

#include "app/TimeModule/clock.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/notifications/local_notifications.h"
#include "ui/async.h"

namespace zv::app::time {

namespace {

// Each kind of reminder has its own channel, so cancelChannel can clear one kind, such as every
// session alert, without knowing their ids.
const QString kDailyChannel = QStringLiteral("daily_reminder");
const QString kWeeklyChannel = QStringLiteral("weekly_report");
const QString kSessionChannel = QStringLiteral("study_sessions");
const QString kCustomChannel = QStringLiteral("custom_reminders");

// Root of the user's data; the settings document and the planned sessions both live in
// subcollections under it.
cloud::DocumentReference userDoc(const QString& uid)
{
    return cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid);
}

cloud::DocumentReference settingsDoc(const QString& uid)
{
    return userDoc(uid).collection(QStringLiteral("settings")).doc(QStringLiteral("reminders"));
}

// Cloud errors carry a code and a message and are shown as "[code] message"; any other exception
// falls back to its what() text.
QString errorText(const std::exception& e)
{
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e))
        return QStringLiteral("[") + c->code + QStringLiteral("] ") + c->message;
    return QString::fromUtf8(e.what());
}

// A missing field gives the fallback, but a field of another type throws; _loadReminderSettings
// catches that and reports failure, so the switches stay unknown rather than silently taking
// defaults.
bool boolField(const cloud::DocumentSnapshot& s, const QString& key, bool fallback)
{
    const QVariant v = s.get(key);
    if (!v.isValid())
        return fallback;
    if (v.typeId() != QMetaType::Bool)
        throw std::runtime_error(QString(QStringLiteral("type '") + QString::fromUtf8(v.typeName())
                                         + QStringLiteral("' is not a subtype of type 'bool?' (") + key + QStringLiteral(")"))
                                     .toStdString());
    return v.toBool();
}

QString stamp(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }

} // namespace

// Created on first use; every caller shares this one instance and its state.
ReminderService& ReminderService::instance()
{
    static ReminderService* s = new ReminderService; // lives as long as the process
    return *s;
}

ReminderService::ReminderService() = default;
ReminderService::~ReminderService() = default;

// Clears every piece of per-user state and bumps _generation, which makes in-flight coroutines and
// the old listener callback see a stale generation and stop without writing.
void ReminderService::resetForTests()
{
    _listener.reset();
    _uid.clear();
    _flags = ReminderFlags{};
    _known = false;
    _loadingSettings = false;
    _sessions.clear();
    _sessionsArrived = false;
    _rescheduling = false;
    _rescheduleAgain = false;
    ++_generation;
}

// The same uid keeps the loaded switches and the listener; a different one starts from a clean
// state through resetForTests before taking the new uid.
void ReminderService::_switchUser(const QString& uid)
{
    if (uid == _uid)
        return;
    resetForTests();
    _uid = uid;
}

// Gives false with no signed-in user, when the user changed during an await, or when the settings
// could not be loaded; otherwise the result of scheduling the daily reminder.
QCoro::Task<bool> ReminderService::openScreen()
{
    const auto user = cloud::Auth::instance().currentUser();
    if (!user)
        co_return false;
    if (user->uid != _uid) {
        const bool hadUser = !_uid.isEmpty();
        _switchUser(user->uid);
        if (hadUser)
            co_await LocalNotifications::instance().cancelChannel(kSessionChannel); // the earlier user's plan
        // Screens redraw from the reset state, with default switches and no sessions, until the
        // new user's data arrives.
        Q_EMIT flagsChanged();
        Q_EMIT sessionsChanged();
    }
    // Captured after any user switch, so the checks below detect a further switch or reset during
    // the awaits.
    const quint64 gen = _generation;
    co_await _initializeNotifications();
    if (gen != _generation)
        co_return false;
    if (!_known) {
        // The stored switches come first: nothing is scheduled on defaults
        // that may not be the user's.
        if (!co_await _loadReminderSettings() || gen != _generation)
            co_return false;
        // The weekly report is rescheduled only when a user's switches are first loaded, not on
        // every opening, and runs detached so openScreen does not wait on it.
        ui::fireAndForget(_scheduleWeeklyReport());
    }
    // One listener per user: _switchUser drops it, so a new user gets a fresh listener on their
    // own sessions.
    if (!_listener)
        _setupSessionListener();
    co_return co_await _scheduleDailyReminder();
}

// Failures here are logged and swallowed, so openScreen carries on and still tries to schedule.
QCoro::Task<void> ReminderService::_initializeNotifications()
{
    zlog(QStringLiteral("🔔 Starting notification initialization..."));
    try {
        const QTimeZone zone = reminderZone();
        if (!zone.isValid())
            throw std::runtime_error("Location with the name \"Asia/Karachi\" doesn't exist");
        zlog(QStringLiteral("✅ Timezone set to: ") + QString::fromUtf8(zone.id()));
        const bool ok = co_await LocalNotifications::instance().initialize();
        zlog(QStringLiteral("✅ Notification plugin initialized: ") + (ok ? QStringLiteral("true") : QStringLiteral("false")));
        zlog(QStringLiteral("✅ macOS permission granted: null"));
        zlog(QStringLiteral("🎉 Notification initialization complete!"));
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Error initializing notifications: ") + errorText(e));
        zlog(QStringLiteral("Stack trace: "));
    }
}

// The uid and generation are read up front, so the document fetched belongs to the user this call
// started for.
QCoro::Task<bool> ReminderService::_loadReminderSettings()
{
    const QString uid = _uid;
    const quint64 gen = _generation;
    // A second caller waits for the first load instead of fetching again, then finds _known set
    // and returns true at once.
    while (_loadingSettings)
        co_await ui::sleepFor(20);
    if (gen != _generation)
        co_return false;
    if (_known)
        co_return true;
    // Cleared on both the success and the error path, so later callers are not left waiting in the
    // loop above.
    _loadingSettings = true;
    try {
        const cloud::DocumentSnapshot snap = co_await settingsDoc(uid).get();
        _loadingSettings = false;
        if (gen != _generation)
            co_return false;
        ReminderFlags f;
        // A missing document keeps the ReminderFlags defaults, which match the per-field fallbacks
        // below.
        if (snap.exists()) {
            f.dailyStudyReminder = boolField(snap, QStringLiteral("dailyStudyReminder"), true);
            f.sessionStartAlerts = boolField(snap, QStringLiteral("sessionStartAlerts"), true);
            f.breakTimeReminder = boolField(snap, QStringLiteral("breakTimeReminder"), false);
            f.weeklyProgressReport = boolField(snap, QStringLiteral("weeklyProgressReport"), true);
        }
        _flags = f;
        _known = true;
        Q_EMIT flagsChanged();
        co_return true;
    } catch (const std::exception& e) {
        _loadingSettings = false;
        zlog(QStringLiteral("Error loading settings: ") + errorText(e));
        co_return false;
    }
}

// Writes all four fields, including breakTimeReminder which no switch changes, so the value loaded
// earlier is written back as it was; callers must have loaded the switches first.
QCoro::Task<void> ReminderService::_saveReminderSettings(ReminderFlags f)
{
    QVariantMap data;
    data.insert(QStringLiteral("dailyStudyReminder"), f.dailyStudyReminder);
    data.insert(QStringLiteral("sessionStartAlerts"), f.sessionStartAlerts);
    data.insert(QStringLiteral("breakTimeReminder"), f.breakTimeReminder);
    data.insert(QStringLiteral("weeklyProgressReport"), f.weeklyProgressReport);
    co_await settingsDoc(_uid).set(data); // the whole document
}

// Cancels first, so a switch turned off leaves no daily reminder behind; gives true only when the
// repeating reminder was scheduled.
QCoro::Task<bool> ReminderService::_scheduleDailyReminder()
{
    auto& n = LocalNotifications::instance();
    co_await n.cancel(kDailyReminderId);
    if (!_flags.dailyStudyReminder)
        co_return false;
    const QDateTime current = now();
    zlog(QStringLiteral("Current time: ") + stamp(current));
    // t only feeds the log lines; the schedule itself is the repeating 09:00 call below. Example:
    // at 10:30 today's 09:00 has passed, so t becomes 09:00 tomorrow; at 08:15 it stays today.
    QDateTime t(current.date(), QTime(9, 0), current.timeZone());
    zlog(QStringLiteral("Scheduled for: ") + stamp(t));
    if (t < current) {
        t = QDateTime(current.date().addDays(1), QTime(9, 0), current.timeZone());
        zlog(QStringLiteral("Time passed, scheduling for tomorrow: ") + stamp(t));
    }
    zlog(QStringLiteral("TZ Scheduled date: ") + stamp(t.toTimeZone(reminderZone())));
    try {
        // Every day at 09:00 in the zone, as the switch promises.
        co_await n.scheduleDaily(kDailyReminderId, QStringLiteral("Daily Study Reminder"),
                                 QStringLiteral("Time to check your study schedule for today."), kDailyChannel, QTime(9, 0),
                                 reminderZoneId());
    } catch (const std::exception& e) {
        zlog(QStringLiteral("Error scheduling notification: ") + errorText(e));
        co_return false;
    }
    zlog(QStringLiteral("Daily reminder scheduled successfully!"));
    co_return true;
}

// Same cancel-then-schedule order as the daily reminder, so turning the switch off clears the
// pending report.
QCoro::Task<void> ReminderService::_scheduleWeeklyReport()
{
    auto& n = LocalNotifications::instance();
    co_await n.cancel(kWeeklyReportId);
    if (!_flags.weeklyProgressReport)
        co_return;
    // Every Sunday at 18:00 in the zone.
    co_await n.scheduleWeekly(kWeeklyReportId, QStringLiteral("Weekly Progress Report"),
                              QStringLiteral("See how many hours you studied this week."), kWeeklyChannel, Qt::Sunday,
                              QTime(18, 0), reminderZoneId());
}

// The lambda captures the generation at setup, so callbacks delivered after a user switch or reset
// are ignored.
void ReminderService::_setupSessionListener()
{
    const quint64 gen = _generation;
    _listener = std::make_unique<cloud::ListenerRegistration>(
        userDoc(_uid).collection(QStringLiteral("sessions")).listen([this, gen](const cloud::QueryEvent& e) {
            // Only data events rebuild the list; other states leave the last delivered sessions in
            // place.
            if (gen != _generation || e.state != cloud::SnapshotState::Data)
                return;
            QList<PlannedSession> list;
            for (const cloud::DocumentSnapshot& d : e.value.docs()) {
                PlannedSession s;
                s.id = d.id();
                s.subject = d.get(QStringLiteral("subject")).toString();
                s.startTime = d.get(QStringLiteral("startTime")).toString();
                for (const QVariant& v : d.get(QStringLiteral("days")).toList())
                    s.days << v.toString();
                list << s;
            }
            // Replaces the whole list, so deleted sessions drop out as well as new ones appearing.
            _sessions = list;
            _sessionsArrived = true;
            Q_EMIT sessionsChanged();
            if (_flags.sessionStartAlerts)
                _rescheduleSessions();
        }));
}

void ReminderService::_rescheduleSessions()
{
    // One rescheduling at a time; a change during it runs it once more.
    if (_rescheduling) {
        _rescheduleAgain = true;
        return;
    }
    ui::fireAndForget(_scheduleSessionNotifications());
}

// Each pass cancels every session alert and schedules them again from the current list, so alerts
// for removed sessions or weekdays do not linger.
QCoro::Task<void> ReminderService::_scheduleSessionNotifications()
{
    _rescheduling = true;
    const quint64 gen = _generation;
    auto& n = LocalNotifications::instance();
    try {
        do {
            _rescheduleAgain = false;
            co_await n.cancelChannel(kSessionChannel);
            if (gen != _generation || !_flags.sessionStartAlerts)
                break;
            // A copy, because the listener may replace _sessions while this loop awaits each
            // scheduling call.
            const QList<PlannedSession> sessions = _sessions;
            for (const PlannedSession& s : sessions) {
                const auto start = parseSessionTime(s.startTime);
                if (!start)
                    continue;
                for (const QString& day : s.days) {
                    const int wd = weekdayNumber(day);
                    // Days that weekdayNumber maps to 0 get no alert; the session's other days are
                    // still scheduled.
                    if (wd == 0)
                        continue;
                    // Weekly, five minutes before the start, one id per session and weekday.
                    const AlertSlot slot = alertSlotBefore(wd, *start);
                    co_await n.scheduleWeekly(sessionAlertId(s.id, wd), sessionAlertTitle(s.subject), sessionAlertBody(s.subject),
                                              kSessionChannel, Qt::DayOfWeek(slot.weekday), slot.at, reminderZoneId());
                }
            }
        } while (_rescheduleAgain && gen == _generation);
    } catch (...) {
        // After a reset the flag belongs to the new generation, whose own pass may have set it, so
        // only the current generation clears it.
        if (gen == _generation)
            _rescheduling = false;
        throw;
    }
    if (gen == _generation)
        _rescheduling = false;
}

// Gives false without a user, when the switches cannot be loaded, or when the write fails; true
// once the write succeeded, even if a reset then skips the rescheduling.
QCoro::Task<bool> ReminderService::toggle(Switch which, bool value)
{
    const quint64 gen = _generation;
    if (_uid.isEmpty())
        co_return false;
    if (!_known && !co_await _loadReminderSettings()) {
        Q_EMIT flagsChanged(); // the switch shows what is known, not the flip
        co_return false;
    }
    if (gen != _generation)
        co_return false;
    // A member pointer picks the field, so the update and the rollback below touch the same flag.
    bool ReminderFlags::*field = which == Switch::Daily      ? &ReminderFlags::dailyStudyReminder
                                 : which == Switch::Sessions ? &ReminderFlags::sessionStartAlerts
                                                             : &ReminderFlags::weeklyProgressReport;
    // The switch flips at once for the screen; the stored copy catches up with the save below.
    _flags.*field = value;
    Q_EMIT flagsChanged();
    try {
        co_await _saveReminderSettings(_flags);
    } catch (const std::exception& e) {
        zlog(QStringLiteral("Error saving reminder settings: ") + errorText(e));
        if (gen == _generation) {
            // Rolled back only when the user is unchanged; otherwise the flags already belong to
            // someone else.
            _flags.*field = !value;
            Q_EMIT flagsChanged();
        }
        co_return false;
    }
    if (gen != _generation)
        co_return true;
    switch (which) {
    case Switch::Daily:
        co_await _scheduleDailyReminder();
        break;
    case Switch::Weekly:
        co_await _scheduleWeeklyReport();
        break;
    case Switch::Sessions:
        // Turning alerts on goes through the coalescing rescheduler; turning them off clears the
        // channel directly.
        if (value)
            _rescheduleSessions();
        else
            co_await LocalNotifications::instance().cancelChannel(kSessionChannel);
        break;
    }
    co_return true;
}

// Takes the lowest id from kCustomReminderBase upward that no pending notification uses. Example:
// with base and base+1 pending, the loop steps past both and schedules with base+2.
QCoro::Task<int> ReminderService::scheduleCustom(QString title, QString body, QDateTime at)
{
    auto& n = LocalNotifications::instance();
    int id = kCustomReminderBase;
    const auto pending = n.pending();
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(pending.begin(), pending.end(), [id](const PendingNotification& p) { return p.id == id; });
        if (!taken)
            break;
    }
    // The moment is converted into the reminder zone before scheduling.
    co_await n.scheduleOnce(id, title, body, kCustomChannel, at.toTimeZone(reminderZone()));
    co_return id;
}

} // namespace zv::app::time
