/*
 * Exercises the UI kit widgets through real Qt events: theme fonts and colours, Material icon
 * glyphs, gradient titles, the brand bar's title-tap navigation, swipe rows with async confirms,
 * draggable overlays, the aspect grid, PDF, Lottie, SVG and network images, the demo screen and
 * accessible names. Most tests build widgets on the stack, show them, drive them with QTest or
 * hand-made mouse events, and then pump or wait on the event loop before checking. They wait
 * because coroutine confirms, loads and renames finish through queued events. Sample PDF, JSON and
 * image files go into each test's fresh data directory.
 */
#include "support/fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPdfView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/aspect_grid.h"
#include "ui/async.h"
#include "ui/brand_app_bar.h"
#include "ui/draggable_overlay.h"
#include "ui/gradient_text.h"
#include "ui/hooks.h"
#include "ui/icons.h"
#include "ui/kit_demo_screen.h"
#include "ui/lottie_view.h"
#include "ui/navigator.h"
#include "ui/network_image.h"
#include "ui/pdf_view.h"
#include "ui/registry.h"
#include "ui/screen.h"
#include "ui/svg_art.h"
#include "ui/swipe_to_act.h"
#include "ui/theme.h"

using namespace zv;
using namespace zv::ui;

namespace {

// Counts pixels with any alpha above zero, as a check that something was painted. For a 48 px icon
// the tests require more than 48*48/20 = 115 of them.
int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// Adds nothing to ZTest. It only groups the kit tests.
class KitTest : public test::ZTest {};

} // namespace

// ---- theme and icons

TEST_F(KitTest, ThemeFontsAndColours)
{
    // QFontInfo reports the font actually matched, so these checks fail when a bundled family did
    // not load and a fallback was used instead.
    EXPECT_EQ(QFontInfo(theme::poppins(16)).family(), QStringLiteral("Poppins"));
    EXPECT_EQ(QFontInfo(theme::poppins(16, QFont::Bold)).weight(), int(QFont::Bold));
    EXPECT_EQ(QFontInfo(theme::roboto(14)).family(), QStringLiteral("Roboto"));
    EXPECT_EQ(QFontInfo(theme::iconFont(24)).family(), QStringLiteral("Material Icons"));
    EXPECT_EQ(theme::titleGradientStart.rgba(), 0xFF001999u);
    EXPECT_EQ(theme::titleGradientEnd.rgba(), 0xFF002AFFu);
    EXPECT_EQ(theme::accentBlue.rgba(), 0xFF0629B6u);
    EXPECT_EQ(theme::navy.rgba(), 0xFF0A1A3Au);
}

TEST_F(KitTest, MaterialIconNamesBecomeOneGlyph)
{
    const int px = 48;
    const QFontMetrics fm(theme::iconFont(px));
    for (const char* name : {"bookmark", "search", "arrow_back", "picture_as_pdf"}) {
        // The ligature turns the whole name into a single glyph of about the icon's width.
        EXPECT_LE(fm.horizontalAdvance(QString::fromLatin1(name)), px * 3 / 2) << name;
        const QImage img = materialPixmap(QString::fromLatin1(name), Qt::black, px).toImage();
        EXPECT_EQ(img.size(), QSize(px, px));
        EXPECT_GT(opaquePixels(img), px * px / 20) << name;
    }
    // Two names must give different images, so the icons are not all one fallback glyph.
    EXPECT_NE(materialPixmap("bookmark", Qt::black, px).toImage(), materialPixmap("search", Qt::black, px).toImage());

    QToolButton* b = iconButton("filter_list", Qt::gray, 24, "Filter");
    EXPECT_EQ(b->accessibleName(), QStringLiteral("Filter"));
    EXPECT_FALSE(b->icon().isNull());
    // The test owns the returned button and deletes it itself.
    delete b;

    IconLabel label("search", Qt::gray, 24);
    // Without an explicit name, the label is named after its icon.
    EXPECT_EQ(label.accessibleName(), QStringLiteral("search"));
    EXPECT_EQ(label.size(), QSize(24, 24));
}

