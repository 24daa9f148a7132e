#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <optional>

namespace zv::app::time {

constexpr qint64 kDefaultDailyGoal = 14400;

// The stored study figures of one user, as a timer screen holds them.
struct StudyFigures {
    qint64 todaySeconds = 0;
    qint64 weekSeconds = 0;
    qint64 totalSeconds = 0;
    int streakDays = 0;
    qint64 dailyGoal = kDefaultDailyGoal;
    QString lastStudyDate;   // empty: none
    QString lastAppOpenDate; // empty: none
};

// 00:00:00; hours are not capped.
QString formatClock(qint64 seconds);
// "4h 0m": whole hours and minutes, seconds dropped.
QString formatDuration(qint64 seconds);
// The day's time over the goal, clamped to 0..1; 0 for a goal of 0 or less.
double dayProgress(qint64 daySeconds, qint64 goal);
// The whole part of the progress in per cent, with "%".
QString progressPercent(qint64 daySeconds, qint64 goal);

// The new-day rule: a stored day other than today no longer counts as
// today, and a stored day of another calendar week no longer counts for the
// week. True when something changed.
bool applyNewDay(StudyFigures& f, const QDate& today);

// The streak rule on opening the timer screen.
struct StreakStep {
    bool write = false;   // the dates differed: the streak fields are stored
    bool changed = false; // the streak or the date in memory changed
    int streakDays = 0;
    QString lastAppOpenDate;
};
// std::nullopt when the stored date is not a date.
std::optional<StreakStep> streakOnOpen(const QString& lastAppOpenDate, int streakDays, const QDate& today);

// What one save writes. The stored totals grow by the unsaved seconds only;
// a stored day (or week) other than today's is replaced instead.
struct SavePlan {
    bool todayReplaces = false; // false: todaySeconds grows by todayValue
    qint64 todayValue = 0;
    bool weekReplaces = false;
    qint64 weekValue = 0;
    qint64 totalIncrement = 0;
    // Day documents to add to: today always, earlier days with unsaved time.
    QMap<QDate, qint64> dayIncrements;
    StudyFigures after; // the figures in memory once the save is stored
};
SavePlan planSave(const StudyFigures& f, const QMap<QDate, qint64>& unsaved, const QDate& today);

// The daily goal from the dialog's fields: unreadable text counts as 0;
// std::nullopt for a goal of 0 or less.
std::optional<qint64> goalFromFields(const QString& hours, const QString& minutes);

} // namespace zv::app::time
