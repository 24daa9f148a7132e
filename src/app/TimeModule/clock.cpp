/*
 * Provides one replaceable clock for the time module, plus date-key and week helpers built on it.
 * setClock swaps the function that now() and today() read. The date helpers return empty or
 * invalid results for invalid input, so bad dates never compare equal.
 */
#include "app/TimeModule/clock.h"

#include <QRegularExpression>

namespace zv::app::time {

namespace {
std::function<QDateTime()>& clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime now()
{
    const auto& fn = clockFn();
    // An empty function falls back to the system clock.
    return fn ? fn() : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

void setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

QString reminderZoneId() { return QStringLiteral("Asia/Karachi"); }

QTimeZone reminderZone()
{
    // The zone is built once on the first call, and later calls return copies of it.
    static const QTimeZone zone(reminderZoneId().toUtf8());
    return zone;
}

QString dateKey(const QDate& d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QDate parseDateKey(const QString& key)
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // The pattern rejects text with anything before or after the date, so only the exact
    // ten-character form reaches QDate's parser.
    if (!re.match(key).hasMatch())
        return {};
    return QDate::fromString(key, Qt::ISODate);
}

QDate weekStart(const QDate& d)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Thursday (4) moves back 3 days to
    // Monday.
    return d.isValid() ? d.addDays(1 - d.dayOfWeek()) : QDate();
}

bool sameWeek(const QDate& a, const QDate& b)
{
    return a.isValid() && b.isValid() && weekStart(a) == weekStart(b);
}

} // namespace zv::app::time