TEST_F(KitTest, GradientTextTakesTapsOnlyOnItsText)
{
    GradientText t("ZORVANE");
    t.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t.setClickable(true);
    t.resize(400, 40);
    t.show();
    EXPECT_EQ(t.accessibleName(), QStringLiteral("ZORVANE"));
    QSignalSpy spy(&t, &GradientText::clicked);
    // In a 400 px wide widget with right-aligned text, x 10 lies left of the title.
    QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(10, 20)); // empty space before the title
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(&t, Qt::LeftButton, {}, t.textRect().center());
    EXPECT_EQ(spy.count(), 1);
    // A title made non-clickable ignores taps even on its text.
    t.setClickable(false);
    QTest::mouseClick(&t, Qt::LeftButton, {}, t.textRect().center());
    EXPECT_EQ(spy.count(), 1);

    t.setClickable(true);
    t.setFocus();
    // Return on a focused clickable title emits clicked, just as a tap does.
    QTest::keyClick(&t, Qt::Key_Return);
    EXPECT_EQ(spy.count(), 2) << "Enter acts on a focused title";

    t.setText("Essay");
    EXPECT_EQ(t.accessibleName(), QStringLiteral("Essay"));

    // The painted text uses the gradient's two ends.
    const QImage img = t.grab().toImage();
    // The grab must have painted pixels. The colours themselves are checked on the shader in the
    // next test.
    EXPECT_GT(opaquePixels(img), 0);
}

TEST_F(KitTest, TitleGradientRunsInItsDirection)
{
    const QRectF r(0, 0, 100, 20);
    // With no direction given, the gradient runs from the top-left corner to the bottom-right
    // corner of the rectangle.
    const auto tl = titleGradientShader(r);
    EXPECT_EQ(tl.start(), r.topLeft());
    EXPECT_EQ(tl.finalStop(), r.bottomRight());
    const auto lr = titleGradientShader(r, GradientDirection::LeftToRight);
    EXPECT_EQ(lr.start().x(), 0);
    EXPECT_EQ(lr.finalStop().x(), 100);
    const auto bt = titleGradientShader(r, GradientDirection::BottomToTop);
    // BottomToTop starts at the bottom edge, y 20, and ends at the top, y 0.
    EXPECT_EQ(bt.start().y(), 20);
    EXPECT_EQ(bt.finalStop().y(), 0);
    ASSERT_EQ(tl.stops().size(), 2);
    EXPECT_EQ(tl.stops().first().second.rgba(), 0xFF001999u);
    EXPECT_EQ(tl.stops().last().second.rgba(), 0xFF002AFFu);
}

// ---- brand bar

namespace {
// A test screen that carries a name for stackNames to read. It gets a brand bar only when a tap
// form is given.
class BarScreen : public Screen {
public:
    BarScreen(const QString& n, std::optional<TitleTap> tap = std::nullopt) : name(n)
    {
        auto* l = new QVBoxLayout(this);
        if (tap) {
            bar = new BrandAppBar(BrandAppBarOptions{.tap = *tap}, this);
            l->addWidget(bar);
        }
        l->addWidget(new QLabel(n, this));
        l->addStretch(1);
    }
    QString name;
    BrandAppBar* bar = nullptr;
};

QStringList stackNames(const Navigator& nav)
{
    QStringList out;
    // The cast relies on every screen on the stack being a BarScreen, which holds because this
    // fixture and its home route push only BarScreens.
    for (Screen* s : nav.stack()) out << static_cast<BarScreen*>(s)->name;
    return out;
}

// Each test starts with the stack root, hub. The shared home builder makes BarScreens named
// "home".
class BrandBarTest : public test::ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        // The home builder is process-wide, so TearDown clears it and later tests do not inherit
        // it.
        setHomeRouteBuilder([] { return new BarScreen("home"); });
        // The "/home" route calls homeRouteBuilder each time it is opened, so it picks up the
        // builder set just above.
        nav.registerRoute("/home", [] { return homeRouteBuilder(); });
        nav.resize(420, 700);
        nav.show();
        nav.push(new BarScreen("root"));
        nav.push(new BarScreen("hub"));
    }
    void TearDown() override
    {
        setHomeRouteBuilder({});
        ZTest::TearDown();
    }
    BarScreen* pushWithBar(TitleTap tap)
    {
        auto* s = new BarScreen("content", tap);
        nav.push(s);
        // The pump lets the new screen be shown and laid out, so its title has a real text
        // rectangle before any tap.
        test::pump(0);
        return s;
    }
    Navigator nav;
};
} // namespace

