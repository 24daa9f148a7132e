/*
 * Pure helpers for the weekly study chart and its cards. They take hours keyed by the names from
 * dayNames() and derive the chart axis, the bar stubs, the average over study days and the earned
 * achievements. The only state is the one static list of day names.
 */
#include "app/TimeModule/analytics_rules.h"

#include <cmath>

namespace zv::app::time {

const QStringList& dayNames()
{
    static const QStringList names = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return names;
}

ChartAxis chartAxis(const QMap<QString, double>& hoursByDay)
{
    double m = 0;
    for (double v : hoursByDay)
        m = std::max(m, v);
    ChartAxis a;
    // The largest value gets two hours of headroom, rounded up: 6.4 gives ceil(8.4) = 9 with
    // labels every 2, and 9.5 gives 12 with labels every 5.
    a.max = m == 0 ? 8 : int(std::ceil(m + 2));
    a.interval = a.max > 10 ? 5 : 2;
    return a;
}

double barHeight(double hours) { return hours > 0 ? hours : 0.1; }

double averagePerStudyDay(const QMap<QString, double>& hoursByDay)
{
    double sum = 0;
    int days = 0;
    for (double v : hoursByDay) {
        sum += v;
        if (v > 0)
            ++days;
    }
    // Days with zero hours add nothing and are not counted, so {Mon 2, Tue 0, Wed 4} gives 6 / 2 =
    // 3.0.
    return days > 0 ? sum / days : 0.0;
}

QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

QList<Achievement> achievements(int streak, int totalHours, double weekHours, const QMap<QString, double>& hoursByDay)
{
    QList<Achievement> out;
    if (streak > 4)
        out.append({QStringLiteral("🔥"), QString::number(streak) + QStringLiteral(" Day Streak!"), QStringLiteral("Keep it going")});
    // Above 99 hours the badge shows the real total; from 50 to 99 it shows the fixed "50 Hours"
    // badge.
    if (totalHours > 99)
        out.append({QStringLiteral("⭐"), QString::number(totalHours) + QStringLiteral(" Hours"), QStringLiteral("Total study time")});
    else if (totalHours > 49)
        out.append({QStringLiteral("⭐"), QStringLiteral("50 Hours"), QStringLiteral("Total study time")});
    // An empty map can never be perfect. A missing day reads as 0 through value(), so every one of
    // the seven names needs positive hours.
    bool perfect = !hoursByDay.isEmpty();
    for (const QString& d : dayNames())
        perfect = perfect && hoursByDay.value(d) > 0;
    if (perfect)
        out.append({QStringLiteral("🎯"), QStringLiteral("Perfect Week"), QStringLiteral("7 days in a row")});
    if (weekHours >= 20.0)
        out.append({QStringLiteral("🚀"), QStringLiteral("Super Productive!"), oneDecimal(weekHours) + QStringLiteral("h this week")});
    return out;
}

} // namespace zv::app::time
