/*
 * Tests date and time formatting with pattern letters, time-zone handling, date keys, short times
 * and SHA-1 hex digests. Expected strings use English month and day names. The cases loop over
 * tables, so the output names each failing pattern.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "platform/format/date_format.h"
#include "platform/format/sha1.h"

using namespace zv;

TEST(DateFormat, PatternsOfTheScreens)
{
    const QDateTime exam(QDate(2027, 2, 4), QTime(0, 0));
    const QDateTime evening(QDate(2026, 12, 13), QTime(18, 5, 9));
    struct Case {
        QDateTime at;
        const char* pattern;
        const char* expected;
    };
    // The letter count picks the form: d or dd pads the day, MMM or MMMM give the short or full
    // month name, EEE or EEEE the day name, y the full year and yy two digits. Quoted text is
    // literal, and '' inside quotes is an apostrophe.
    const Case cases[] = {
        {exam, "d MMM, y", "4 Feb, 2027"},
        {exam, "dd/MM/yyyy", "04/02/2027"},
        {exam, "EEEE, MMMM d", "Thursday, February 4"},
        {exam, "EEE d MMM yy", "Thu 4 Feb 27"},
        {evening, "h:mm a", "6:05 PM"},
        {evening, "HH:mm:ss", "18:05:09"},
        {evening, "'at' h 'o''clock'", "at 6 o'clock"},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 7)), "hh:mm a", "12:07 AM"},
    };
    // On a 12-hour clock hour 0 prints as 12, so 00:07 formatted with hh:mm a gives 12:07 AM.
    for (const Case& c : cases)
        EXPECT_EQ(formatDate(c.at, QString::fromLatin1(c.pattern)), QString::fromUtf8(c.expected)) << c.pattern;
    EXPECT_EQ(formatDate(QDate(2027, 2, 4), QStringLiteral("d MMM, y")), QStringLiteral("4 Feb, 2027"));
    // An invalid date-time formats to an empty string.
    EXPECT_TRUE(formatDate(QDateTime(), QStringLiteral("d MMM, y")).isEmpty());
}

TEST(DateFormat, FormatsTheWallClockOfTheGivenZone)
{
    const QDateTime utc(QDate(2027, 2, 3), QTime(21, 30), QTimeZone::utc());
    // 21:30 UTC plus the zone's five hours is 2:30 AM on the next day, so the output shows the
    // zone's wall clock, not UTC.
    EXPECT_EQ(formatDate(utc.toTimeZone(QTimeZone("Asia/Karachi")), QStringLiteral("d MMM, y h:mm a")),
              QStringLiteral("4 Feb, 2027 2:30 AM"));
}

TEST(DateFormat, LocalDateKeyAndShortTime)
{
    EXPECT_EQ(localDateKey(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    // The year is zero-padded to four digits.
    EXPECT_EQ(localDateKey(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
    // An invalid date gives an empty key.
    EXPECT_TRUE(localDateKey(QDate()).isEmpty());

    struct Case {
        QTime t;
        const char* twelve;
        const char* twentyFour;
    };
    const Case cases[] = {
        {QTime(9, 5), "9:05 AM", "09:05"},
        {QTime(12, 30), "12:30 PM", "12:30"},
        {QTime(0, 30), "12:30 AM", "00:30"},
        {QTime(21, 30), "9:30 PM", "21:30"},
    };
    for (const Case& c : cases) {
        // The default is 12-hour time with no leading zero on the hour; passing true gives
        // zero-padded 24-hour time.
        EXPECT_EQ(shortTime(c.t), QString::fromLatin1(c.twelve));
        EXPECT_EQ(shortTime(c.t, true), QString::fromLatin1(c.twentyFour));
    }
}

TEST(Sha1, KnownDigests)
{
    // The digest of empty input, written as lowercase hex.
    EXPECT_EQ(sha1Hex(""), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    EXPECT_EQ(sha1Hex("abc"), QStringLiteral("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // Non-ASCII text is hashed as UTF-8 bytes; a SHA-1 digest is 20 bytes, so it takes 40 hex
    // characters.
    EXPECT_EQ(sha1Hex(QString::fromUtf8("CA_Notes/Économie.pdf").toUtf8()).size(), 40);
}
