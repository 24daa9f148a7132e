// The exam card menus, the CSS exams menu, the subject menus and the title
// taps that lead home from them.
#include "app/EntryScreens/placeholders.h"
#include "app/Menus/exam_cards_screen.h"
#include "app/Menus/topic_menu_screen.h"
#include "app/Shell/home_screen.h"
#include "shell_fixture.h"
#include "ui/registry.h"

using namespace zv;
using namespace zv::test;
using namespace zv::app::menus;

namespace {
// Checks the menu screens built from the screen registry. Each test pushes screens onto its own
// navigator, finds cards and titles by object name or text, clicks them, and compares the stack
// (named by class or registry name) with the expected list. A title tap either clears the stack
// down to the dashboard or swaps the current screen for a new dashboard. Each card opens one named
// target, and the dashboard and the exams menu switch layout above a width of 800. Search filters
// the titles and keeps its query across navigation.
QString classOf(QWidget* w)
{
    // Placeholder screens are named by their registry name, which may contain a "::" path such as
    // "PMS_Punjab::ShortNotesScreen". Other screens are named by their class.
    if (auto* p = qobject_cast<app::entry::PlaceholderScreen*>(w)) return p->registryName();
    QString n = QString::fromLatin1(w->metaObject()->className());
    // Keeps only what follows the last colon, so "zv::app::menus::CSSExamsScreen" gives
    // "CSSExamsScreen". With no colon, lastIndexOf gives -1 and the whole name is kept.
    return n.mid(n.lastIndexOf(QLatin1Char(':')) + 1);
}

// A navigator with a dashboard at the bottom, without the sign-in flow.
class MenuTest : public ShellTest {
protected:
    // The navigator is shown at 420 by 820, a narrow size, and starts empty, so each test decides
    // what sits at the bottom.
    void SetUp() override
    {
        ShellTest::SetUp();
        _nav = std::make_unique<ui::Navigator>();
        _nav->resize(420, 820);
        _nav->show();
    }
    void TearDown() override
    {
        _nav.reset();
        ShellTest::TearDown();
    }
    ui::Navigator* n() { return _nav.get(); }
    // Builds the screen from the registry by name. An unknown name fails the check and returns
    // nullptr without pushing anything. pump(0) lets the push settle before the caller searches
    // the screen.
    ui::Screen* push(const QString& name)
    {
        ui::Screen* s = ui::registry::create(name);
        EXPECT_NE(s, nullptr) << name.toStdString();
        if (s) n()->push(s);
        pump(0);
        return s;
    }
    QStringList stackNames()
    {
        QStringList out;
        for (auto* s : n()->stack()) out << classOf(s);
        return out;
    }
    // The title is found by the object name "ZORVANE". If it is missing, the ASSERT returns only
    // from this helper, not from the calling test.
    void tapTitle(ui::Screen* s)
    {
        QWidget* t = findByName(s, QStringLiteral("ZORVANE"));
        ASSERT_NE(t, nullptr);
        click(t);
        pump(0);
    }
    std::unique_ptr<ui::Navigator> _nav;
};
} // namespace

TEST_F(MenuTest, TitleTapsClearOrReplace)
{
    push(QStringLiteral("HomeScreen"));
    push(QStringLiteral("CompetitiveExamsScreen"));
    ui::Screen* fpsc = push(QStringLiteral("FPSCExamsScreen"));
    // From a menu three deep, the tap swaps FPSCExamsScreen for a new HomeScreen, so Home,
    // Competitive, FPSC becomes Home, Competitive, Home.
    tapTitle(fpsc);
    EXPECT_EQ(stackNames(), (QStringList{"HomeScreen", "CompetitiveExamsScreen", "HomeScreen"}));
    n()->pop();
    pump(0);
    // The same tap on CompetitiveExamsScreen instead clears the stack down to the HomeScreen at
    // the bottom.
    tapTitle(n()->top());
    EXPECT_EQ(stackNames(), (QStringList{"HomeScreen"}));

    ui::Screen* compulsory = push(QStringLiteral("CompulsoryExamsScreen"));
    tapTitle(compulsory); // clearing form
    EXPECT_EQ(stackNames(), (QStringList{"HomeScreen"}));
    ui::Screen* css = push(QStringLiteral("CSSExamsScreen"));
    tapTitle(css); // replacing form
    // CSSExamsScreen uses the replacing form, so a second HomeScreen stands on top of the first.
    EXPECT_EQ(stackNames(), (QStringList{"HomeScreen", "HomeScreen"}));
}

