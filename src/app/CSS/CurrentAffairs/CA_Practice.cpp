/*
 * Builds the Current Affairs practice, syllabus and recommended-books screens by filling kinds
 * configs and handing them to the shared base classes. The practice config carries factories that
 * create an exercise or quiz screen from a file name. The quiz config in turn carries the factory
 * for the result screen, so control runs from practice to an exercise, or from practice to a quiz
 * and then to its result. Only the practice, syllabus and books screens are registered; the others
 * are reached through those factories.
 */
#include "app/CSS/CurrentAffairs/CurrentAffairs.h"

#include "platform/base/config.h"

namespace zv::app::current_affairs {

namespace {
// Shared by CaExerciseScreen1 and quiz(), so the exercise screens and the quiz both follow a
// change to this folder.
const QString kFolder = QStringLiteral("assets/CA_Exercises/");

kinds::PracticeConfig practice()
{
    kinds::PracticeConfig c;
    c.subject = QStringLiteral("Current Affairs");
    c.icon = QStringLiteral("edit");
    c.exercises = 7;
    // PracticeScreen calls these with a file name to open an exercise or a quiz; each call returns
    // a new screen, and no parent is set here.
    c.exerciseScreen = [](const QString& file) { return new CaExerciseScreen1(file); };
    c.quizScreen = [](const QString& file) { return new CaQuizScreen(file); };
    return c;
}

kinds::QuizConfig quiz()
{
    kinds::QuizConfig c;
    c.folder = kFolder;
    // QuizScreen supplies the score percentage, the question count and the answers, and the result
    // screen receives all three unchanged.
    c.resultScreen = [](int pct, int n, const QList<kinds::QuizAnswer>& answers) {
        return new CAPracticeResultScreen(pct, n, answers);
    };
    return c;
}
} // namespace

CaPracticeScreen::CaPracticeScreen() : kinds::PracticeScreen(practice()) {}
CaExerciseScreen1::CaExerciseScreen1(const QString& fileName)
    : kinds::ExerciseScreen({kFolder, kinds::HomeForm::Pushing}, fileName)
{
}
CaQuizScreen::CaQuizScreen(const QString& fileName) : kinds::QuizScreen(quiz(), fileName) {}
CAPracticeResultScreen::CAPracticeResultScreen(int percentage, int questions, const QList<kinds::QuizAnswer>& answers)
    : kinds::PracticeResultScreen(percentage, questions, answers)
{
}

ZV_REGISTER_SCREEN(CaPracticeScreen);

// ---- syllabus and books ----------------------------------------------------

namespace {
kinds::SyllabusConfig syllabus()
{
    // The four values fill SyllabusConfig in its member order. The remote URL is
    // config().syllabusBaseUrl with CA_syllabus.pdf appended directly, so that base needs its own
    // trailing separator.
    return {QStringLiteral("CURRENT AFFAIRS"), QStringLiteral("assets/CA_syllabus.pdf"),
            config().syllabusBaseUrl + QStringLiteral("CA_syllabus.pdf"), QStringLiteral("/ca_syllabus.pdf")};
}

QList<kinds::Book> books()
{
    const QString d = QStringLiteral("assets/CABooks/");
    // Each entry joins a title and its author with a newline and pairs them with a cover under
    // assets/CABooks/. RecommendedBooksScreen receives the books in this order.
    return {
        {QStringLiteral("Pakistan's Foreign Affairs\nAbdul Sattar."), d + QStringLiteral("Pakistan Foreign Affairs.jpg")},
        {QStringLiteral("Issues In Pakistan's Economy\nS. Akbar Zaidi"), d + QStringLiteral("Issues In Pakistan Economy.jpg")},
        {QStringLiteral("Pakistan-A Hard Country\nAnatol Lieven"), d + QStringLiteral("Pakistan-A Hard Country.jpg")},
        {QStringLiteral("Pakistan Beyond the Crisis State\nMaleeha Lodhi"), d + QStringLiteral("Pakistan Beyond the Crisis State.jpg")},
        {QStringLiteral("World Politics Trend and Transformation\nCharles W. Kegley & Shannon L. Blanton"),
         d + QStringLiteral("World_Politics_Trend_and_Transformation.jpg")},
        {QStringLiteral("International Relations\nJoshua S. Goldstein"), d + QStringLiteral("International Relations.jpg")},
        {QStringLiteral("The Age Of Deception\nMohamed ElBaradei"), d + QStringLiteral("The Age Of Deception.jpg")},
    };
}
} // namespace

CASyllabusScreen::CASyllabusScreen() : kinds::SyllabusScreen(syllabus()) {}
CARecommendedScreen::CARecommendedScreen() : kinds::RecommendedBooksScreen(books()) {}

ZV_REGISTER_SCREEN(CASyllabusScreen);
ZV_REGISTER_SCREEN(CARecommendedScreen);

} // namespace zv::app::current_affairs
