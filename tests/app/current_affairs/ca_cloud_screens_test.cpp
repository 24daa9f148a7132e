// Current Affairs screens on the real embedded backend and PDF proxy.
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>

#include "app/CSS/CurrentAffairs/CurrentAffairs.h"
#include "kinds/year_grid.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/seed.h"
#include "platform/cloud/storage.h"
#include "platform/dirs/directories.h"
#include "support/cloud_fixture.h"
#include "ui/navigator.h"
#include "ui/registry.h"

using namespace zv;
using namespace zv::app::current_affairs;
using namespace zv::test;

// Fixture for Current Affairs screens against the cloud backend. It keeps a shown 430×900
// navigator and blocking helpers that write and read documents and stored files before the test
// goes on.
class CaCloud : public CloudTest {
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        nav = std::make_unique<ui::Navigator>();
        nav->resize(430, 900);
        nav->show();
        // A blank base screen under the screen under test lets nav->pop() go back to something
        // instead of emptying the stack.
        nav->push(new ui::Screen);
    }
    void TearDown() override
    {
        // The navigator and its screens are destroyed first, and the pump lets their pending
        // events run while the backend is still up.
        nav.reset();
        pump(10);
        CloudTest::TearDown();
    }
    template <class S = ui::Screen>
    S* top() const { return qobject_cast<S*>(nav->top()); }
    template <class S>
    S* open(S* s)
    {
        // Pumping after the push gives the screen time to lay out and start its loads before the
        // test looks at it.
        nav->push(s);
        pump(20);
        return s;
    }
    // Named arguments only: g++ 12 destroys some temporaries of coroutine calls twice.
    void setDoc(const QString& path, const QVariantMap& fields, bool merge = false)
    {
        const auto ref = cloud::Firestore::instance().doc(path);
        auto task = ref.set(fields, merge);
        QCoro::waitFor(std::move(task));
    }
    QVariantMap getDoc(const QString& path)
    {
        const auto ref = cloud::Firestore::instance().doc(path);
        auto task = ref.get();
        return QCoro::waitFor(std::move(task)).data();
    }
    void putBytes(const QString& path, const QByteArray& bytes)
    {
        const auto ref = cloud::Storage::instance().ref(path);
        // Objects are always stored with a PDF content type, whatever the bytes are; the not-a-PDF
        // test relies on this.
        const QString type = "application/pdf";
        auto task = ref.putData(bytes, type);
        QCoro::waitFor(std::move(task));
    }
    void putPdf(const QString& path) { putBytes(path, cloud::generatePdf(path, "sample")); }
    void seedNotes(const QStringList& titles)
    {
        // Documents are named n0, n1, … in list order, and each pdfUrl is built from the title.
        // For example, {"Alpha","Beta"} gives n0 with CA_Notes/Alpha.pdf and n1 with
        // CA_Notes/Beta.pdf.
        int i = 0;
        for (const auto& t : titles)
            setDoc(QString("CA_Notes/n%1").arg(i++), {{"title", t}, {"pdfUrl", QString("CA_Notes/" + t + ".pdf")}});
    }
    QStringList listTitles(kinds::TopicNotesScreen* s)
    {
        QStringList out;
        // Reads the titles through the screen's filter model, so the result reflects the current
        // search and sort rather than the order of the data.
        for (int r = 0; r < s->filter()->rowCount(); ++r) out << s->filter()->index(r, 0).data().toString();
        return out;
    }
    void swipeRow(kinds::TopicNotesScreen* s, int row)
    {
        auto* v = s->listView();
        const QRect r = v->visualRect(s->filter()->index(row, 0));
        // Drags from 10 px inside the right edge to 10 px inside the left edge along the row's
        // middle, in 10 steps: a right-to-left swipe.
        drag(v->viewport(), QPoint(r.right() - 10, r.center().y()), QPoint(r.left() + 10, r.center().y()), 10);
    }
    void tapRow(kinds::TopicNotesScreen* s, int row)
    {
        auto* v = s->listView();
        // visualRect is in viewport coordinates, so the click is sent to the viewport at the row's
        // centre.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(s->filter()->index(row, 0)).center());
        pump(10);
    }
    std::unique_ptr<ui::Navigator> nav;
};

