// Current Affairs screens that read nothing from the cloud.
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include "app/CSS/CurrentAffairs/CurrentAffairs.h"
#include "ca_fixture.h"
#include "kinds/year_grid.h"
#include "platform/dirs/directories.h"

using namespace zv;
using namespace zv::app::current_affairs;
using namespace zv::test;

// Uses the backend-free fixture, so nothing in these tests starts the cloud app.
class CaOffline : public CaScreenTest {};

TEST_F(CaOffline, HubShowsNineSectionsAndFiltersByTitle)
{
    ASSERT_TRUE(ui::registry::has("CurrentAffairsScreen"));
    // The registry must hold the real hub under this name, not a placeholder entry.
    EXPECT_FALSE(ui::registry::isPlaceholder("CurrentAffairsScreen"));
    auto* hub = qobject_cast<CurrentAffairsScreen*>(open(ui::registry::create("CurrentAffairsScreen")));
    ASSERT_TRUE(hub);
    EXPECT_EQ(hub->shownTitles(), QStringList({"Syllabus", "Notes", "Practice MCQs", "Solved Subjective Papers",
                                               "Important Maps", "Important Terminologies", "Quotes",
                                               "Recommended Books", "Examiner Reports"}));
    auto* field = findByText(hub, "Search");
    struct Case { QString text; QStringList titles; };
    const Case cases[] = {
        {"NoTeS", {"Notes"}},
        {"ote", {"Notes", "Quotes"}},
        {"es", {"Notes", "Important Terminologies", "Quotes"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        qobject_cast<QLineEdit*>(field)->clear();
        typeText(field, c.text);
        EXPECT_EQ(hub->shownTitles(), c.titles) << c.text.toStdString();
    }
    // The page heading stays visible while the list is filtered.
    EXPECT_TRUE(findByText(hub, "Current Affairs"));
    qobject_cast<QLineEdit*>(field)->clear();
    EXPECT_EQ(hub->shownTitles().size(), 9);
}

TEST_F(CaOffline, HubOpensASectionAndComesBackAsItWas)
{
    auto* hub = open(new CurrentAffairsScreen);
    auto* field = qobject_cast<QLineEdit*>(findByText(hub, "Search"));
    // The filter text is typed before a section is opened, so the test can check that it survives
    // the round trip.
    typeText(field, "exam");
    click(findByName(hub, "Examiner Reports"));
    ASSERT_TRUE(waitFor([&] { return top<CAExaminerReportScreen>() != nullptr; }));
    nav->pop();
    pump(10);
    EXPECT_EQ(top(), hub);
    EXPECT_EQ(field->text(), "exam");
    EXPECT_EQ(static_cast<CurrentAffairsScreen*>(hub)->shownTitles(), QStringList{"Examiner Reports"});
}

TEST_F(CaOffline, ExaminerReportsGroupSearchMarkAndOpen)
{
    auto* s = static_cast<CAExaminerReportScreen*>(open(new CAExaminerReportScreen));
    // Two years only, under one decade label and listed newest first.
    EXPECT_EQ(s->groups()->labels(), QStringList{"2011–2020"});
    ASSERT_EQ(s->groups()->tiles().size(), 2);
    EXPECT_EQ(s->groups()->tiles()[0]->year(), 2019);
    EXPECT_EQ(s->groups()->tiles()[1]->year(), 2018);

    auto* field = qobject_cast<QLineEdit*>(findByText(s, "Search year"));
    // "19" matches only 2019, "201" matches both years, and "2017" matches neither. A leading
    // space also matches nothing, so the text is not trimmed.
    for (const auto& [text, n] : QList<QPair<QString, int>>{{"19", 1}, {"201", 2}, {"2017", 0}, {" 2019", 0}}) {
        field->clear();
        typeText(field, text);
        pump(10);
        EXPECT_EQ(s->groups()->tiles().size(), n) << text.toStdString();
    }
    field->clear();
    pump(10);
    // The first long press on 2018 marks it; the second one unmarks it.
    longPress(s->groups()->tiles()[1]);
    pump(10);
    EXPECT_TRUE(s->marked().contains(2018));
    EXPECT_TRUE(s->groups()->tiles()[1]->isMarked());
    longPress(s->groups()->tiles()[1]);
    pump(10);
    EXPECT_FALSE(s->marked().contains(2018));

    click(s->groups()->tiles()[0]);
    ASSERT_TRUE(waitFor([&] { return top<CAExaminerReportDetailScreen>() != nullptr; }));
    EXPECT_TRUE(findByText(top(), "CA Examiner Report 2019"));
    // Index 0 holds the 2019 text shown after the click; the two report texts have fixed lengths
    // of 962 and 586 characters.
    EXPECT_EQ(caExaminerReports[0].second.size(), 962);
    EXPECT_EQ(caExaminerReports[1].second.size(), 586);
    EXPECT_TRUE(findByText(top(), caExaminerReports[0].second));
}

TEST_F(CaOffline, PracticeMenuOffersSevenExercisesAndBothRoads)
{
    auto* s = open(new CaPracticeScreen);
    EXPECT_TRUE(findByText(s, "Practice your Current Affairs skills."));
    // Exactly seven exercises are offered: Exercise1 to Exercise7 exist and Exercise8 does not.
    for (int k = 1; k <= 7; ++k) EXPECT_TRUE(findByText(s, QString("Exercise%1").arg(k))) << k;
    EXPECT_FALSE(findByText(s, "Exercise8"));

    click(findByText(s, "Exercise3"));
    ASSERT_TRUE(waitFor([&] { return nav->hasDialog(); }));
    // In the dialog, Practice opens the card view, and Exercise Test (below) opens the quiz.
    ASSERT_TRUE(nav->pressDialogButton("Practice"));
    ASSERT_TRUE(waitFor([&] { return top<CaExerciseScreen1>() != nullptr; }));
    EXPECT_FALSE(nav->hasDialog());
    auto* ex = top<CaExerciseScreen1>();
    ASSERT_TRUE(waitFor([&] { return !ex->isLoading(); }));
    // Exercise3 must load at least ten cards from its JSON asset.
    ASSERT_GE(ex->cards().size(), 10);
    EXPECT_TRUE(log().contains("Loaded JSON: "));
    nav->pop();
    pump(10);

    click(findByText(s, "Exercise3"));
    ASSERT_TRUE(waitFor([&] { return nav->hasDialog(); }));
    ASSERT_TRUE(nav->pressDialogButton("Exercise Test"));
    ASSERT_TRUE(waitFor([&] { return top<CaQuizScreen>() != nullptr; }));
}

TEST_F(CaOffline, ExerciseCardsRevealOnlyTheirOwnAnswer)
{
    auto* ex = static_cast<CaExerciseScreen1*>(open(new CaExerciseScreen1("Exercise1.json")));
    ASSERT_TRUE(waitFor([&] { return !ex->isLoading(); }));
    auto cards = ex->cards();
    ASSERT_GE(cards.size(), 2);
    EXPECT_TRUE(findByText(cards[0], "1) Where is the headquarters of the United Nations?"));
    // Showing one card's answer leaves the other cards hidden, and the same button switches
    // between Show and Hide.
    click(findByText(cards[0], "Show Answer"));
    EXPECT_TRUE(cards[0]->answerShown());
    EXPECT_FALSE(cards[1]->answerShown());
    EXPECT_TRUE(findByText(cards[0], "Correct Answer: New York"));
    EXPECT_TRUE(findByText(cards[0], "Hide Answer"));
    click(findByText(cards[0], "Hide Answer"));
    EXPECT_FALSE(cards[0]->answerShown());
}

TEST_F(CaOffline, ExerciseWithAMissingFileSaysSo)
{
    // Exercise99 has no asset, so loading must end with the empty-list text and a logged error.
    auto* ex = static_cast<CaExerciseScreen1*>(open(new CaExerciseScreen1("Exercise99.json")));
    ASSERT_TRUE(waitFor([&] { return !ex->isLoading(); }));
    EXPECT_TRUE(findByText(ex, "No MCQs available"));
    EXPECT_TRUE(log().contains("Error loading JSON: "));
}

TEST_F(CaOffline, MapsMenuSearchesAndOpensAMapWithItsPicture)
{
    auto* m = static_cast<CAMaps*>(open(new CAMaps));
    EXPECT_EQ(m->shownTitles().size(), 7);
    auto* field = qobject_cast<QLineEdit*>(findByText(m, "Search"));
    for (const auto& [text, titles] : QList<QPair<QString, QStringList>>{
             {"SEA", {"South China Sea Map"}}, {"map", m->shownTitles()}, {"strait", {"Strait of Hormuz Map"}}, {"xyz", {}}}) {
        field->clear();
        typeText(field, text);
        EXPECT_EQ(m->shownTitles(), titles) << text.toStdString();
    }
    field->clear();
    click(findByName(m, "Strait of Hormuz Map"));
    ASSERT_TRUE(waitFor([&] { return top<CAStraitOfHormuzScreen>() != nullptr; }));
    auto* map = top<CAStraitOfHormuzScreen>();
    EXPECT_TRUE(map->pictureLoaded());
    EXPECT_TRUE(findByText(map, "Strait of Hormuz"));
    // These map screens are built without being shown and are deleted directly; their pictures
    // must already be loaded by then.
    for (auto* s : {static_cast<kinds::MapDetailScreen*>(new CABabAlMandabScreen), static_cast<kinds::MapDetailScreen*>(new CAPalestineScreen),
                    static_cast<kinds::MapDetailScreen*>(new CASyriaScreen)}) {
        EXPECT_TRUE(s->pictureLoaded());
        delete s;
    }
}

TEST_F(CaOffline, RecommendedBooksShowSevenCardsWithCovers)
{
    auto* b = static_cast<CARecommendedScreen*>(open(new CARecommendedScreen));
    // All seven book covers must load.
    EXPECT_EQ(b->coversLoaded(), 7);
    EXPECT_TRUE(findByText(b, "Pakistan's Foreign Affairs\nAbdul Sattar."));
    EXPECT_TRUE(findByText(b, "The Age Of Deception\nMohamed ElBaradei"));
    EXPECT_TRUE(findByText(b, "Recommended Books"));
}

TEST_F(CaOffline, SolvedYearsListTheirQuestionsInOrder)
{
    // Temporary screens are enough here: the chip labels are read without pushing anything.
    EXPECT_EQ(CA2020Solved().chipLabels(), QStringList({"Question 2", "Question 5", "Question 6", "Question 7", "Question 8"}));
    EXPECT_EQ(CA2021Solved().chipLabels().value(0), "Question 3");
    for (auto* s : {static_cast<kinds::SolvedYearScreen*>(new CA2022Solved), static_cast<kinds::SolvedYearScreen*>(new CA2026Solved)}) {
        EXPECT_EQ(s->chipLabels().size(), 7);
        delete s;
    }
    // Entry 1 of 2020 is Question 5, paired with its storage path.
    EXPECT_EQ(caSolvedQuestions(2020).value(1).second, "CA_solved_pastpapers/2020/5.pdf");
}

TEST_F(CaOffline, EveryNamedAssetIsInTheBundle)
{
    // Paths are checked under ":/", the Qt resource root. The PNGs must also decode to a non-null
    // picture.
    QStringList assets{"assets/art.svg", "assets/CA_syllabus.pdf"};
    for (const char* png : {"top", "note", "practice", "solution", "map", "terminologies", "quotes", "languages", "writing"})
        assets << QString("assets/%1.png").arg(png);
    for (int k = 1; k <= 7; ++k) assets << QString("assets/CA_Exercises/Exercise%1.json").arg(k);
    for (const auto& a : assets) EXPECT_TRUE(QFile::exists(":/" + a)) << a.toStdString();
    for (const auto& a : assets)
        if (a.endsWith(".png")) EXPECT_FALSE(QPixmap(":/" + a).isNull()) << a.toStdString();
}

TEST_F(CaOffline, SyllabusShowsTheAssetAndDownloadsACopy)
{
    // Copies the bundled syllabus into a temporary folder and points syllabusBaseUrl at it as a
    // file URL, so the download needs no network.
    QTemporaryDir source;
    QFile pdf(source.path() + "/CA_syllabus.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    QFile asset(":/assets/CA_syllabus.pdf");
    ASSERT_TRUE(asset.open(QIODevice::ReadOnly));
    pdf.write(asset.readAll());
    pdf.close();
    AppConfig c = config();
    c.syllabusBaseUrl = QUrl::fromLocalFile(source.path()).toString() + "/";
    setConfig(c);
    QTemporaryDir downloads;
    // Downloads are written to a temporary directory that stands in as external storage.
    setExternalStorageDirectory(downloads.path());

    auto* s = static_cast<CASyllabusScreen*>(open(new CASyllabusScreen));
    EXPECT_TRUE(findByText(s, "CURRENT AFFAIRS"));
    ASSERT_TRUE(waitFor([&] { return s->viewer()->isLoaded(); }));
    EXPECT_GE(s->viewer()->pageCount(), 1);
    // Two downloads in a row must both succeed with the same lowercase file name, so a copy
    // already there does not make the second one fail.
    for (int i = 0; i < 2; ++i) {
        click(findByName(s, "Download"));
        ASSERT_TRUE(waitFor([&] { return s->currentMessage().startsWith("Download"); }, 10000));
        EXPECT_TRUE(s->currentMessage().startsWith("Download completed: ")) << s->currentMessage().toStdString();
        EXPECT_EQ(s->currentMessage(), "Download completed: " + downloads.path() + "/ca_syllabus.pdf");
        EXPECT_TRUE(QFile::exists(downloads.path() + "/ca_syllabus.pdf"));
        // Clearing the message lets the next wait see the new result rather than the previous
        // text.
        s->showMessage(QString(), 1);
        pump(20);
    }
    // No such file at the address: the failure is reported.
    c.syllabusBaseUrl = QUrl::fromLocalFile(source.path() + "/none").toString() + "/";
    setConfig(c);
    auto* s2 = static_cast<CASyllabusScreen*>(open(new CASyllabusScreen));
    click(findByName(s2, "Download"));
    ASSERT_TRUE(waitFor([&] { return s2->currentMessage().startsWith("Download"); }, 10000));
    EXPECT_TRUE(s2->currentMessage().startsWith("Download failed! Error: "));
    // Restores the default storage directory so later tests are not affected.
    setExternalStorageDirectory({});
}

TEST_F(CaOffline, TheProductNameLeadsHomeInEachScreensForm)
{
    // Both the home-route builder and the /home route make a screen named Home, so the test can
    // tell when a new dashboard appears.
    ui::setHomeRouteBuilder([] {
        auto* home = new ui::Screen;
        home->setObjectName("Home");
        return home;
    });
    nav->registerRoute("/home", [] {
        auto* home = new ui::Screen;
        home->setObjectName("Home");
        return home;
    });
    // Returning: the maps close down to the first screen, no new dashboard.
    auto* first = nav->top();
    open(new CurrentAffairsScreen);
    open(new CAMaps);
    open(new CASyriaScreen);
    click(findByName(top(), "ZORVANE"));
    ASSERT_TRUE(waitFor([&] { return nav->depth() == 1; }));
    EXPECT_EQ(nav->top(), first);
    // Clearing: from the hub a new dashboard becomes the only screen.
    open(new CurrentAffairsScreen);
    click(findByName(top(), "ZORVANE"));
    ASSERT_TRUE(waitFor([&] { return nav->depth() == 1 && nav->top()->objectName() == "Home"; }));
    // Replacing: the examiner list gives way to a dashboard, the hub stays below.
    auto* hub = open(new CurrentAffairsScreen);
    open(new CAExaminerReportScreen);
    click(findByName(top(), "ZORVANE"));
    ASSERT_TRUE(waitFor([&] { return nav->top()->objectName() == "Home"; }));
    // The screen just below the new top is the hub, so the examiner list was replaced rather than
    // pushed over.
    EXPECT_EQ(nav->stack().value(nav->depth() - 2), hub);
    // Pushing: the exercise keeps its place below a new dashboard.
    auto* ex = open(new CaExerciseScreen1("Exercise1.json"));
    click(findByName(top(), "ZORVANE"));
    ASSERT_TRUE(waitFor([&] { return nav->top()->objectName() == "Home"; }));
    nav->pop();
    pump(10);
    EXPECT_EQ(nav->top(), ex);
    // Resets the global builder so other tests get the default home behaviour.
    ui::setHomeRouteBuilder({});
}

TEST_F(CaOffline, NotesWithoutAStoreSayTheyCannotLoad)
{
    auto* s = static_cast<CANotesScreen*>(open(new CANotesScreen));
    // With no cloud app initialised, the notes list must show its load error and log it.
    EXPECT_EQ(s->stateText(), "Error loading notes");
    EXPECT_TRUE(log().contains("Error loading data: "));
}

// At phone width nothing runs past the right edge, and a coloured bar keeps its
// colour under the screen's white background.
TEST_F(CaOffline, ScreensFitThePhoneWidthAndBarsKeepTheirColour)
{
    // 420 px is narrower than the fixture's 430 px width.
    nav->resize(420, 820);
    for (ui::Screen* s : {static_cast<ui::Screen*>(new CASyriaScreen), static_cast<ui::Screen*>(new CARecommendedScreen),
                          static_cast<ui::Screen*>(new CAExaminerReportDetailScreen(2019, "A short report."))}) {
        open(s);
        pump(20);
        // Every scroll area on each screen must have no horizontal range.
        for (auto* area : s->findChildren<QScrollArea*>())
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << s->metaObject()->className();
        nav->pop();
        pump(20);
    }
    auto* report = open(new CAExaminerReportDetailScreen(2019, "A short report."));
    pump(20);
    auto* bar = report->findChild<QWidget*>("TitleBar");
    ASSERT_TRUE(bar);
    // Samples the bar at mid-width, 3 px from the top, and expects the same value as
    // theme::accentBlue. This shows the screen's white background does not paint over the bar.
    EXPECT_EQ(bar->grab().toImage().pixelColor(bar->width() / 2, 3), QColor(0xFF0629B6));
}
