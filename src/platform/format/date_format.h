#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace zv {

// Formats by an ICU-style pattern in the en_US locale: "d MMM, y" gives
// "4 Feb, 2027". Letters: d dd, M MM MMM MMMM, y yy yyyy, E EEE EEEE,
// h hh H HH, m mm, s ss, a; text in single quotes is copied.
QString formatDate(const QDateTime& dt, const QString& pattern);
QString formatDate(const QDate& d, const QString& pattern);
// The local date as "YYYY-MM-DD".
QString localDateKey(const QDate& d);
// Short time of day: "9:05 AM", "12:30 PM"; in 24-hour form "09:05", "21:30".
QString shortTime(const QTime& t, bool twentyFourHour = false);

} // namespace zv