TEST_F(CaCloud, NotesListIsOrderedSearchedAndSaysWhenEmpty)
{
    createUser();
    auto* empty = open(new CANotesScreen);
    // Before any notes are seeded, the empty-state text must already show.
    ASSERT_TRUE(waitFor([&] { return empty->stateText() == "No matching notes found"; }));
    seedNotes({"Water Security", "Economy Today", "ECONOMY of Energy", "Kashmir"});
    ASSERT_TRUE(waitFor([&] { return listTitles(empty).size() == 4; }));
    // The notes were seeded as Water Security, Economy Today, ECONOMY of Energy, Kashmir. The list
    // must come back sorted by title, with "ECONOMY of Energy" ahead of "Economy Today".
    EXPECT_EQ(listTitles(empty), QStringList({"ECONOMY of Energy", "Economy Today", "Kashmir", "Water Security"}));
    auto* field = qobject_cast<QLineEdit*>(findByText(empty, "Search"));
    // Lowercase "econ" matches both capitalisations, so the search ignores case.
    typeText(field, "econ");
    EXPECT_EQ(listTitles(empty), QStringList({"ECONOMY of Energy", "Economy Today"}));
    field->clear();
    typeText(field, "zzz");
    EXPECT_EQ(empty->stateText(), "No matching notes found");
    field->clear();
    // After the field is cleared, a pump is needed before the full list returns and the state text
    // empties.
    pump(10);
    EXPECT_EQ(listTitles(empty).size(), 4);
    EXPECT_TRUE(empty->stateText().isEmpty());
}