TEST_F(MenuTest, EveryCardOpensItsTarget)
{
    struct Case { const char* menu; const char* card; const char* target; };
    const Case cases[] = {
        {"CompetitiveExamsScreen", "Federal Public Service Commission", "FPSCExamsScreen"},
        {"CompetitiveExamsScreen", "Provincial Management Service", "PMSExamScreen"},
        {"CompetitiveExamsScreen", "Ministry of Defence", "MODScreen"},
        {"FPSCExamsScreen", "Central Superior Services", "CSSExamsScreen"},
        {"FPSCExamsScreen", "Airport Security Force", "ASFScreen"},
        {"FPSCExamsScreen", "Federal Investigation Agency", "FIAScreen"},
        {"PMSExamScreen", "KPK Public Service Commission", "KPPSCExamsScreen"},
        {"PMSExamScreen", "Punjab Public Service Commission (PPSC)", "PPSCScreen"},
        {"KPPSCExamsScreen", "Screening", "ScreeningScreen"},
        {"PPSCScreen", "Assistant & Deputy Superintendent of Jail", "ASJScreen"},
        {"PPSCScreen", "PMS Punjab", "PMSPunjabExamScreen"},
        {"PMSPunjabExamScreen", "Compulsory Subjects", "PMSCompulsoryScreen"},
        {"PMSPunjabExamScreen", "Optional Subjects", "PMSOptionalScreen"},
        {"PMSPunjabExamScreen", "Short Notes", "PMS_Punjab::ShortNotesScreen"},
        {"CSSExamsScreen", "MCQ Based MPT", "MPTScreen"},
        {"CSSExamsScreen", "Compulsory Exams", "CompulsoryExamsScreen"},
        {"CSSExamsScreen", "Optional Exams", "OptionalsExamScreen"},
        {"CSSExamsScreen", "Short Notes", "ShortNotesScreen"},
        {"CSSExamsScreen", "Daily MCQs", "DailyMcqScreen"},
        {"CSSExamsScreen", "Book Reviews", "BookReviewsScreen"},
        {"CompulsoryExamsScreen", "English Essay", "EnglishEssayScreen"},
        {"CompulsoryExamsScreen", "English Precis & Composition", "EnglishPrecisScreen"},
        {"CompulsoryExamsScreen", "General Science & Ability", "GsaScreen"},
        {"CompulsoryExamsScreen", "Current Affairs", "CurrentAffairsScreen"},
        {"CompulsoryExamsScreen", "Pakistan Affairs", "PakAffairsScreen"},
        {"CompulsoryExamsScreen", "Islamic Studies", "IslamicStudiesEnglishScreen"},
        {"OptionalsExamScreen", "Criminology", "CriminologyScreen"},
        {"OptionalsExamScreen", "European History", "EuropeanHistoryScreen"},
        {"OptionalsExamScreen", "Business Administration", "BusinessAdministrationScreen"},
        {"OptionalsExamScreen", "British History", "BritishHistoryScreen"},
        {"OptionalsExamScreen", "Gender Studies", "GenderScreen"},
        {"OptionalsExamScreen", "Political Science", "PoliticalScienceScreen"},
        {"OptionalsExamScreen", "Environmental Science", "EnvironmentalScreen"},
        {"OptionalsExamScreen", "History of USA", "USHistoryScreen"},
        {"OptionalsExamScreen", "International Relations", "InternationalRelationsScreen"},
        {"OptionalsExamScreen", "Public Administration", "PublicAdministrationScreen"},
        {"OptionalsExamScreen", "International Law", "InternationalLawScreen"},
        {"PMSCompulsoryScreen", "Pakistan Affairs", "PMS_Punjab::PakAffairsScreen"},
        {"PMSCompulsoryScreen", "Islamic Studies", "IslamicStudiesScreen"},
        {"PMSOptionalScreen", "Public Administration", "PMS_Punjab::PublicAdministrationScreen"},
        {"PMSOptionalScreen", "Philosophy", "PhilosophyScreen"},
        {"PMSOptionalScreen", "Political Science", "PMS_Punjab::PoliticalScienceScreen"},
    };
    for (const Case& c : cases) {
        // Each case gets a new navigator, which replaces the previous one along with its stack.
        // The menu is therefore always at depth 1 and the card's target at depth 2.
        _nav = std::make_unique<ui::Navigator>();
        _nav->resize(420, 820);
        _nav->show();
        ui::Screen* menu = push(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        QWidget* card = findByName(menu, QString::fromUtf8(c.card));
        ASSERT_NE(card, nullptr) << c.menu << " / " << c.card;
        click(card);
        ASSERT_EQ(n()->depth(), 2) << c.card;
        EXPECT_EQ(classOf(n()->top()), QString::fromUtf8(c.target)) << c.menu << " / " << c.card;
        // Popping the target must bring back the same menu object, not a rebuilt one.
        n()->pop(); // back to the menu as it was
        pump(0);
        EXPECT_EQ(n()->top(), menu);
    }
}

TEST_F(MenuTest, DashboardCardsTilesAndSeeAllOpenTheirScreens)
{
    // The static_cast relies on the registry building a HomeScreen under this name.
    auto* home = static_cast<app::shell::HomeScreen*>(push(QStringLiteral("HomeScreen")));
    struct Case { const char* name; const char* target; };
    for (const Case& c : {Case{"Competitive Exams", "CompetitiveExamsScreen"}, Case{"Cerebrum", "CerebrumScreen"},
                          Case{"Paper And Press", "PaperAndPressScreen"}, Case{"Weekly Insights", "DailyInsightScreen"},
                          Case{"The Review Box", "ReviewBoxScreen"}, Case{"CSS Daily Q/A Series", "CSSDailySeriesScreen"},
                          Case{"Scholar's Corner", "ScholarScreen"}, Case{"Maps", "MapsScreen"},
                          Case{"Fact Book", "FactbookScreen"}, Case{"Library", "LibraryScreen"},
                          Case{"See All", "CSSExamsScreen"}}) {
        QWidget* w = findByName(home, QString::fromUtf8(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        click(w);
        // Each card, tile or "See All" link must push exactly one screen on top of the dashboard.
        // The pop afterwards restores depth 1 for the next case.
        ASSERT_EQ(n()->depth(), 2) << c.name;
        EXPECT_EQ(classOf(n()->top()), QString::fromLatin1(c.target)) << c.name;
        n()->pop();
        pump(0);
    }
}

TEST_F(MenuTest, DashboardArrangementFollowsTheWidth)
{
    auto* home = static_cast<app::shell::HomeScreen*>(push(QStringLiteral("HomeScreen")));
    // A width of 800 still gives the narrow layout with the longer subtitle. 801 switches to the
    // wide layout and the shorter subtitle.
    n()->resize(800, 820);
    pump(0);
    EXPECT_FALSE(home->isWideLayout());
    EXPECT_NE(findByText(home, QStringLiteral("Clarity Beyond Headlines & Journals")), nullptr);
    n()->resize(801, 820);
    pump(0);
    EXPECT_TRUE(home->isWideLayout());
    EXPECT_NE(findByText(home, QStringLiteral("Clarity Beyond Headlines")), nullptr);
    // The countdown reads as a number of days followed by " days left".
    EXPECT_TRUE(home->countdownText().endsWith(QStringLiteral(" days left")));
    EXPECT_NE(findByText(home, QStringLiteral("Exam date: 4 Feb, 2027")), nullptr);
}

// Counted to the start of 4 Feb 2027, these instants are 52.25, 0.5 and -1.5 days away. Cutting
// toward zero gives 52, 0 and -1, so a past date is reported as -1 rather than rounded down to -2.
TEST(Countdown, WholeDaysCutTowardZero)
{
    using app::shell::HomeScreen;
    EXPECT_EQ(HomeScreen::calculateDaysLeft(QDateTime(QDate(2026, 12, 13), QTime(18, 0))), 52);
    EXPECT_EQ(HomeScreen::calculateDaysLeft(QDateTime(QDate(2027, 2, 3), QTime(12, 0))), 0);
    EXPECT_EQ(HomeScreen::calculateDaysLeft(QDateTime(QDate(2027, 2, 5), QTime(12, 0))), -1);
}

TEST_F(MenuTest, CssExamsSearchFiltersAndKeepsItsQuery)
{
    auto* css = static_cast<CSSExamsScreen*>(push(QStringLiteral("CSSExamsScreen")));
    auto* box = findByText<QLineEdit>(css, QStringLiteral("Search"));
    ASSERT_NE(box, nullptr);
    struct Case { const char* q; QStringList shown; };
    // Matching ignores case but not spaces. " exams" matches "Compulsory Exams" through the space
    // before "Exams", while "exams " matches nothing because both titles end in "Exams". An empty
    // query shows all six titles in menu order.
    const Case cases[] = {
        {"mcq", {"MCQ Based MPT", "Daily MCQs"}},
        {"EXAMS", {"Compulsory Exams", "Optional Exams"}},
        {" exams", {"Compulsory Exams", "Optional Exams"}},
        {"exams ", {}},
        {"zzz", {}},
        {"", {"MCQ Based MPT", "Compulsory Exams", "Optional Exams", "Short Notes", "Daily MCQs", "Book Reviews"}},
    };
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.q));
        pump(0);
        EXPECT_EQ(css->visibleTitles(), c.shown) << c.q;
    }
    // The query is set, a card is opened and then closed, and both the box text and the filtered
    // list must survive the round trip.
    box->setText(QStringLiteral("mcq"));
    click(findByName(css, QStringLiteral("Daily MCQs")));
    n()->pop();
    pump(0);
    EXPECT_EQ(box->text(), QStringLiteral("mcq"));
    EXPECT_EQ(css->visibleTitles(), (QStringList{"MCQ Based MPT", "Daily MCQs"}));
    // columnsFor uses the same 800 boundary as the dashboard: two columns up to 800, six from 801.
    EXPECT_EQ(CSSExamsScreen::columnsFor(800), 2);
    EXPECT_EQ(CSSExamsScreen::columnsFor(801), 6);
    EXPECT_TRUE(log().contains(QStringLiteral("🔍 Screen Width: ")));
}

