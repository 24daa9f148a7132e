/*
 * Formats dates and times by walking a pattern: quoted text is copied, each run of one ASCII
 * letter becomes a field through field(), and any other character passes through. Month and day
 * names come from fixed English tables, so output does not follow the system locale. The public
 * functions return empty text for invalid input; a date alone is formatted at midnight, and
 * shortTime passes an invalid date, so date letters there give empty text.
 */
#include "platform/format/date_format.h"
#include "platform/format/sha1.h"

#include <QCryptographicHash>

namespace zv {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QString pad(int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }

QString field(QChar letter, int n, const QDate& d, const QTime& t)
{
    switch (letter.unicode()) {
    case 'y': {
        if (!d.isValid()) return {};
        const int y = d.year();
        // "yy" keeps the last two digits and folds negative years: 2027 gives "27", -5 gives (-5 +
        // 100) % 100 = 95.
        if (n == 2) return pad(((y % 100) + 100) % 100, 2);
        // Other counts pad to the run length: "y" on 2027 gives "2027", "yyyy" on 987 gives
        // "0987".
        return pad(y, n);
    }
    case 'M':
    // L is handled exactly like M.
    case 'L': {
        if (!d.isValid()) return {};
        const QString name = QString::fromLatin1(kMonths[d.month() - 1]);
        if (n >= 4) return name;
        if (n == 3) return name.left(3);
        // One or two letters give the number: "M" is "2", "MM" is "02" for February.
        return pad(d.month(), n);
    }
    case 'd':
        return d.isValid() ? pad(d.day(), n) : QString();
    case 'E': {
        if (!d.isValid()) return {};
        // dayOfWeek runs 1 (Monday) to 7 (Sunday), matching the table order.
        const QString name = QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
        return n >= 4 ? name : name.left(3);
    }
    case 'H':
        return t.isValid() ? pad(t.hour(), n) : QString();
    case 'h': {
        if (!t.isValid()) return {};
        // The 12-hour clock maps 0 to 12 and 13 to 1.
        const int h = t.hour() % 12;
        return pad(h == 0 ? 12 : h, n);
    }
    case 'm':
        return t.isValid() ? pad(t.minute(), n) : QString();
    case 's':
        return t.isValid() ? pad(t.second(), n) : QString();
    case 'a':
        return t.isValid() ? QString::fromLatin1(t.hour() < 12 ? "AM" : "PM") : QString();
    default:
        // Unknown letters are copied as the run: "QQ" stays "QQ".
        return QString(n, letter);
    }
}

QString format(const QDate& d, const QTime& t, const QString& pattern)
{
    QString out;
    const qsizetype len = pattern.size();
    for (qsizetype i = 0; i < len;) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text; '' is a quote.
            if (i + 1 < len && pattern[i + 1] == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < len) {
                if (pattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < len && pattern[i + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += pattern[i++];
            }
            continue;
        }
        // Non-ASCII letters are copied one by one and never treated as fields.
        if (!c.isLetter() || c.unicode() > 127) {
            out += c;
            ++i;
            continue;
        }
        // Counts the run of the same letter: "MMMM" gives n = 4 and the full month name.
        int n = 0;
        while (i < len && pattern[i] == c) {
            ++n;
            ++i;
        }
        out += field(c, n, d, t);
    }
    return out;
}

} // namespace

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    if (!dt.isValid()) return {};
    return format(dt.date(), dt.time(), pattern);
}

QString formatDate(const QDate& d, const QString& pattern)
{
    if (!d.isValid()) return {};
    // Midnight makes time letters render as 0, or 12 AM in the 12-hour form.
    return format(d, QTime(0, 0), pattern);
}

QString localDateKey(const QDate& d)
{
    if (!d.isValid()) return {};
    // Each part is zero-padded: 4 Feb 2027 gives "2027-02-04".
    return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') + pad(d.day(), 2);
}

QString shortTime(const QTime& t, bool twentyFourHour)
{
    if (!t.isValid()) return {};
    // 9:05 gives "9:05 AM" from "h:mm a" and "09:05" from "HH:mm".
    return format(QDate(), t, twentyFourHour ? QStringLiteral("HH:mm") : QStringLiteral("h:mm a"));
}

QString sha1Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

} // namespace zv
