/*
 * Fixture for Current Affairs screen tests that need no backend. It keeps a shown, phone-sized
 * navigator with a blank base screen, so a test can push a screen, pop it and compare with what
 * lies below. top casts the top screen to the requested type and gives null for any other type.
 * longPress holds 650 ms at the widget's centre, then pumps once.
 */
#pragma once
#include <QTest>
#include <memory>

#include "support/fixture.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::test {

// A shown navigator with one screen under test on top of a plain first screen.
class CaScreenTest : public ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        nav = std::make_unique<ui::Navigator>();
        nav->resize(430, 900);
        nav->show();
        nav->push(new ui::Screen);
    }
    void TearDown() override
    {
        nav.reset();
        ZTest::TearDown();
    }
    template <class S = ui::Screen>
    S* top() const { return qobject_cast<S*>(nav->top()); }
    ui::Screen* open(ui::Screen* s)
    {
        nav->push(s);
        pump(20);
        return s;
    }
    void longPress(QWidget* w)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
        QTest::qWait(650);
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
        pump(0);
    }
    std::unique_ptr<ui::Navigator> nav;
};

} // namespace zv::test
