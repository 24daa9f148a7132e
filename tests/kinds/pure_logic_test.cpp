/*
 * Covers the pure helpers behind the kinds code, with no cloud involved. These are title cleaning,
 * URI component encoding, extracting a storage object path from a location, safe local file names,
 * parsing and loading exercise JSON, answer comparison, integer percentages, and grouping years by
 * label and filter text. Each test feeds fixed inputs and checks exact outputs, so the case tables
 * act as a specification. Only ObjectPath needs a fixture, because it reads the storage host from
 * config().
 */
#include <gtest/gtest.h>

#include "kinds/mcq.h"
#include "kinds/pdf_location.h"
#include "kinds/year_groups.h"
#include "support/fixture.h"

using namespace zv::kinds;

TEST(CleanedTitle, KeepsLettersDigitsAndTurnsSpaces)
{
    // Each case pairs an input title with its exact cleaned form.
    struct Case { QString in, out; };
    const Case cases[] = {
        {"CA 2020 - Question 5", "CA_2020_-_Question_5"},
        {"GDP & Growth: 2024/25", "GDP__Growth_202425"},
        {"Key Terms (2025)", "Key_Terms_2025"},
        {"a\tb", "a\tb"},          // other white space stays
        {"Ünïcode é", "ncode_"},   // non-ASCII letters go
        {"", ""},
    };
    // The input is streamed on failure so the failing case is visible.
    for (const auto& c : cases) EXPECT_EQ(cleanedTitle(c.in), c.out) << c.in.toStdString();
}

TEST(EncodeUriComponent, EncodesSlashAndSpaceAsHex)
{
    EXPECT_EQ(encodeUriComponent("CA_solved_pastpapers/2024/3.pdf"), "CA_solved_pastpapers%2F2024%2F3.pdf");
    // "+" is encoded as %2B, so it cannot be read back as a space.
    EXPECT_EQ(encodeUriComponent("a b+c"), "a%20b%2Bc");
    // These punctuation characters are left unescaped.
    EXPECT_EQ(encodeUriComponent("-_.!~*'()"), "-_.!~*'()");
    // A non-ASCII character is encoded as its UTF-8 bytes.
    EXPECT_EQ(encodeUriComponent("é"), "%C3%A9");
}

class ObjectPath : public zv::test::ZTest {};

