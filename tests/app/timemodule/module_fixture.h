#pragma once
// A signed-in candidate on a dashboard stand-in that carries the timer
// bubble, with the module's clock (and the notifications' clock) held still.
#include <QCoroTask>
#include <QDateTime>
#include <QTimeZone>
#include <memory>

#include "platform/cloud/auth.h"
#include "support/fixture.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::time::test {

class Dashboard : public ui::Screen {
public:
    Dashboard();
    QWidget* bubble = nullptr;
};

class ModuleTest : public zv::test::ZTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A time in Karachi.
    static QDateTime karachi(int y, int m, int d, int h, int min, int s = 0);
    void setNow(const QDateTime& t) { _now = t; }

    QVariantMap readDoc(const QString& path);
    bool docExists(const QString& path);
    void writeDoc(const QString& path, const QVariantMap& data);
    QString userPath(const QString& rest) const { return QStringLiteral("users/") + uid + QLatin1Char('/') + rest; }

    template <class S>
    S* open(const QString& name)
    {
        nav->push(ui::registry::create(name));
        return qobject_cast<S*>(nav->top());
    }
    ui::Screen* top() const { return nav->top(); }
    bool clickText(const QString& text);
    bool clickName(const QString& name);
    void pickInSheet(const QTime& t);
    // Restarts the embedded store, so writes fail while it is down.
    void storeDown();
    void storeUp();

    QString uid;
    std::unique_ptr<ui::Navigator> nav;
    Dashboard* home = nullptr;

private:
    QDateTime _now;
};

} // namespace zv::app::time::test
