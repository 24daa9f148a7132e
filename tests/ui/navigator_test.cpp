/*
 * Tests for the navigator: stack operations, named routes, the dialog overlay, screen guards that
 * outlive an await, the message bar, and the global error hooks. Each NavigatorTest starts with a
 * 400x700 shown Navigator holding one "root" screen. Screens are Named so that names() can read
 * the stack back as text. Dialog and async cases start coroutines with fireAndForget, then pump
 * events or wait until the awaited result or UI state appears.
 */
#include "support/fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QTest>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/async.h"
#include "ui/dialog_overlay.h"
#include "ui/hooks.h"
#include "ui/message_bar.h"
#include "ui/navigator.h"
#include "ui/screen.h"

using namespace zv;
using namespace zv::ui;

namespace {
class Named : public Screen {
public:
    explicit Named(const QString& n) : name(n)
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(n, this));
    }
    QString name;
};

// Lists the stack bottom first, as the expectations show ("root" leads). The static_cast assumes
// every screen on the stack is a Named.
QStringList names(const Navigator& nav)
{
    QStringList out;
    for (Screen* s : nav.stack()) out << static_cast<Named*>(s)->name;
    return out;
}

class NavigatorTest : public test::ZTest {
protected:
    // The 700 px height matters later: a short dialog card must stay under nav.height() / 2, which
    // is 350.
    void SetUp() override
    {
        ZTest::SetUp();
        nav.resize(400, 700);
        nav.show();
        nav.push(new Named("root"));
    }
    Navigator nav;
};
} // namespace

TEST_F(NavigatorTest, StackForms)
{
    nav.push(new Named("hub"));
    nav.push(new Named("list"));
    EXPECT_EQ(names(nav), QStringList({"root", "hub", "list"}));

    // Only the top entry changes: "list" becomes "home", and "root" and "hub" stay.
    nav.replace(new Named("home"));
    EXPECT_EQ(names(nav), QStringList({"root", "hub", "home"}));

    nav.popUntilFirst();
    EXPECT_EQ(names(nav), QStringList({"root"}));
    // With one screen left, pop() returns false and keeps it.
    EXPECT_FALSE(nav.pop()) << "the last screen stays";

    nav.push(new Named("a"));
    nav.pushAndRemoveAll(new Named("home"));
    EXPECT_EQ(names(nav), QStringList({"home"}));
    EXPECT_TRUE(nav.top()->isVisible());
}

TEST_F(NavigatorTest, NamedRoutesHaveNoFallback)
{
    nav.registerRoute("/home", [] { return new Named("home"); });
    EXPECT_TRUE(nav.pushNamed("/home"));
    EXPECT_EQ(names(nav).last(), "home");
    // Takes a baseline so that only the failed route below adds to the count.
    const int errors = interfaceErrorCount();
    EXPECT_FALSE(nav.pushNamed("/settings"));
    EXPECT_EQ(names(nav).last(), "home");
    EXPECT_EQ(interfaceErrorCount(), errors + 1);
    EXPECT_TRUE(log().contains("Could not find a generator for route \"/settings\""));
}

TEST_F(NavigatorTest, DialogClosesOnlyThroughItsButton)
{
    QString pressed = "unset";
    DialogSpec spec;
    spec.title = "Disclaimer";
    spec.text = "Read this";
    // The coroutine takes its inputs as parameters rather than captures, so they are copied into
    // its frame and outlive the temporary lambda. It stays suspended in showDialog until a button
    // is pressed, then writes that button's text.
    fireAndForget([](Navigator* n, DialogSpec spec, QString* out) -> QCoro::Task<> {
        *out = co_await n->showDialog(spec);
    }(&nav, spec, &pressed));
    ASSERT_TRUE(nav.hasDialog());
    // Escape and a click at the top-left corner, away from the button, must both leave the dialog
    // open.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &nav, Qt::Key_Escape);
    QTest::mouseClick(&nav, Qt::LeftButton, {}, QPoint(3, 3));
    test::pump(20);
    EXPECT_TRUE(nav.hasDialog());
    EXPECT_EQ(pressed, "unset");
    QWidget* ok = test::findByText(&nav, "OK");
    ASSERT_TRUE(ok);
    test::click(ok);
    EXPECT_TRUE(test::waitFor([&] { return pressed == "OK"; }));
    EXPECT_FALSE(nav.hasDialog());
}

