#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace zv::app::time {

// Notification ids. Session alerts live in [2^30, 2^31), custom reminders
// below them, the two fixed ones at the bottom.
constexpr int kDailyReminderId = 1;
constexpr int kWeeklyReportId = 2;
constexpr int kCustomReminderBase = 1000000;
constexpr int kSessionAlertBase = 0x40000000;

// Hour and minute of a time text ("9:05 AM", "12:30 PM", "21:30"); a text
// that is not a time gives none (a non-number logs "Error parsing time: ").
std::optional<QTime> parseSessionTime(const QString& text);
// The upcoming list's form: "09:05 AM", "12:00 PM".
QString formatUpcomingTime(int hour, int minute);
// "Mon" -> 1 ... "Sun" -> 7; 0 for any other text.
int weekdayNumber(const QString& day);

// The next occurrence of weekday n at t from now (calendar days, local to
// now's zone): today when it is still to come, else within seven days.
QDateTime nextOccurrence(const QDateTime& now, int weekday, QTime t);

// A stable id per session document and weekday.
int sessionAlertId(const QString& documentId, int weekday);

// The weekly alert five minutes before a session: weekday and time, moved to
// the previous day when the session starts before 00:05.
struct AlertSlot {
    int weekday = 1;
    QTime at;
};
AlertSlot alertSlotBefore(int weekday, QTime start, int minutesBefore = 5);

struct PlannedSession {
    QString id, subject, startTime;
    QStringList days;
};

struct UpcomingSession {
    QString subject;
    QString time;
    QString when;
    QDateTime scheduledDate;
};
// The next occurrences of the sessions, earliest first, at most max.
QList<UpcomingSession> upcomingSessions(const QList<PlannedSession>& sessions, const QDateTime& now, int max = 3);

// Notification texts of a session alert.
QString sessionAlertTitle(const QString& subject);
QString sessionAlertBody(const QString& subject);

} // namespace zv::app::time
