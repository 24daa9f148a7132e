#pragma once
// Shared test fixture: offscreen application, a fresh data directory per
// test, the captured log, and helpers that act on widgets as a user would.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/base/config.h"
#include "platform/base/log.h"

namespace zv::test {

class ZTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Root of this test's data directory (store/ and install/ below it).
    QString dataRoot() const { return _dir->path(); }
    LogCapture& log() { return *_log; }

private:
    std::unique_ptr<QTemporaryDir> _dir;
    std::unique_ptr<LogCapture> _log;
};

// Runs the event loop until cond() holds or ms passed; returns cond().
bool waitFor(const std::function<bool()>& cond, int ms = 5000);
// Runs the event loop for ms.
void pump(int ms = 0);

// A visible widget under root whose text (label, button, line edit
// placeholder) or accessible name equals text; nullptr when none.
QWidget* findByText(QWidget* root, const QString& text);
QWidget* findByName(QWidget* root, const QString& accessibleName);
template <class T>
T* findByText(QWidget* root, const QString& text) { return qobject_cast<T*>(findByText(root, text)); }
// Every visible label-like text under root, in tree order.
QStringList visibleTexts(QWidget* root);

void click(QWidget* w);
void typeText(QWidget* w, const QString& text);
// A horizontal drag across w by dx pixels (negative: right to left).
void swipe(QWidget* w, int dx, int steps = 8);
void drag(QWidget* w, QPoint from, QPoint to, int steps = 8);

} // namespace zv::test
