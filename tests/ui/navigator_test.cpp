#include "support/fixture.h"

#include <QApplication>
#include <QCoroTask>
#include <QTest>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/async.h"
#include "ui/hooks.h"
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

QStringList names(const Navigator& nav)
{
    QStringList out;
    for (Screen* s : nav.stack()) out << static_cast<Named*>(s)->name;
    return out;
}

class NavigatorTest : public test::ZTest {
protected:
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

    nav.replace(new Named("home"));
    EXPECT_EQ(names(nav), QStringList({"root", "hub", "home"}));

    nav.popUntilFirst();
    EXPECT_EQ(names(nav), QStringList({"root"}));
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
    fireAndForget([](Navigator* n, DialogSpec spec, QString* out) -> QCoro::Task<> {
        *out = co_await n->showDialog(spec);
    }(&nav, spec, &pressed));
    ASSERT_TRUE(nav.hasDialog());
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

TEST_F(NavigatorTest, StillShownGuardAfterAwait)
{
    auto* s = new Named("slow");
    nav.push(s);
    bool touched = false, resumed = false;
    fireAndForget([](Screen* screen, bool* touched, bool* resumed) -> QCoro::Task<> {
        auto self = screen->guard();
        co_await sleepFor(30);
        *resumed = true;
        if (!self) co_return;
        *touched = true;
    }(s, &touched, &resumed));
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

TEST(Hooks, UncaughtAsyncErrorIsLoggedAndHandled)
{
    LogCapture log;
    fireAndForget([]() -> QCoro::Task<> {
        co_await sleepFor(1);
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
        if (e->type() == QEvent::User) throw LayoutOverflow("overflowed by 12 pixels");
        return QWidget::event(e);
    }
};
} // namespace

TEST(Hooks, InterfaceErrorNamesTheTypeAndGoesOn)
{
    LogCapture log;
    Throwing w;
    QCoreApplication::postEvent(&w, new QEvent(QEvent::User));
    test::pump(10);
    EXPECT_TRUE(log.contains("🔴 LayoutOverflow: overflowed by 12 pixels"));
}
