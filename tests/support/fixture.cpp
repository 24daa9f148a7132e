/*
 * Implements the base fixture and the helpers that drive Qt widgets as a user would. SetUp gives
 * each test its own temporary directory as the data root, with seeding off, plus a fresh log
 * capture. TearDown flushes pending events before it drops both. The input helpers send synthetic
 * mouse and key events, then pump the event loop so queued work and deferred deletes finish before
 * the test checks anything. The finders walk the whole widget tree under a root and skip anything
 * hidden between a widget and that root.
 */
#include "fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace zv::test {

void ZTest::SetUp()
{
    // A fatal ASSERT here ends SetUp early, and gtest then skips the test body.
    _dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(_dir->isValid());
    AppConfig c = AppConfig::forDataRoot(_dir->path());
    // With seeding off, every test starts on an empty store rather than sample content.
    c.seedOnStart = false;
    setConfig(c);
    _log = std::make_unique<LogCapture>();
}

void ZTest::TearDown()
{
    // One pass runs posted events and deferred deletes while the log and the directory still
    // exist.
    pump(0);
    _log.reset();
    _dir.reset();
}

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    // The do-while runs at least one pass, even for ms 0. Each pass first delivers deleteLater
    // requests and then other events for up to 10 ms.
    do {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (t.elapsed() < ms);
}

bool waitFor(const std::function<bool()>& cond, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is checked before any event processing, so a condition that already holds
    // returns true at once.
    while (!cond()) {
        // After the timeout the condition is asked once more, so a change made by the last pass
        // still counts.
        if (t.elapsed() > ms)
            return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The 2 ms sleep between passes keeps the loop from spinning at full speed while it waits.
        QTest::qSleep(2);
    }
    return true;
}

static QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    // An empty line edit is matched by its placeholder, so an empty "Search" field can still be
    // found by that text.
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().isEmpty() ? e->placeholderText() : e->text();
    return {};
}

static bool reallyVisible(QWidget* w, QWidget* root)
{
    // Only w and its ancestors below root are checked. The root's own hidden state is ignored.
    for (QWidget* p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden())
            return false;
    return true;
}

QWidget* findByText(QWidget* root, const QString& text)
{
    if (!root) return nullptr;
    // findChildren is recursive. When several widgets match, the first one in that order is
    // returned.
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (reallyVisible(w, root) && (textOf(w) == text || w->accessibleName() == text))
            return w;
    return nullptr;
}

QWidget* findByName(QWidget* root, const QString& accessibleName)
{
    if (!root) return nullptr;
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (reallyVisible(w, root) && w->accessibleName() == accessibleName)
            return w;
    return nullptr;
}

QStringList visibleTexts(QWidget* root)
{
    QStringList out;
    const auto all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!reallyVisible(w, root)) continue;
        const QString t = textOf(w);
        // A widget without text falls back to its accessible name. Buttons are left out of that
        // fallback, so a text-less button adds nothing.
        if (!t.isEmpty()) out << t;
        else if (!w->accessibleName().isEmpty() && !qobject_cast<QAbstractButton*>(w)) out << w->accessibleName();
    }
    return out;
}

void click(QWidget* w)
{
    // A missing widget records a non-fatal failure and returns, so the rest of the test still
    // runs.
    if (!w) { ADD_FAILURE() << "click on a missing widget"; return; }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    pump(0);
}

void typeText(QWidget* w, const QString& text)
{
    if (!w) { ADD_FAILURE() << "typing into a missing widget"; return; }
    w->setFocus();
    QTest::keyClicks(w, text);
    pump(0);
}

void drag(QWidget* w, QPoint from, QPoint to, int steps)
{
    if (!w) { ADD_FAILURE() << "drag on a missing widget"; return; }
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i) {
        // This is linear interpolation, and the last step always lands exactly on `to`. For
        // example, from x 10 to x 90 in 8 steps, step 1 is x 20 and step 8 is x 90.
        const QPoint p = from + (to - from) * i / steps;
        // Each move carries LeftButton in its buttons, so the receiver sees the button held
        // through the drag.
        QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        // The short wait lets timers and animations run between moves.
        QTest::qWait(5);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    pump(0);
}

void swipe(QWidget* w, int dx, int steps)
{
    if (!w) { ADD_FAILURE() << "swipe on a missing widget"; return; }
    // The swipe starts 5 px in from the edge it moves away from, at half height. On a 400 px wide
    // widget, a dx of -300 runs from x 395 to x 95.
    const QPoint start = dx < 0 ? QPoint(w->width() - 5, w->height() / 2) : QPoint(5, w->height() / 2);
    drag(w, start, start + QPoint(dx, 0), steps);
}

} // namespace zv::test