TEST_F(CaCloud, NotesRowsSpanTheListWithoutSidewaysScrolling)
{
    createUser();
    QStringList titles;
    // Zero-padded labels (Topic 00 … Topic 29) give 30 rows, enough to need vertical scrolling at
    // this window height.
    for (int i = 0; i < 30; ++i) titles << QString("Topic %1").arg(i, 2, 10, QChar('0'));
    seedNotes(titles);
    auto* s = open(new CANotesScreen);
    ASSERT_TRUE(waitFor([&] { return listTitles(s).size() == 30; }));
    pump(20);
    auto* v = s->listView();
    EXPECT_GT(v->verticalScrollBar()->maximum(), 0);
    // With no horizontal range and the first row ending inside the viewport, rows must be sized to
    // the view width rather than to their content.
    EXPECT_EQ(v->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(v->visualRect(s->filter()->index(0, 0)).right(), v->viewport()->width());
}

TEST_F(CaCloud, SwipeBookmarksWithoutLosingOtherIdsAndTheMarkSurvivesReopening)
{
    const auto user = createUser();
    seedNotes({"Alpha", "Beta"});
    // Ids of another subject share the field.
    setDoc("UserBookmarks/" + user.uid, {{"bookmarkedCANotes", QVariantList{"mod_1"}}, {"bookmarkedQuotes", QVariantList{"q9"}}});
    auto* s = open(new CANotesScreen);
    // Waiting for bookmarksRead makes the swipe toggle against the loaded list, not before it
    // arrives.
    ASSERT_TRUE(waitFor([&] { return listTitles(s).size() == 2 && s->bookmarksRead(); }));
    // Meanwhile another installation adds an id: this screen's copy is stale.
    const QVariantList other{"other_device"};
    // merge=true with arrayUnion appends to the stored field and leaves bookmarkedQuotes alone.
    // The store now holds mod_1 and other_device, while the screen's copy still holds only mod_1.
    setDoc("UserBookmarks/" + user.uid, {{"bookmarkedCANotes", cloud::FieldValue::arrayUnion(other)}}, true);
    swipeRow(s, 0);
    ASSERT_TRUE(waitFor([&] { return s->bookmarks().contains("n0"); }));
    EXPECT_TRUE(s->filter()->index(0, 0).data(kinds::NotesModel::BookmarkedRole).toBool());
    EXPECT_EQ(listTitles(s).size(), 2); // the card stays
    auto stored = getDoc("UserBookmarks/" + user.uid);
    // The order mod_1, other_device, n0 shows the screen appended n0 to the stored array. Writing
    // back its stale copy would have dropped other_device.
    EXPECT_EQ(stored.value("bookmarkedCANotes").toStringList(), QStringList({"mod_1", "other_device", "n0"}));
    // The other subject's field must survive the bookmark write untouched.
    EXPECT_EQ(stored.value("bookmarkedQuotes").toStringList(), QStringList{"q9"});

    // Popping and opening a fresh screen checks that the mark is read back from the store, not
    // kept in the first screen's memory.
    nav->pop();
    pump(10);
    auto* again = open(new CANotesScreen);
    ASSERT_TRUE(waitFor([&] { return again->bookmarksRead() && listTitles(again).size() == 2; }));
    EXPECT_TRUE(again->filter()->index(0, 0).data(kinds::NotesModel::BookmarkedRole).toBool());
    // A second right-to-left swipe on the same row removes n0 and keeps the ids written by the
    // other device and the other subject.
    swipeRow(again, 0);
    ASSERT_TRUE(waitFor([&] { return !again->bookmarks().contains("n0"); }));
    EXPECT_EQ(getDoc("UserBookmarks/" + user.uid).value("bookmarkedCANotes").toStringList(),
              QStringList({"mod_1", "other_device"}));
    // Left to right does nothing.
    auto* v = again->listView();
    const QRect r = v->visualRect(again->filter()->index(1, 0));
    drag(v->viewport(), QPoint(r.left() + 10, r.center().y()), QPoint(r.right() - 10, r.center().y()), 10);
    // The longer pump gives a mistaken left-to-right toggle time to show up before the check.
    pump(100);
    EXPECT_FALSE(again->bookmarks().contains("n1"));
}

TEST_F(CaCloud, ABookmarkReadFailureNeverWipesTheStoredList)
{
    const auto user = createUser();
    seedNotes({"Alpha"});
    // An integer among the string ids is the stored data this test expects to produce the logged
    // bookmark read error.
    setDoc("UserBookmarks/" + user.uid, {{"bookmarkedCANotes", QVariantList{"keep", 7}}});
    auto* s = open(new CANotesScreen);
    ASSERT_TRUE(waitFor([&] { return log().contains("Error fetching bookmarks: "); }));
    ASSERT_TRUE(waitFor([&] { return listTitles(s).size() == 1; }));
    swipeRow(s, 0);
    ASSERT_TRUE(waitFor([&] { return s->bookmarks().contains("n0"); }));
    const QVariantList stored = getDoc("UserBookmarks/" + user.uid).value("bookmarkedCANotes").toList();
    // Three entries (keep, 7 and n0) show the swipe added to what was stored instead of replacing
    // it after the failed read.
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(stored.value(0).toString(), "keep");
}

TEST_F(CaCloud, NoteOpensAsPdfAndRetryRecoversOnceTheProxyServes)
{
    createUser();
    // The title has spaces, an ampersand, a colon and a slash, so the local file name shows how
    // each is treated.
    setDoc("CA_Notes/id42", {{"title", "GDP & Growth: 2024/25"}, {"pdfUrl", "CA_Notes/GDP.pdf"}});
    auto* s = open(new CANotesScreen);
    ASSERT_TRUE(waitFor([&] { return listTitles(s).size() == 1; }));
    tapRow(s, 0);
    ASSERT_TRUE(waitFor([&] { return top<CANotesDetailScreen>() != nullptr; }));
    auto* d = top<CANotesDetailScreen>();
    EXPECT_EQ(d->barTitle(), "GDP & Growth: 2024/25");
    ASSERT_TRUE(waitFor([&] { return !d->isLoading(); }));
    // No PDF has been uploaded yet, so the first download fails with this error text and no
    // message bar.
    EXPECT_EQ(d->errorText(), "Failed to download CA note securely.");
    EXPECT_TRUE(d->currentMessage().isEmpty());
    auto* retry = findByText(d, "Retry");
    ASSERT_TRUE(retry);
    putPdf("CA_Notes/GDP.pdf");
    click(retry);
    ASSERT_TRUE(waitFor([&] { return !d->isLoading() && !d->localPath().isEmpty(); }));
    EXPECT_TRUE(d->errorText().isEmpty());
    // Traced: spaces become underscores and &, : and / are dropped, so "GDP & Growth: 2024/25"
    // gives GDP__Growth_202425. The document id id42 is appended, so two notes with the same title
    // get different files.
    EXPECT_EQ(QFileInfo(d->localPath()).fileName(), "ca_note_GDP__Growth_202425_id42.pdf");
    ASSERT_TRUE(waitFor([&] { return d->viewer()->isLoaded(); }));
    EXPECT_TRUE(log().contains("CANotesDetailScreen: Initiating fetch and load for: GDP & Growth: 2024/25"));
}

TEST_F(CaCloud, NoteDocumentFaultsShowTheirTexts)
{
    createUser();
    setDoc("CA_Notes/nourl", {{"title", "No URL"}});
    setDoc("CA_Notes/emptyurl", {{"title", "Empty"}, {"pdfUrl", ""}});
    // Each case gives a note id, the start of its expected error text, and whether a message bar
    // should also show.
    struct Case { QString id, error; bool bar; };
    const Case cases[] = {
        {"nourl", "Failed to fetch or load PDF: ", true},
        {"emptyurl", "PDF URL is missing or empty in Firestore.", true},
        {"absent", "Note not found in Firestore or document is empty.", true},
    };
    for (const auto& c : cases) {
        auto* d = open(new CANotesDetailScreen("T", c.id));
        ASSERT_TRUE(waitFor([&] { return !d->isLoading(); })) << c.id.toStdString();
        EXPECT_TRUE(d->errorText().startsWith(c.error)) << d->errorText().toStdString();
        EXPECT_EQ(!d->currentMessage().isEmpty(), c.bar) << c.id.toStdString();
        // Each detail screen is popped before the next opens, so only one is loading at a time.
        nav->pop();
        pump(10);
    }
}

TEST_F(CaCloud, AFileThatIsNotAPdfShowsTheViewerError)
{
    createUser();
    // Plain text stored under a PDF content type downloads without error but fails when the viewer
    // opens it.
    putBytes("CA_Notes/bad.pdf", "not a pdf");
    auto* d = open(new CAQuotesDetailScreen("Bad", "CA_Notes/bad.pdf"));
    ASSERT_TRUE(waitFor([&] { return d->errorText().startsWith("Failed to open PDF: "); }));
    EXPECT_TRUE(findByText(d, "Retry"));
}

TEST_F(CaCloud, QuotesWithTheSameTitleNeverShareAFile)
{
    createUser();
    putPdf("CAQuotes/a.pdf");
    putPdf("CAQuotes/b.pdf");
    auto* a = open(new CAQuotesDetailScreen("Same Title", "CAQuotes/a.pdf"));
    ASSERT_TRUE(waitFor([&] { return !a->localPath().isEmpty(); }));
    auto* b = open(new CAQuotesDetailScreen("Same Title", "CAQuotes/b.pdf"));
    ASSERT_TRUE(waitFor([&] { return !b->localPath().isEmpty(); }));
    // Two screens with the same title but different source paths must not write to the same local
    // file.
    EXPECT_NE(a->localPath(), b->localPath());
    // The title part is lowercased with spaces turned into underscores; what follows it tells the
    // sources apart.
    EXPECT_TRUE(QFileInfo(a->localPath()).fileName().startsWith("ca_quote_same_title_"));
}

TEST_F(CaCloud, ClosingWhileFetchingLeavesNoTrace)
{
    createUser();
    putPdf("CA_Notes/x.pdf");
    setDoc("CA_Notes/x", {{"title", "X"}, {"pdfUrl", "CA_Notes/x.pdf"}});
    // QPointer becomes null once the screen is deleted, so it shows whether popping during the
    // fetch destroyed the screen.
    QPointer<CANotesDetailScreen> d = open(new CANotesDetailScreen("X", "x"));
    nav->pop();
    // The long pump lets the fetch finish or fail after the screen is gone. No uncaught async
    // error may appear in the log.
    pump(300);
    EXPECT_FALSE(d);
    EXPECT_FALSE(log().contains("Uncaught async error"));
}

TEST_F(CaCloud, TerminologiesWithoutTitleUseTheDefaultName)
{
    createUser();
    putPdf("CATerminologies/t.pdf");
    // The document has a pdfUrl but no title, so both the bar title and the file name fall back to
    // defaults.
    setDoc("CATerminologies/Terminologies", {{"pdfUrl", "CATerminologies/t.pdf"}});
    auto* t = open(new CATerminologiesScreen);
    ASSERT_TRUE(waitFor([&] { return !t->isLoading(); }));
    EXPECT_EQ(t->barTitle(), "CA Terminologies");
    // Without a title, the file sits directly in the temporary directory under a fixed default
    // name.
    EXPECT_EQ(t->localPath(), temporaryDirectory() + "/ca_terminologies_default.pdf");
    setDoc("CATerminologies/Terminologies", {{"title", "Key Terms (2025)"}, {"pdfUrl", "CATerminologies/t.pdf"}});
    auto* t2 = open(new CATerminologiesScreen);
    ASSERT_TRUE(waitFor([&] { return !t2->isLoading(); }));
    EXPECT_EQ(t2->barTitle(), "Key Terms (2025)");
    // Traced: "Key Terms (2025)" is lowercased, spaces become underscores and the parentheses are
    // dropped, giving key_terms_2025.
    EXPECT_EQ(QFileInfo(t2->localPath()).fileName(), "ca_terminologies_key_terms_2025.pdf");
    setDoc("CATerminologies/Terminologies", {{"title", "Nothing"}});
    auto* t3 = open(new CATerminologiesScreen);
    ASSERT_TRUE(waitFor([&] { return !t3->isLoading(); }));
    // A title with no pdfUrl ends in this error text instead of a download.
    EXPECT_EQ(t3->errorText(), "PDF URL is missing or empty in Firestore document.");
}

TEST_F(CaCloud, SolvedPapersWithoutAUserShowTheYearsNotASpinner)
{
    // No createUser here: without a signed-in user, the screen must still stop loading, show the
    // login message and list the years.
    auto* s = open(new CASolvedPapersScreen);
    ASSERT_TRUE(waitFor([&] { return !s->isLoading(); }));
    EXPECT_EQ(s->currentMessage(), "Please log in to bookmark papers.");
    // The years form one group, 2020–2026, with seven tiles and the newest first.
    EXPECT_EQ(s->groups()->labels(), QStringList{"2020–2026"});
    EXPECT_EQ(s->groups()->tiles().size(), 7);
    EXPECT_EQ(s->groups()->tiles().first()->year(), 2026);
}

TEST_F(CaCloud, YearBookmarksChangeOneYearAndKeepTheRest)
{
    const auto user = createUser();
    // Years are stored as 64-bit integers, next to an unrelated field that must survive the
    // update.
    setDoc("users/" + user.uid, {{"full_name", "A"}, {"bookmarksCA", QVariantList{qint64(2019), qint64(2021)}}});
    auto* s = open(new CASolvedPapersScreen);
    ASSERT_TRUE(waitFor([&] { return !s->isLoading(); }));
    auto tileOf = [&](int year) -> kinds::YearTile* {
        for (auto* t : s->groups()->tiles())
            if (t->year() == year) return t;
        return nullptr;
    };
    EXPECT_TRUE(tileOf(2021)->isMarked());
    // Holding the press 650 ms before the release makes it a long press, which toggles the
    // bookmark instead of opening the year.
    QTest::mousePress(tileOf(2024), Qt::LeftButton);
    QTest::qWait(650);
    QTest::mouseRelease(tileOf(2024), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return getDoc("users/" + user.uid).value("bookmarksCA").toList().size() == 3;
    }));
    EXPECT_TRUE(tileOf(2024)->isMarked());
    const auto stored = getDoc("users/" + user.uid);
    // 2024 is appended after the two existing years. 2019 has no tile in this grid, and it is kept
    // at the front.
    EXPECT_EQ(stored.value("bookmarksCA").toList().value(2).toLongLong(), 2024);
    EXPECT_EQ(stored.value("bookmarksCA").toList().value(0).toLongLong(), 2019);
    EXPECT_EQ(stored.value("full_name").toString(), "A");

    auto* field = qobject_cast<QLineEdit*>(findByText(s, "Search"));
    typeText(field, "19");
    // No year from 2020 to 2026 contains "19", so every group disappears.
    EXPECT_TRUE(s->groups()->labels().isEmpty());
}