TEST_F(BrandBarTest, FiveTitleTapForms)
{
    struct Case {
        TitleTap tap;
        QStringList after;
    };
    // Each case starts from root, hub, content. Clearing leaves only a new home. Replacing swaps
    // content for home. Returning goes back to the first screen. Pushing adds home on top. None
    // leaves the stack alone.
    const QList<Case> cases = {
        {TitleTap::Clearing, {"home"}},
        {TitleTap::Replacing, {"root", "hub", "home"}},
        {TitleTap::Returning, {"root"}},
        {TitleTap::Pushing, {"root", "hub", "content", "home"}},
        {TitleTap::None, {"root", "hub", "content"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tap));
        // pushAndRemoveAll resets the stack, so the cases do not build on each other.
        nav.pushAndRemoveAll(new BarScreen("root"));
        nav.push(new BarScreen("hub"));
        BarScreen* s = pushWithBar(c.tap);
        GradientText* title = s->bar->titleWidget();
        EXPECT_EQ(title->text(), QStringLiteral("ZORVANE"));
        EXPECT_EQ(title->accessibleName(), QStringLiteral("ZORVANE"));
        EXPECT_EQ(title->isClickable(), c.tap != TitleTap::None);
        // The tap goes to the centre of the text rectangle, because the title takes taps only on
        // its text.
        QTest::mouseClick(title, Qt::LeftButton, {}, title->textRect().center());
        test::pump(0);
        EXPECT_EQ(stackNames(nav), c.after);
    }
}

TEST_F(BrandBarTest, TapBesideTheTitleAndBackArrow)
{
    BarScreen* s = pushWithBar(TitleTap::Clearing);
    // The empty space of the bar before the title takes no tap.
    QTest::mouseClick(s->bar, Qt::LeftButton, {}, QPoint(s->bar->width() / 2, s->bar->height() / 2));
    test::pump(0);
    EXPECT_EQ(stackNames(nav), QStringList({"root", "hub", "content"}));

    ASSERT_NE(s->bar->backButton(), nullptr);
    EXPECT_EQ(s->bar->backButton()->accessibleName(), QStringLiteral("Back"));
    test::click(s->bar->backButton());
    // Back removes only the top screen. The result is waited for rather than checked right away.
    EXPECT_TRUE(test::waitFor([&] { return stackNames(nav) == QStringList({"root", "hub"}); }));
}

TEST_F(BrandBarTest, ClearingLeavesOnlyTheNewDashboard)
{
    BarScreen* s = pushWithBar(TitleTap::Clearing);
    QTest::mouseClick(s->bar->titleWidget(), Qt::LeftButton, {}, s->bar->titleWidget()->textRect().center());
    test::pump(0);
    ASSERT_EQ(nav.depth(), 1);
    // pop returns false at depth 1, so the new dashboard cannot be left by going back.
    EXPECT_FALSE(nav.pop()) << "nothing to return to";
}

// ---- swipe to act

namespace {
// A 400x120 host holds one SwipeToAct wrapping an 80 px high label row. The row's left edge shows
// how far it has moved.
class SwipeTest : public test::ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        host.resize(400, 120);
        auto* l = new QVBoxLayout(&host);
        row = new QLabel("Note title");
        row->setMinimumHeight(80);
        swipe = new SwipeToAct(row);
        l->addWidget(swipe);
        host.show();
        test::pump(0);
    }
    QWidget host;
    QLabel* row = nullptr;
    SwipeToAct* swipe = nullptr;
};
} // namespace

