#pragma once
#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <functional>

namespace zv::app::time {

// "Now" for the time module: the study dates, the streak and the reminders
// read it, so tests can move the day without waiting for midnight.
QDateTime now();
// The calendar date of now() in its own zone.
QDate today();
// Replaces the clock; an empty function restores the system clock.
void setClock(std::function<QDateTime()> clock);

// The zone reminders are scheduled in.
QString reminderZoneId();
QTimeZone reminderZone();

// "YYYY-MM-DD"; an invalid date gives an empty text.
QString dateKey(const QDate& d);
// The date of a "YYYY-MM-DD" text, or an invalid date.
QDate parseDateKey(const QString& key);
// Monday of the calendar week that holds d.
QDate weekStart(const QDate& d);
bool sameWeek(const QDate& a, const QDate& b);

} // namespace zv::app::time