TEST_F(ObjectPath, DecodesOnceSoPercentAndQuestionMarkSurvive)
{
    const QString host = zv::config().storageHost;
    const QString base = "https://" + host + "/v0/b/bucket/o/";
    // A path of nullopt means no path can be extracted from the location.
    struct Case { QString location; std::optional<QString> path; };
    const Case cases[] = {
        {base + "CA_solved_pastpapers%2F2024%2F3.pdf?alt=media&token=abc", "CA_solved_pastpapers/2024/3.pdf"},
        {base + "Notes%2F100%2525%20sure.pdf?alt=media", "Notes/100%25 sure.pdf"},
        {base + "Notes%2FWhy%3F.pdf?alt=media&token=t", "Notes/Why?.pdf"},
        {"https://" + host + "/v0/b/bucket/o", std::nullopt},
        {"https://" + host + "/v0/b/bucket/o/", std::nullopt},
        {"CA_Notes/plain path.pdf", "CA_Notes/plain path.pdf"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(objectPathFromLocation(c.location), c.path) << c.location.toStdString();
}

TEST(SafeFileName, NeverLeavesTheFolder)
{
    // Slashes are removed and dots are kept, so the result has no path separator.
    EXPECT_EQ(safeFileName("../../etc/passwd"), "....etcpasswd");
    // A name that is empty or just ".." falls back to "document".
    EXPECT_EQ(safeFileName(".."), "document");
    EXPECT_EQ(safeFileName(""), "document");
    // Backslashes and newlines are removed as well.
    EXPECT_EQ(safeFileName("a\\b\nc"), "abc");
    EXPECT_EQ(safeFileName("ca_note_x_ID1"), "ca_note_x_ID1");
}

TEST(Exercise, ParsesItemsInFileOrder)
{
    // Unknown keys such as "extra" are ignored, and items keep their file order.
    const auto r = parseExercise(R"([{"question":"Q1","options":["a","b","c","d"],"answer":"b"},
                                     {"question":"Q2","options":["w","x","y","z"],"answer":"z","extra":1}])");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_EQ(r.items[0].question, "Q1");
    EXPECT_EQ(r.items[1].options, QStringList({"w", "x", "y", "z"}));
    EXPECT_EQ(r.items[1].answer, "z");
}

TEST(Exercise, MalformedFilesGiveAnError)
{
    // The bad inputs are empty text, non-JSON, an object instead of an array, a non-object
    // element, missing options, non-string options and a missing question. Each must fail with no
    // partial items.
    for (const char* bad : {"", "not json", "{\"question\":\"x\"}", "[1]", R"([{"question":"q","answer":"a"}])",
                            R"([{"question":"q","options":[1,2],"answer":"a"}])", R"([{"options":["a"],"answer":"a"}])"}) {
        const auto r = parseExercise(bad);
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_TRUE(r.items.isEmpty()) << bad;
    }
    // An empty array is a valid exercise with zero items.
    const auto empty = parseExercise("[]");
    EXPECT_TRUE(empty.ok());
    EXPECT_TRUE(empty.items.isEmpty());
    // A missing asset file is an error, not an empty exercise.
    EXPECT_FALSE(loadExerciseAsset("assets/NoSuchFolder/Exercise1.json").ok());
}

TEST(Quiz, OneComparisonAndIntegerPercentages)
{
    // Comparison trims spaces and ignores case, but the whole answer must match.
    EXPECT_TRUE(answerMatches("  Islamabad ", "islamabad"));
    EXPECT_TRUE(answerMatches("UN", "un"));
    EXPECT_FALSE(answerMatches("UNO", "UN"));
    // Worked: 2 of 3 is 66.6…%, which is truncated to 66, not rounded.
    EXPECT_EQ(percentage(2, 3), 66);
    EXPECT_EQ(percentage(29, 100), 29);
    EXPECT_EQ(percentage(57, 100), 57); // 0.57 * 100 is 56.99... in floating point
    EXPECT_EQ(percentage(0, 7), 0);
    EXPECT_EQ(percentage(7, 7), 100);
    // A zero total gives 0 instead of dividing by zero.
    EXPECT_EQ(percentage(0, 0), 0);
    EXPECT_EQ(exerciseFileName(3), "Exercise3.json");
}

TEST(YearGroups, FiltersByTextAndDropsEmptyGroups)
{
    const QList<int> years{2026, 2025, 2024, 2023, 2022, 2021, 2020};
    // One group whose range covers all seven years.
    const QList<YearGroup> one{{"2020–2026", 2020, 2026}};
    EXPECT_EQ(groupYears(years, one, "").value(0).years, years);
    // The filter matches year text as a substring: "202" keeps all seven years, while "2024" keeps
    // one.
    EXPECT_EQ(groupYears(years, one, "202").value(0).years.size(), 7);
    EXPECT_EQ(groupYears(years, one, "2024").value(0).years, QList<int>{2024});
    // A group left with no matching year is dropped; the filter is not trimmed, so " 2024" matches
    // nothing.
    EXPECT_TRUE(groupYears(years, one, "19").isEmpty());
    EXPECT_TRUE(groupYears(years, one, " 2024").isEmpty());

    // examinerReportGroups supplies the groups. 2019 and 2018 fall in the group labelled 2011–2020
    // and keep their given order.
    const auto reports = groupYears({2019, 2018}, examinerReportGroups(), "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].label, "2011–2020");
    EXPECT_EQ(reports[0].years, (QList<int>{2019, 2018}));
    EXPECT_EQ(groupYears({2019, 2018}, examinerReportGroups(), "19").value(0).years, QList<int>{2019});
    // 2030 falls in no examiner group, so no group survives.
    EXPECT_TRUE(groupYears({2030}, examinerReportGroups(), "").isEmpty());
}

TEST(Exercise, BundledCurrentAffairsExercisesAreFullAndConsistent)
{
    // Bundled exercises 1 to 7 must each parse, have at least ten items, and give four options per
    // item with the answer among them.
    for (int k = 1; k <= 7; ++k) {
        const auto r = loadExerciseAsset("assets/CA_Exercises/" + exerciseFileName(k));
        ASSERT_TRUE(r.ok()) << k << ": " << r.error.toStdString();
        EXPECT_GE(r.items.size(), 10) << k;
        for (const auto& item : r.items) {
            EXPECT_EQ(item.options.size(), 4) << item.question.toStdString();
            EXPECT_TRUE(item.options.contains(item.answer)) << item.question.toStdString();
        }
    }
    // There is no eighth bundled exercise.
    EXPECT_FALSE(loadExerciseAsset("assets/CA_Exercises/Exercise8.json").ok());
}