TEST_F(CaCloud, SolvedQuestionOpensThroughTheProxy)
{
    createUser();
    // Only question 5 of 2020 is uploaded; question 6 stays missing for the failure case below.
    putPdf("CA_solved_pastpapers/2020/5.pdf");
    auto* y = open(new CA2020Solved);
    click(findByName(y, "Question 5"));
    ASSERT_TRUE(waitFor([&] { return top<kinds::PDFScreen>() != nullptr; }));
    auto* p = top<kinds::PDFScreen>();
    EXPECT_TRUE(findByText(p, "CA 2020 - Question 5"));
    ASSERT_TRUE(waitFor([&] { return !p->isLoading(); }));
    // The local name is the bar title with spaces replaced by underscores: "CA 2020 - Question 5"
    // gives CA_2020_-_Question_5.pdf.
    EXPECT_EQ(p->localPath(), temporaryDirectory() + "/CA_2020_-_Question_5.pdf");
    nav->pop();
    pump(10);
    // A missing object: the body says so and one message bar.
    click(findByName(y, "Question 6"));
    ASSERT_TRUE(waitFor([&] { return top<kinds::PDFScreen>() != nullptr; }));
    p = top<kinds::PDFScreen>();
    ASSERT_TRUE(waitFor([&] { return !p->isLoading(); }));
    EXPECT_EQ(p->bodyText(), "Failed to load PDF.");
    EXPECT_EQ(p->currentMessage(), "Failed to load PDF securely.");
    nav->pop();
    pump(10);
    auto* y26 = open(new CA2026Solved);
    click(findByName(y26, "Question 2"));
    // The 2026 year opens its own PDF screen class, so the wait checks for that type.
    ASSERT_TRUE(waitFor([&] { return top<PDFScreenCA2026>() != nullptr; }));
    EXPECT_TRUE(findByText(top(), "CA 2026 - Question 2"));
}