// The card is as tall as its text; a text taller than the window scrolls
// inside a card that stays within the window, its button still on screen.
TEST_F(NavigatorTest, DialogCardFitsItsTextAndScrollsOnlyWhenTaller)
{
    // 3 repeats give a short text. 400 repeats of the 46-character sentence give 18,400
    // characters, which is taller than the window.
    struct Case { int repeats; bool scrolls; };
    for (const Case c : {Case{3, false}, Case{400, true}}) {
        DialogSpec spec;
        spec.title = "Disclaimer";
        spec.text = QString("Every word of this notice must stay readable. ").repeated(c.repeats);
        fireAndForget([](Navigator* n, DialogSpec spec) -> QCoro::Task<> { co_await n->showDialog(spec); }(&nav, spec));
        ASSERT_TRUE(nav.hasDialog());
        test::pump(20);
        auto* dialog = nav.findChild<DialogOverlay*>();
        ASSERT_TRUE(dialog);
        auto* card = dialog->findChild<QWidget*>("dialogCard");
        ASSERT_TRUE(card);
        const QRect inNav(card->mapTo(&nav, QPoint(0, 0)), card->size());
        EXPECT_TRUE(nav.rect().contains(inNav)) << c.repeats;
        EXPECT_EQ(dialog->scrolls(), c.scrolls) << c.repeats;
        auto* text = qobject_cast<QLabel*>(test::findByText(&nav, spec.text));
        ASSERT_TRUE(text);
        if (!c.scrolls) {
            // The label is at least as tall as its wrapped text, so nothing is cut off, and the
            // card stays under 350 px.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()));
            EXPECT_LT(card->height(), nav.height() / 2);
        }
        QWidget* ok = test::findByText(&nav, "OK");
        ASSERT_TRUE(ok);
        // The OK button lies inside the card in both cases, even when the text scrolls.
        EXPECT_TRUE(card->rect().contains(QRect(ok->mapTo(card, QPoint(0, 0)), ok->size())));
        test::click(ok);
        // Each case closes its dialog before the next one opens.
        EXPECT_TRUE(test::waitFor([&] { return !nav.hasDialog(); }));
        test::pump(20);
    }
}

TEST_F(NavigatorTest, StillShownGuardAfterAwait)
{
    auto* s = new Named("slow");
    nav.push(s);
    bool touched = false, resumed = false;
    fireAndForget([](Screen* screen, bool* touched, bool* resumed) -> QCoro::Task<> {
        // The guard is taken before the await. Once the screen is popped, it tests false.
        auto self = screen->guard();
        co_await sleepFor(30);
        *resumed = true;
        if (!self) co_return;
        *touched = true;
    }(s, &touched, &resumed));
    // Runs before the 30 ms sleep ends, so the coroutine resumes after the screen is gone.
    nav.pop();
    EXPECT_TRUE(test::waitFor([&] { return resumed; }));
    EXPECT_FALSE(touched);
}

TEST_F(NavigatorTest, MessageBarShowsForItsDuration)
{
    nav.top()->showMessage("Saved", 60);
    EXPECT_EQ(nav.top()->currentMessage(), "Saved");
    EXPECT_TRUE(test::waitFor([&] { return nav.top()->currentMessage().isEmpty(); }, 2000));
}

// A server's text is shown as it came, wrapped whole inside the window.
TEST_F(NavigatorTest, MessageBarShowsOutsideTextPlainAndWhole)
{
    // The markup must come out as literal characters; the bar must not render it as bold.
    const QString text = "<b>Failed</b> to open: " + QString("the proxy answered with an error page. ").repeated(6);
    nav.top()->showMessage(text, 5000);
    auto* bar = nav.findChild<MessageBar*>();
    ASSERT_TRUE(bar);
    test::pump(10);
    EXPECT_EQ(bar->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->text(), text);
    // The bar is at least as tall as the wrapped text needs, so all of the text shows.
    EXPECT_GE(bar->height(), bar->heightForWidth(bar->width()));
    EXPECT_TRUE(nav.rect().contains(QRect(bar->mapTo(&nav, QPoint(0, 0)), bar->size())));
}

TEST(Hooks, UncaughtAsyncErrorIsLoggedAndHandled)
{
    LogCapture log;
    fireAndForget([]() -> QCoro::Task<> {
        co_await sleepFor(1);
        // Thrown after the first suspension, so it escapes from the resumed coroutine rather than
        // from the fireAndForget call.
        throw std::runtime_error("Could not launch https://x");
    }());
    EXPECT_TRUE(test::waitFor([&] { return log.contains("🔴 Uncaught async error: Could not launch https://x"); }));
}

namespace {
struct LayoutOverflow : std::runtime_error { using runtime_error::runtime_error; };
class Throwing : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        // Throws out of event dispatch. The hook's log line must name the exception's own type.
        if (e->type() == QEvent::User) throw LayoutOverflow("overflowed by 12 pixels");
        return QWidget::event(e);
    }
};
} // namespace

TEST(Hooks, InterfaceErrorNamesTheTypeAndGoesOn)
{
    LogCapture log;
    Throwing w;
    // Posted rather than sent, so the throw happens inside the event loop run by pump.
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    test::pump(10);
    EXPECT_TRUE(log.contains("🔴 LayoutOverflow: overflowed by 12 pixels"));
}
