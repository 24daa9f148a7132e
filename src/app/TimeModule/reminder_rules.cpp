/*
 * Turns planned study sessions, each a start-time text with weekday names, into concrete times. It
 * parses 12- or 24-hour texts into a QTime, finds the next date each weekday falls on, and lists
 * the soonest occurrences labelled "Today", "Tomorrow" or by day name. upcomingSessions chains
 * parseSessionTime, formatUpcomingTime, weekdayNumber and nextOccurrence. The alert helpers stand
 * apart from that chain: they give a weekly slot a few minutes before a session and a repeatable
 * notification id. No function keeps state.
 */
#include "app/TimeModule/reminder_rules.h"

#include <QTimeZone>
#include <algorithm>

#include "platform/base/log.h"

namespace zv::app::time {

std::optional<QTime> parseSessionTime(const QString& text)
{
    // A text without exactly one colon, such as "9" or "1:2:3", gives none without logging.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    int hour = parts[0].trimmed().toInt(&ok);
    if (!ok) {
        zlog(QStringLiteral("Error parsing time: FormatException: Invalid number \"") + parts[0] + QLatin1Char('"'));
        return std::nullopt;
    }
    // "05 AM" splits into minute "05" and period "AM"; an empty remainder leaves minuteText empty,
    // so toInt fails and the log shows empty quotes.
    const QStringList rest = parts[1].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString minuteText = rest.value(0);
    const int minute = minuteText.toInt(&ok);
    if (!ok) {
        zlog(QStringLiteral("Error parsing time: FormatException: Invalid number \"") + minuteText + QLatin1Char('"'));
        return std::nullopt;
    }
    // Traces: "12:30 AM" gives hour 0, "1:15 pm" gives 13 and "21:30" with no period stays 21;
    // "13:00 PM" becomes 25 and is rejected by isValid below.
    const QString period = rest.value(1).toUpper();
    if (period == QLatin1String("PM") && hour != 12)
        hour += 12;
    else if (period == QLatin1String("AM") && hour == 12)
        hour = 0;
    const QTime t(hour, minute);
    if (!t.isValid())
        return std::nullopt; // 25:70 is no time of day
    return t;
}

QString formatUpcomingTime(int h, int m)
{
    // 0 folds to 12 AM, 12 stays 12 PM and 13 becomes 01 PM; the AM/PM suffix follows the unfolded
    // h.
    int hour = h <= 12 ? h : h - 12;
    if (hour == 0) hour = 12;
    return QString::number(hour).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(m).rightJustified(2, QLatin1Char('0')) + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

int weekdayNumber(const QString& day)
{
    static const QStringList names = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // indexOf gives -1 for an unknown or differently cased name, which becomes 0 here.
    return int(names.indexOf(day)) + 1;
}

QDateTime nextOccurrence(const QDateTime& now, int weekday, QTime t)
{
    // The double modulo keeps the offset in 0..6 even for a negative difference: from a Friday (5)
    // to Monday (1), (1-5)%7 is -4, plus 7 is 3, so three days ahead.
    const int d = ((weekday - now.date().dayOfWeek()) % 7 + 7) % 7;
    QDateTime at(now.date().addDays(d), t, now.timeZone());
    // The same weekday whose time has already passed today moves seven days on.
    if (at < now)
        at = QDateTime(now.date().addDays(d + 7), t, now.timeZone());
    return at;
}

int sessionAlertId(const QString& documentId, int weekday)
{
    // FNV-1a: the same id in every run, unlike a seeded hash.
    quint32 h = 2166136261u;
    for (char c : documentId.toUtf8()) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    // The low 27 bits of the hash, shifted above three weekday bits and ORed with the base bit,
    // keep every id in [2^30, 2^31); documents whose hashes share those 27 bits get the same id.
    return kSessionAlertBase | int(((h & 0x07FFFFFFu) << 3) | quint32(weekday & 7));
}

AlertSlot alertSlotBefore(int weekday, QTime start, int minutesBefore)
{
    const int m = start.hour() * 60 + start.minute() - minutesBefore;
    if (m >= 0)
        return {weekday, QTime(m / 60, m % 60)};
    // The wrap covers one day: start 00:03 minus 5 gives -2, plus 1440 is 1438, so 23:58 on the
    // previous weekday, with Monday wrapping to Sunday (7).
    const int wrapped = m + 24 * 60;
    return {weekday == 1 ? 7 : weekday - 1, QTime(wrapped / 60, wrapped % 60)};
}

QList<UpcomingSession> upcomingSessions(const QList<PlannedSession>& sessions, const QDateTime& now, int max)
{
    QList<UpcomingSession> out;
    for (const PlannedSession& s : sessions) {
        const auto start = parseSessionTime(s.startTime);
        if (!start)
            continue;
        const QString time = formatUpcomingTime(start->hour(), start->minute());
        for (const QString& day : s.days) {
            const int n = weekdayNumber(day);
            if (n == 0)
                continue;
            const QDateTime at = nextOccurrence(now, n, *start);
            // Calendar-day distance: a session later today gives 0, while one whose time passed
            // today gives 7 and is labelled by its day name.
            const qint64 d = now.date().daysTo(at.date());
            QString when;
            if (d == 0)
                when = QStringLiteral("Today at ") + time;
            else if (d == 1)
                when = QStringLiteral("Tomorrow at ") + time;
            else
                when = day + QStringLiteral(" at ") + time;
            out.append(UpcomingSession{s.subject, time, when, at});
        }
    }
    // Stable, so entries at the same moment keep the order of the sessions and of their day lists.
    std::stable_sort(out.begin(), out.end(),
                     [](const UpcomingSession& a, const UpcomingSession& b) { return a.scheduledDate < b.scheduledDate; });
    if (out.size() > max)
        out.resize(max);
    return out;
}

QString sessionAlertTitle(const QString& subject) { return QStringLiteral("Upcoming Session: ") + subject; }

QString sessionAlertBody(const QString& subject)
{
    // The five minutes are fixed text and do not follow the minutesBefore passed to
    // alertSlotBefore.
    return QStringLiteral("Your ") + subject + QStringLiteral(" session starts in 5 minutes. Get ready!");
}

} // namespace zv::app::time
