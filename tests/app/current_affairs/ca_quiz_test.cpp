// The quiz and result screens: one comparison for colour and score, exact
// percentages, and a pending advance that never outlives its question.
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/CSS/CurrentAffairs/CurrentAffairs.h"
#include "ca_fixture.h"

using namespace zv;
using namespace zv::test;

namespace {
// Drives the practice quiz screen through a set of tests. Each test writes an exercise file into a
// temporary folder and starts a quiz screen on it with a chosen pause before advancing. It then
// clicks options by accessible name and checks the right/wrong marks, the score, the pending
// advance and the result screen that replaces the quiz. In the three-question fixture one answer
// is stored in a different case with spaces around it, and the test expects it to match the option
// "The Hague".
const char* kThree = R"([
 {"question":"Capital of Canada?","options":["Toronto","Ottawa","Montreal","Vancouver"],"answer":"Ottawa"},
 {"question":"Seat of the ICJ?","options":["Geneva","The Hague","Paris","Rome"],"answer":" the hague "},
 {"question":"UNSC permanent members?","options":["3","5","7","9"],"answer":"5"}
])";
}

class CaQuiz : public CaScreenTest {
protected:
    // Writes the bytes into the temporary folder and returns the full path. A failed open is only
    // a non-fatal expectation, so the path is returned either way.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // The folder ends with a slash so the file name can be appended to it. advanceMs is the pause
    // between answering and moving on. resultScreen builds the final screen from the percentage,
    // the question count and the recorded answers. pump(20) lets the screen start loading before
    // the caller waits for options.
    kinds::QuizScreen* start(const QString& file, int advanceMs = 1000)
    {
        kinds::QuizConfig c;
        c.folder = dir.path() + "/";
        c.advanceMs = advanceMs;
        c.resultScreen = [](int pct, int n, const QList<kinds::QuizAnswer>& a) {
            return new app::current_affairs::CAPracticeResultScreen(pct, n, a);
        };
        auto* q = new kinds::QuizScreen(c, file);
        open(q);
        pump(20);
        return q;
    }
    // Options are matched by their accessible name, not their visible text. A name that no row
    // carries gives nullptr.
    QPushButton* option(kinds::QuizScreen* q, const QString& text)
    {
        for (auto* b : q->optionRows())
            if (b->accessibleName() == text) return b;
        return nullptr;
    }
    QTemporaryDir dir;
};

TEST_F(CaQuiz, TwoOfThreeScoreSixtySixAndTheResultReplacesTheQuiz)
{
    write("Ex.json", kThree);
    auto* below = nav->top();
    // A 50 ms pause keeps each automatic advance short enough for waitFor.
    auto* q = start("Ex.json", 50);
    ASSERT_TRUE(waitFor([&] { return !q->optionRows().isEmpty(); }));
    EXPECT_TRUE(findByText(q, "Question 1 of 3"));
    click(option(q, "Ottawa"));
    EXPECT_EQ(option(q, "Ottawa")->accessibleDescription(), "right");
    ASSERT_TRUE(waitFor([&] { return q->currentIndex() == 1; }));
    // Differs only in case and white space: right, and shown right.
    click(option(q, "The Hague"));
    EXPECT_EQ(option(q, "The Hague")->accessibleDescription(), "right");
    EXPECT_EQ(q->score(), 2);
    ASSERT_TRUE(waitFor([&] { return q->currentIndex() == 2; }));
    click(option(q, "7"));
    EXPECT_EQ(option(q, "7")->accessibleDescription(), "wrong");
    EXPECT_EQ(option(q, "5")->accessibleDescription(), ""); // a wrong choice never reveals the right one
    ASSERT_TRUE(waitFor([&] { return top<app::current_affairs::CAPracticeResultScreen>() != nullptr; }));
    auto* r = top();
    // Two right out of three is 66.67 percent and is shown as 66, so the percentage is cut down,
    // not rounded.
    EXPECT_TRUE(findByText(r, "Score: 66%"));
    EXPECT_TRUE(findByText(r, "Correct Answers: 2/3"));
    EXPECT_TRUE(findByText(r, "Your answer: The Hague"));
    nav->pop();
    pump(10);
    // Popping the result returns straight to the screen that was below the quiz, so the result
    // replaced the quiz rather than being pushed on top of it.
    EXPECT_EQ(nav->top(), below);
}

