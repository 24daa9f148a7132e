/*
 * Pure rules over StudyFigures: formatting of seconds, progress against the daily goal, the
 * new-day reset, the streak step on opening and the plan of one save. Nothing here reads or writes
 * storage; callers apply the results. Days are compared through the string keys made by dateKey.
 */
#include "app/TimeModule/study_rules.h"

#include "app/TimeModule/clock.h"

namespace zv::app::time {

static QString two(qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString formatClock(qint64 s)
{
    if (s < 0) s = 0;
    // 3725 seconds gives "01:02:05"; rightJustified never truncates, so 100 hours prints as
    // "100:00:00".
    return two(s / 3600) + QLatin1Char(':') + two((s % 3600) / 60) + QLatin1Char(':') + two(s % 60);
}

QString formatDuration(qint64 s)
{
    if (s < 0) s = 0;
    return QString::number(s / 3600) + QStringLiteral("h ") + QString::number((s % 3600) / 60) + QStringLiteral("m");
}

double dayProgress(qint64 day, qint64 goal)
{
    if (goal <= 0)
        return 0.0;
    const double p = double(day) / double(goal);
    // 7200 of a 14400 goal gives 0.5; a day past its goal stays at 1.
    return p < 0 ? 0.0 : (p > 1 ? 1.0 : p);
}

QString progressPercent(qint64 day, qint64 goal)
{
    // Integer arithmetic: 99.9 % of the goal reads 99%.
    qint64 pct = goal > 0 ? (qMax<qint64>(day, 0) * 100) / goal : 0;
    // A day above the goal caps at 100%.
    if (pct > 100) pct = 100;
    return QString::number(pct) + QLatin1Char('%');
}

bool applyNewDay(StudyFigures& f, const QDate& today)
{
    // An empty stored date means nothing was studied yet, so nothing is reset; lastStudyDate
    // itself is left for planSave to move.
    if (f.lastStudyDate.isEmpty() || f.lastStudyDate == dateKey(today))
        return false;
    f.todaySeconds = 0;
    if (!sameWeek(parseDateKey(f.lastStudyDate), today))
        f.weekSeconds = 0;
    return true;
}

std::optional<StreakStep> streakOnOpen(const QString& last, int streak, const QDate& today)
{
    StreakStep s;
    s.streakDays = streak;
    s.lastAppOpenDate = last;
    const QString key = dateKey(today);
    // Same day: the step returns the inputs unchanged with nothing to write.
    if (last == key)
        return s;
    if (last.isEmpty()) {
        s.write = s.changed = true;
        s.streakDays = 1;
        s.lastAppOpenDate = key;
        return s;
    }
    const QDate lastDate = parseDateKey(last);
    if (!lastDate.isValid())
        return std::nullopt;
    // Calendar days, so a day of 23 or 25 hours still counts as one.
    const qint64 d = lastDate.daysTo(today);
    s.write = true;
    // A gap of 1 extends the streak and more than 1 restarts it at 1; a stored date after today (d
    // below 1) writes the unchanged values.
    if (d == 1) {
        s.changed = true;
        s.streakDays = streak + 1;
        s.lastAppOpenDate = key;
    } else if (d > 1) {
        s.changed = true;
        s.streakDays = 1;
        s.lastAppOpenDate = key;
    }
    return s;
}

SavePlan planSave(const StudyFigures& f, const QMap<QDate, qint64>& unsaved, const QDate& today)
{
    SavePlan p;
    const QString key = dateKey(today);
    const QDate stored = parseDateKey(f.lastStudyDate);
    // Example: stored today with 600 s and unsaved {yesterday: 30, today: 90}: todayValue 90,
    // after.todaySeconds 690, total grows by 120 and the day documents get 30 and 90; the week
    // grows by 120 only if yesterday falls in today's week.
    qint64 todayNew = unsaved.value(today);
    qint64 weekNew = 0;
    qint64 all = 0;
    for (auto it = unsaved.begin(); it != unsaved.end(); ++it) {
        all += it.value();
        if (sameWeek(it.key(), today))
            weekNew += it.value();
        if (it.value() > 0)
            p.dayIncrements[it.key()] += it.value();
    }
    p.dayIncrements[today] += 0; // today's document is written on every save

    p.after = f;
    if (f.lastStudyDate == key) {
        p.todayValue = todayNew;
        p.after.todaySeconds = f.todaySeconds + todayNew;
    } else {
        // The stored day is not today, so today's stored value is overwritten with today's unsaved
        // seconds alone; earlier days reach only their day documents, the week and the total.
        p.todayReplaces = true;
        p.todayValue = todayNew;
        p.after.todaySeconds = todayNew;
    }
    if (sameWeek(stored, today)) {
        p.weekValue = weekNew;
        p.after.weekSeconds = f.weekSeconds + weekNew;
    } else {
        p.weekReplaces = true;
        p.weekValue = weekNew;
        p.after.weekSeconds = weekNew;
    }
    p.totalIncrement = all;
    p.after.totalSeconds = f.totalSeconds + all;
    p.after.lastStudyDate = key;
    return p;
}

std::optional<qint64> goalFromFields(const QString& hours, const QString& minutes)
{
    bool ok = false;
    qint64 h = hours.trimmed().toLongLong(&ok);
    // Unreadable text counts as 0, so "abc" hours and "45" minutes give 2700.
    if (!ok) h = 0;
    qint64 m = minutes.trimmed().toLongLong(&ok);
    if (!ok) m = 0;
    const qint64 goal = h * 3600 + m * 60;
    // Both fields zero, or a negative sum, give none.
    if (goal <= 0)
        return std::nullopt;
    return goal;
}

} // namespace zv::app::time