TEST_F(CaCloud, ReportedQuestionsAreRecorded)
{
    createUser();
    // The questions come from a bundled JSON asset; only the report itself goes to the store.
    auto* ex = open(new CaExerciseScreen1("Exercise1.json"));
    ASSERT_TRUE(waitFor([&] { return !ex->isLoading(); }));
    click(findByText(ex->cards().first(), "Report Question"));
    ASSERT_TRUE(waitFor([&] { return ex->currentMessage() == "Reported for review"; }));
    const auto col = cloud::Firestore::instance().collection("reports");
    auto task = col.get();
    const auto reports = QCoro::waitFor(std::move(task));
    // Exactly one report document is expected, holding the question text and the exercise's full
    // asset path.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.docs().first().get("question").toString(), "Where is the headquarters of the United Nations?");
    EXPECT_EQ(reports.docs().first().get("exercise").toString(), "assets/CA_Exercises/Exercise1.json");
}

TEST_F(CaCloud, TheCompulsorySubjectsMenuOpensTheCurrentAffairsHub)
{
    createUser();
    // The menu is built by name through the registry, so the test also checks that the name is
    // registered.
    ASSERT_TRUE(ui::registry::has("CompulsoryExamsScreen"));
    auto* menu = open(ui::registry::create("CompulsoryExamsScreen"));
    auto* card = findByName(menu, "Current Affairs");
    ASSERT_TRUE(card);
    click(card);
    ASSERT_TRUE(waitFor([&] { return top<CurrentAffairsScreen>() != nullptr; }));
    // Every hub item opens its own screen.
    auto* hub = top<CurrentAffairsScreen>();
    // Each shown title is clicked in turn. The hub must push a new screen without showing a
    // message, and the next title is tried only once the hub is back on top.
    for (const QString& title : hub->shownTitles()) {
        click(findByName(hub, title));
        ASSERT_TRUE(waitFor([&] { return nav->top() != hub; })) << title.toStdString();
        EXPECT_TRUE(hub->currentMessage().isEmpty()) << title.toStdString();
        nav->pop();
        ASSERT_TRUE(waitFor([&] { return nav->top() == hub; }));
    }
}