TEST_F(MenuTest, SubjectMenuSearchAndUnknownTitles)
{
    auto* menu = static_cast<TopicMenuScreen*>(push(QStringLiteral("CompulsoryExamsScreen")));
    auto* box = findByText<QLineEdit>(menu, QStringLiteral("Search"));
    ASSERT_NE(box, nullptr);
    // The upper-case query "AFFAIRS" finds both titles that contain "Affairs".
    typeText(box, QStringLiteral("AFFAIRS"));
    EXPECT_EQ(menu->visibleTitles(), (QStringList{"Current Affairs", "Pakistan Affairs"}));
    box->clear();
    pump(0);
    // Clearing the box brings back all six subjects.
    EXPECT_EQ(menu->visibleTitles().size(), 6);
    auto* optional = static_cast<TopicMenuScreen*>(push(QStringLiteral("OptionalsExamScreen")));
    // No pump follows setText, so the filter must already be applied by the time the text changes.
    findByText<QLineEdit>(optional, QStringLiteral("Search"))->setText(QStringLiteral("history"));
    EXPECT_EQ(optional->visibleTitles(), (QStringList{"European History", "British History", "History of USA"}));
    // A title the optional menu does not know opens a generic screen one level deeper, with a
    // "will be added here" line.
    optional->openTitle(QStringLiteral("Astronomy"));
    ASSERT_EQ(n()->depth(), 3);
    EXPECT_NE(findByText(n()->top(), QStringLiteral("Content for Astronomy will be added here.")), nullptr);
    n()->pop();
    auto* pms = static_cast<TopicMenuScreen*>(push(QStringLiteral("PMSCompulsoryScreen")));
    // The PMS compulsory menu instead ignores an unknown title and stays on top.
    pms->openTitle(QStringLiteral("Astronomy"));
    EXPECT_EQ(n()->top(), pms);
}

TEST(EntryScreens, EveryEntryScreenHasAFactory)
{
    // Each entry screen's registry name must have a factory, because push() and classOf both
    // depend on registry names.
    for (const auto& e : app::entry::entryScreens()) {
        const QString name = QString::fromLatin1(e.registryName);
        EXPECT_TRUE(ui::registry::has(name)) << e.registryName;
    }
}
