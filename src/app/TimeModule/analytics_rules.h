#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zv::app::time {

// "Mon" ... "Sun", Monday first.
const QStringList& dayNames();

struct ChartAxis {
    int max = 8;
    int interval = 2;
};
// ceil(m + 2) for the largest value m, or 8 when m is 0; labels every 5
// above 10, else every 2.
ChartAxis chartAxis(const QMap<QString, double>& hoursByDay);
// A day without hours shows a stub of 0.1.
double barHeight(double hours);

// The sum over the days with study time, divided by their number; 0 when none.
double averagePerStudyDay(const QMap<QString, double>& hoursByDay);

struct Achievement {
    QString icon, title, subtitle;
};
QList<Achievement> achievements(int streak, int totalHours, double weekHours, const QMap<QString, double>& hoursByDay);

// One decimal, as the cards show it ("3.5").
QString oneDecimal(double v);

} // namespace zv::app::time