TEST_F(SwipeTest, ConfirmIsAwaitedThenTheRowSpringsBack)
{
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        int calls = 0;
        bool offsetWhileAsked = false;
        // The confirm counts its calls and records whether the row was moved left when it was
        // asked. It then stays pending for 50 ms before giving the answer. Both answers are tried.
        swipe->setConfirm([&, answer]() -> QCoro::Task<bool> {
            ++calls;
            offsetWhileAsked = swipe->offset() < 0;
            co_await sleepFor(50);
            co_return answer;
        });
        QSignalSpy confirmed(swipe, &SwipeToAct::confirmed);
        QSignalSpy settled(swipe, &SwipeToAct::settled);
        // On the 400 px wide swipe, this drag runs from x 395 to x 95 in 8 steps.
        test::swipe(swipe, -300);
        ASSERT_TRUE(test::waitFor([&] { return settled.count() == 1; }));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(offsetWhileAsked) << "the background shows while the confirm runs";
        ASSERT_EQ(confirmed.count(), 1);
        EXPECT_EQ(confirmed.first().first().toBool(), answer);
        // Whether the answer is true or false, the row springs back to offset 0 unless
        // dismiss-on-confirm is set.
        EXPECT_EQ(swipe->offset(), 0);
        EXPECT_EQ(row->geometry().left(), 0);
        EXPECT_FALSE(swipe->isBusy());
    }
}