TEST_F(CaQuiz, ASecondTapChangesNothingAndSkipDuringThePauseAdvancesOnce)
{
    write("Ex.json", kThree);
    // A 5000 ms pause keeps the advance pending for the whole test, so only Skip moves the quiz
    // on.
    auto* q = start("Ex.json", 5000);
    ASSERT_TRUE(waitFor([&] { return !q->optionRows().isEmpty(); }));
    click(option(q, "Toronto"));
    click(option(q, "Ottawa"));
    // The second tap, on the right option, must neither raise the score nor add a second answer.
    EXPECT_EQ(q->score(), 0);
    EXPECT_EQ(q->answers().size(), 1);
    EXPECT_TRUE(q->advancePending());
    click(findByText(q, "Skip"));
    EXPECT_EQ(q->currentIndex(), 1);
    EXPECT_FALSE(q->advancePending());
    // Waiting after the skip shows that the cancelled advance does not fire later and move the
    // quiz a second time.
    pump(50);
    EXPECT_EQ(q->currentIndex(), 1);
    // Skipping the last question ends the quiz at once; a skip records nothing.
    click(findByText(q, "Skip"));
    click(findByText(q, "Skip"));
    ASSERT_TRUE(waitFor([&] { return top<app::current_affairs::CAPracticeResultScreen>() != nullptr; }));
    EXPECT_TRUE(findByText(top(), "Score: 0%"));
    EXPECT_TRUE(findByText(top(), "Correct Answers: 0/3"));
}

TEST_F(CaQuiz, ClosingDuringThePauseLeavesNothingPending)
{
    write("Ex.json", kThree);
    // After the pop, 300 ms is three times the 100 ms pause, so a leftover advance would have had
    // time to push a result.
    auto* q = start("Ex.json", 100);
    ASSERT_TRUE(waitFor([&] { return !q->optionRows().isEmpty(); }));
    click(option(q, "Ottawa"));
    QPointer<kinds::QuizScreen> guard(q);
    const int depth = nav->depth();
    nav->pop();
    pump(300);
    EXPECT_EQ(nav->depth(), depth - 1);
    EXPECT_FALSE(top<app::current_affairs::CAPracticeResultScreen>());
}

TEST_F(CaQuiz, MissingEmptyOrMalformedExercisesShowAnErrorWithAWayBack)
{
    write("Empty.json", "[]");
    write("Bad.json", "{ not json");
    write("Shape.json", R"([{"question":"q"}])");
    for (const char* file : {"Empty.json", "Bad.json", "Shape.json", "Missing.json"}) {
        auto* q = start(file);
        // Each file must end in error text rather than questions, whether it is absent, empty,
        // unparsable or missing options and answer.
        ASSERT_TRUE(waitFor([&] { return !q->errorText().isEmpty(); })) << file;
        EXPECT_TRUE(findByText(q, "No MCQs available")) << file;
        auto* back = findByName(q, "Back");
        ASSERT_TRUE(back) << file;
        click(back);
        ASSERT_TRUE(waitFor([&] { return nav->top() != q; })) << file;
    }
    // At least one log line is expected per file, four in all.
    EXPECT_GE(log().count("Error loading JSON: "), 4);
}

TEST_F(CaQuiz, BundledExerciseRunsToTheResult)
{
    // Exercise2.json is a bundled exercise, not one written to the temporary folder. Since ten
    // skips reach a 0/10 result, it holds exactly ten questions.
    auto* q = new app::current_affairs::CaQuizScreen("Exercise2.json");
    open(q);
    ASSERT_TRUE(waitFor([&] { return !q->optionRows().isEmpty(); }));
    for (int i = 0; i < 10; ++i) {
        // Waiting for index i with no answer pending makes each skip land on a new question.
        ASSERT_TRUE(waitFor([&] { return q->currentIndex() == i && !q->answered(); })) << i;
        q->skip();
    }
    ASSERT_TRUE(waitFor([&] { return top<app::current_affairs::CAPracticeResultScreen>() != nullptr; }));
    EXPECT_TRUE(findByText(top(), "Correct Answers: 0/10"));
}