TEST_F(SwipeTest, LeftToRightAndShortSwipesDoNothing)
{
    int calls = 0;
    swipe->setConfirm([&]() -> QCoro::Task<bool> { ++calls; co_return true; });
    // A left-to-right swipe never asks the confirm. The 400 ms pump gives any late call time to
    // show up.
    test::swipe(swipe, 300);
    test::pump(400);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(swipe->offset(), 0);

    // A 40 px drag from x 395 to x 355 must return without calling the confirm.
    test::swipe(swipe, -40); // below the threshold
    EXPECT_TRUE(test::waitFor([&] { return swipe->offset() == 0 && !swipe->isBusy(); }));
    test::pump(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(SwipeTest, RevealsTheColouredBackgroundWhileDragged)
{
    swipe->setBackground(QColor::fromRgba(0xFFFF9800));
    QTest::mousePress(swipe, Qt::LeftButton, {}, QPoint(380, 40));
    // The offset is read right after this loop with no pump in between, so the row must follow the
    // pointer as each move is delivered.
    for (int x = 370; x >= 200; x -= 10) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), swipe->mapToGlobal(QPointF(x, 40)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(swipe, &move);
    }
    EXPECT_LT(swipe->offset(), -100);
    const QImage img = swipe->grab().toImage();
    // After a drag of more than 100 px to the left, the strip at the right edge shows the
    // background colour instead of the row.
    EXPECT_EQ(img.pixelColor(swipe->width() - 5, 2).rgb(), QColor::fromRgba(0xFFFF9800).rgb());
    QTest::mouseRelease(swipe, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_TRUE(test::waitFor([&] { return swipe->offset() == 0 && !swipe->isBusy(); }));
}

TEST_F(SwipeTest, FailingConfirmSpringsBackAndIsReported)
{
    swipe->setConfirm([]() -> QCoro::Task<bool> {
        co_await sleepFor(10);
        throw std::runtime_error("bookmark write failed");
    });
    // The thrown error must be counted once as an uncaught async error. The row must still settle
    // back to 0.
    const int before = uncaughtAsyncCount();
    QSignalSpy settled(swipe, &SwipeToAct::settled);
    test::swipe(swipe, -300);
    ASSERT_TRUE(test::waitFor([&] { return settled.count() == 1; }));
    EXPECT_EQ(uncaughtAsyncCount(), before + 1);
    EXPECT_EQ(swipe->offset(), 0);
}

TEST_F(SwipeTest, DismissOnConfirmSlidesOut)
{
    swipe->setDismissOnConfirm(true);
    swipe->setConfirm([]() -> QCoro::Task<bool> { co_return true; });
    QSignalSpy dismissed(swipe, &SwipeToAct::dismissed);
    test::swipe(swipe, -300);
    ASSERT_TRUE(test::waitFor([&] { return dismissed.count() == 1; }));
    // When dismissed, the row ends a full widget width to the left.
    EXPECT_EQ(swipe->offset(), -swipe->width());
}

TEST_F(SwipeTest, ClosedOwnerDuringConfirmIsHarmless)
{
    swipe->setConfirm([]() -> QCoro::Task<bool> {
        co_await sleepFor(100);
        co_return false;
    });
    test::swipe(swipe, -300);
    // The widget is deleted while its 100 ms confirm is still pending. The 300 ms pump lets the
    // confirm resume afterwards, and the test passes if that does not crash.
    delete swipe;
    swipe = nullptr;
    test::pump(300);
    SUCCEED();
}

// ---- draggable overlay

namespace {
// Moves the pointer as a real mouse would: positions are in the parent and
// each event is given relative to where the widget is now.
void dragInParent(QWidget* target, QPoint from, QPoint to, int steps = 10)
{
    // Each event's local position is worked out from the widget's current position. With the
    // bubble at (20, 600), a press at (50, 620) is local (30, 20).
    QWidget* parent = target->parentWidget();
    auto send = [&](QEvent::Type type, QPoint inParent, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = inParent - target->pos();
        QMouseEvent e(type, local, parent->mapToGlobal(QPointF(inParent)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
} // namespace

TEST_F(KitTest, DraggableOverlayStaysInsideItsParent)
{
    QWidget parent;
    parent.resize(400, 700);
    auto* bubble = new QPushButton("00:05", &parent);
    // The bubble is 100x90, so inside a 400x700 parent its top-left corner can reach at most (300,
    // 610).
    bubble->setGeometry(20, 600, 100, 100 - 10);
    auto* drag = new DraggableOverlay(bubble);
    parent.show();
    test::pump(0);
    int clicks = 0;
    QObject::connect(bubble, &QPushButton::clicked, [&] { ++clicks; });

    dragInParent(bubble, {50, 620}, {150, 320});
    // The grab offset (30, 20) is kept. The pointer at (150, 320) puts the top-left corner at
    // (120, 300).
    EXPECT_EQ(bubble->pos(), QPoint(120, 300)) << "the grabbed point stays under the pointer";
    EXPECT_EQ(clicks, 0) << "a drag is no click";

    dragInParent(bubble, {150, 320}, {900, -400});
    // Past the top-right corner, the bubble is clamped to x 400-100 = 300 and y 0.
    EXPECT_EQ(bubble->pos(), QPoint(300, 0));
    dragInParent(bubble, {350, 40}, {-500, 1500});
    // Past the bottom-left corner, it is clamped to x 0 and y 700-90 = 610.
    EXPECT_EQ(bubble->pos(), QPoint(0, 610));

    parent.resize(300, 400);
    test::pump(0);
    // In a 300x400 parent the largest y is 400-90 = 310.
    EXPECT_EQ(bubble->pos(), QPoint(0, 310)) << "kept inside after the parent shrank";
    EXPECT_TRUE(parent.rect().contains(bubble->geometry()));

    drag->moveTo({1000, 1000});
    // moveTo clamps as well: x becomes 300-100 = 200 and y stays at 310.
    EXPECT_EQ(bubble->pos(), QPoint(200, 310));

    test::click(bubble);
    EXPECT_EQ(clicks, 1) << "a press without a move stays a click";
}

TEST_F(KitTest, ClampTable)
{
    // The last case shows that an overlay larger than its bounds goes to the bounds' top-left
    // corner.
    struct Case { QPoint pos; QSize size; QRect bounds; QPoint expected; };
    const QList<Case> cases = {
        {{10, 10}, {50, 50}, {0, 0, 200, 200}, {10, 10}},
        {{-5, -5}, {50, 50}, {0, 0, 200, 200}, {0, 0}},
        {{190, 190}, {50, 50}, {0, 0, 200, 200}, {150, 150}},
        {{30, 30}, {300, 300}, {0, 0, 200, 200}, {0, 0}}, // larger than its parent: top-left
    };
    for (const Case& c : cases)
        EXPECT_EQ(DraggableOverlay::clampInto(c.pos, c.size, c.bounds), c.expected);
}

// ---- grid

TEST_F(KitTest, GridColumnsFromWidth)
{
    // A width takes the column count of the largest threshold not above it. For example, 599 gives
    // 2 and 600 gives 3.
    const ColumnRule rule = columnsByWidth({{0, 2}, {600, 3}, {900, 4}, {1200, 6}});
    const QList<QPair<int, int>> table = {{0, 2}, {320, 2}, {599, 2}, {600, 3}, {899, 3}, {900, 4}, {1199, 4}, {1200, 6}, {4000, 6}};
    for (const auto& [w, cols] : table)
        EXPECT_EQ(rule(w), cols) << w;

    AspectGrid grid;
    grid.setColumnRule(rule);
    grid.setAspectRatio(2.0);
    grid.setSpacing(10, 10);
    for (int i = 0; i < 7; ++i) grid.addCell(new QLabel(QString::number(i)));
    grid.resize(610, 800);
    grid.show();
    test::pump(0);
    EXPECT_EQ(grid.columns(), 3);
    const QRect c0 = grid.cell(0)->geometry(), c3 = grid.cell(3)->geometry();
    // At 610 px with 3 columns and 10 px gaps, each cell is (610-20)/3, about 196.7, or 197 px
    // wide. Its height is about half that under the 2.0 aspect ratio.
    EXPECT_EQ(c0.width(), 197);
    EXPECT_NEAR(c0.height(), 98, 1);
    EXPECT_EQ(c3.left(), 0) << "the fourth cell starts the second row";
    // Seven cells in three columns make three rows, separated by two 10 px gaps.
    EXPECT_EQ(grid.heightForWidth(610), 3 * 98 + 2 * 10 + 1);
    grid.resize(300, 800);
    test::pump(0);
    // At 300 px the rule gives 2 columns, so the third cell starts the second row.
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.cell(2)->geometry().left(), 0);
}

// ---- PDF viewer

TEST_F(KitTest, PdfViewerLoadsAndFails)
{
    const QString good = dataRoot() + "/note.pdf";
    ASSERT_TRUE(writeSamplePdf(good, 3));
    const QString broken = dataRoot() + "/broken.pdf";
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file starts with a PDF header, but the body after it is not a valid document.
        f.write("%PDF-1.4\nthis is not a pdf at all");
    }

    PdfViewer viewer;
    viewer.resize(400, 600);
    viewer.show();
    viewer.setPageSpacing(4);
    EXPECT_EQ(viewer.pageSpacing(), 4);
    QSignalSpy loaded(&viewer, &PdfViewer::loaded);
    QSignalSpy failed(&viewer, &PdfViewer::failed);

    viewer.openFile(good);
    ASSERT_TRUE(test::waitFor([&] { return loaded.count() + failed.count() > 0; }));
    ASSERT_EQ(loaded.count(), 1) << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    EXPECT_EQ(loaded.first().first().toInt(), 3);
    EXPECT_EQ(viewer.pageCount(), 3);

    PdfController* c = viewer.controller();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pageCount(), 3);
    c->jumpToPage(2);
    EXPECT_EQ(c->currentPage(), 2);
    // Jumping to a page beyond the three that exist leaves the current page where it was.
    c->jumpToPage(99);
    EXPECT_EQ(c->currentPage(), 2);
    EXPECT_EQ(c->zoom(), 1.0);
    c->setZoom(2.0);
    EXPECT_EQ(c->zoom(), 2.0);
    c->fitToWidth();
    EXPECT_EQ(c->zoom(), 1.0);

    struct Case { QString path; bool asset; };
    // A broken file, a missing file and a missing asset must each fail exactly once with a
    // non-empty message and leave the viewer unloaded.
    for (const Case& bad : {Case{broken, false}, Case{dataRoot() + "/missing.pdf", false}, Case{"assets/missing.pdf", true}}) {
        SCOPED_TRACE(bad.path.toStdString());
        // The spies are cleared per case, so each case's counts stand alone.
        failed.clear();
        loaded.clear();
        if (bad.asset) viewer.openAsset(bad.path); else viewer.openFile(bad.path);
        ASSERT_TRUE(test::waitFor([&] { return loaded.count() + failed.count() > 0; }));
        EXPECT_EQ(loaded.count(), 0);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_FALSE(failed.first().first().toString().isEmpty());
        EXPECT_FALSE(viewer.isLoaded());
    }
}

TEST_F(KitTest, PdfViewerReadsBundledAndDeviceData)
{
    // A resource path goes through a device; the same signals follow.
    const QString good = dataRoot() + "/note.pdf";
    ASSERT_TRUE(writeSamplePdf(good, 2));
    PdfViewer viewer;
    QSignalSpy loaded(&viewer, &PdfViewer::loaded);
    QSignalSpy failed(&viewer, &PdfViewer::failed);
    // A ":/" path is read from the resource bundle through a device. A missing one reports "file
    // not found".
    viewer.openAsset(":/no/such.pdf");
    ASSERT_TRUE(test::waitFor([&] { return failed.count() == 1; }));
    EXPECT_EQ(failed.first().first().toString(), QStringLiteral("file not found"));
    viewer.openFile(good);
    ASSERT_TRUE(test::waitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(loaded.first().first().toInt(), 2);

    // In-memory bytes load just like files. The loaded count of 2 includes the earlier file load.
    viewer.openData(samplePdf(4));
    ASSERT_TRUE(test::waitFor([&] { return loaded.count() == 2; }));
    EXPECT_EQ(loaded.last().first().toInt(), 4);
    viewer.openData("not a pdf");
    ASSERT_TRUE(test::waitFor([&] { return failed.count() == 2; }));
    EXPECT_FALSE(viewer.isLoaded());
}

// ---- Lottie and SVG

TEST_F(KitTest, LottiePlaysTheBundledAnimation)
{
    LottieView v("assets/loading.json");
    v.resize(100, 100);
    v.show();
    ASSERT_TRUE(v.isLoaded());
    EXPECT_FALSE(v.isFallbackShown());
    EXPECT_GT(v.frameCount(), 1);
    EXPECT_TRUE(v.isPlaying());
    EXPECT_TRUE(test::waitFor([&] { return v.currentFrame() > 2; }));
    EXPECT_GT(opaquePixels(v.grab().toImage()), 0);

    // With repeat off, the animation finishes its current run, emits finished once and stops. Up
    // to 10 s is allowed for this.
    v.setRepeat(false);
    QSignalSpy finished(&v, &LottieView::finished);
    EXPECT_TRUE(test::waitFor([&] { return finished.count() == 1; }, 10000));
    EXPECT_FALSE(v.isPlaying());
}

TEST_F(KitTest, LottieFallsBackOnBrokenOrMissingFiles)
{
    const QString broken = dataRoot() + "/broken.json";
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The JSON is cut off partway through, so parsing fails.
        f.write("{\"v\": \"5.7\", \"layers\": [ oops");
    }
    // A broken file and a missing asset both show the fallback text as a label that findByText can
    // locate.
    for (const QString& path : {broken, QStringLiteral("assets/no_such_animation.json")}) {
        SCOPED_TRACE(path.toStdString());
        LottieView v(path);
        QSignalSpy failed(&v, &LottieView::failed);
        v.setFallbackText("Loading your profile...");
        v.resize(200, 200);
        v.show();
        EXPECT_FALSE(v.isLoaded());
        EXPECT_TRUE(v.isFallbackShown());
        EXPECT_TRUE(test::waitFor([&] { return failed.count() == 1; }));
        EXPECT_NE(test::findByText(&v, "Loading your profile..."), nullptr);
    }
    auto* own = new QLabel("Please wait");
    LottieView v(broken);
    // A caller's own fallback widget replaces the text and is shown when loading fails.
    v.setFallbackWidget(own);
    v.show();
    EXPECT_TRUE(v.isFallbackShown());
    EXPECT_TRUE(own->isVisible());
}

TEST_F(KitTest, SvgArtRotatedScaledPlaced)
{
    SvgArt art("assets/uikit/book.svg");
    ASSERT_TRUE(art.isValid());
    art.resize(240, 200);
    const QRectF plain = art.artRect();
    EXPECT_EQ(plain.size(), QSizeF(240, 200)); // the picture's own aspect: 120 x 100
    art.setScale(0.5);
    art.setOffset({10, -5});
    const QRectF placed = art.artRect();
    // A scale of 0.5 halves the 240x200 box to 120x100. The centre (120, 100) plus the offset (10,
    // -5) gives (130, 95).
    EXPECT_EQ(placed.size(), QSizeF(120, 100));
    EXPECT_EQ(placed.center(), QPointF(130, 95));
    art.setRotation(30);
    art.show();
    EXPECT_GT(opaquePixels(art.grab().toImage()), 0);
    // A missing SVG gives an invalid SvgArt.
    EXPECT_FALSE(SvgArt("assets/uikit/none.svg").isValid());
}

// ---- network image

TEST_F(KitTest, NetworkImageLoadsOrShowsTheFallback)
{
    const QString file = dataRoot() + "/pic.png";
    QImage img(40, 20, QImage::Format_ARGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(file));

    NetworkImage ok(QUrl::fromLocalFile(file));
    ok.resize(80, 40);
    ok.show();
    ASSERT_TRUE(test::waitFor([&] { return ok.state() != NetworkImage::State::Loading; }));
    EXPECT_EQ(ok.state(), NetworkImage::State::Loaded);
    // The pixmap keeps the image's own 40x20 size, not the widget's 80x40.
    EXPECT_EQ(ok.pixmap().size(), QSize(40, 20));

    NetworkImage bad;
    QSignalSpy failed(&bad, &NetworkImage::failed);
    bad.resize(80, 40);
    bad.show();
    // The URL is set after the widget is shown, and the failure still arrives as the failed
    // signal.
    bad.setUrl(QUrl::fromLocalFile(dataRoot() + "/none.png"));
    ASSERT_TRUE(test::waitFor([&] { return failed.count() == 1; }));
    EXPECT_EQ(bad.state(), NetworkImage::State::Failed);
}

TEST_F(KitTest, ShimmerMovesWhileLoading)
{
    Shimmer s;
    s.resize(100, 20);
    s.show();
    const qreal first = s.phase();
    // The phase must change on its own while the shimmer is shown.
    EXPECT_TRUE(test::waitFor([&] { return s.phase() != first; }));
}

// ---- kit demo

TEST_F(KitTest, KitDemoScreenShowsEveryPiece)
{
    // The demo screen is built by name through the registry, not by including its constructor.
    ASSERT_TRUE(registry::has("KitDemoScreen"));
    Navigator nav;
    nav.resize(420, 820);
    nav.show();
    auto* demo = static_cast<KitDemoScreen*>(registry::create("KitDemoScreen"));
    ASSERT_NE(demo, nullptr);
    nav.push(demo);
    // The checks wait until the demo's PDF has loaded.
    ASSERT_TRUE(test::waitFor([&] { return demo->pdfViewer()->isLoaded(); }));
    EXPECT_NE(test::findByName(demo, "ZORVANE"), nullptr);
    EXPECT_NE(test::findByName(demo, "Interface kit"), nullptr);
    EXPECT_NE(test::findByText(demo, "Constitutional history of Pakistan"), nullptr);

    test::swipe(demo->noteSwipe(), -350);
    // The demo's confirm reports "Bookmarked", and the row then springs back with the bookmark
    // set.
    EXPECT_TRUE(test::waitFor([&] { return demo->currentMessage() == QStringLiteral("Bookmarked"); }));
    EXPECT_TRUE(test::waitFor([&] { return demo->noteSwipe()->offset() == 0 && !demo->noteSwipe()->isBusy(); }));
    EXPECT_TRUE(demo->isBookmarked());

    // Every control and every painted text has an accessible name.
    for (auto* b : demo->findChildren<QAbstractButton*>())
        EXPECT_FALSE(b->accessibleName().isEmpty() && b->text().isEmpty()) << b->metaObject()->className();
    for (auto* g : demo->findChildren<GradientText*>())
        EXPECT_EQ(g->accessibleName(), g->text());
}

// ---- accessible names

TEST_F(KitTest, ControlsAreNamedAfterTheirText)
{
    QWidget root;
    auto* l = new QVBoxLayout(&root);
    auto* button = new QPushButton("Show Answer");
    auto* label = new QLabel("Correct Answer: B");
    auto* edit = new QLineEdit;
    edit->setPlaceholderText("Search");
    auto* named = new QPushButton("X");
    named->setAccessibleName("Close");
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(edit), static_cast<QWidget*>(named)})
        l->addWidget(w);
    root.show();
    test::pump(0);
    // None of these widgets but `named` was given a name by hand. Each must take its name from its
    // text, and the line edit from its placeholder.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Show Answer"));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Correct Answer: B"));
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Search"));
    EXPECT_EQ(named->accessibleName(), QStringLiteral("Close")) << "a name given by hand stays";

    button->setText("Hide Answer");
    // A rename after a text change is waited for, because it is not expected to happen at once.
    EXPECT_TRUE(test::waitFor([&] { return button->accessibleName() == QStringLiteral("Hide Answer"); }));
    EXPECT_EQ(test::findByName(&root, "Hide Answer"), button);
}
