// gallery ScreenName out.png [--width W] [--height H] [--wait MS] [--signed-in] [--tap TEXT]...
// Renders one registered screen offscreen, with the sample content, to a PNG.
// --signed-in signs a throw-away account in first; each --tap presses the
// visible widget or list row with that text (or accessible name), in order,
// letting the screens settle between taps, so that a flow can be drawn.
#include <QCoroTask>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "platform/base/config.h"
#include "ui/application.h"
#include "ui/brand_app_bar.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"
#include "ui/theme.h"

#if __has_include("platform/cloud/app.h")
#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#define ZV_GALLERY_HAS_CLOUD 1
#endif

namespace {

int usage()
{
    QTextStream(stderr) << "usage: gallery ScreenName out.png [--width W] [--height H] [--wait MS] [--signed-in]"
                           " [--tap TEXT]...\n";
    return 2;
}

// Runs the event loop for ms, so that timers, listeners and animations can
// bring the screen to its loaded state.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool shown(QWidget* w, QWidget* root)
{
    for (QWidget* p = w; p && p != root; p = p->parentWidget())
        if (p->isHidden()) return false;
    return w->isVisible() && !w->visibleRegion().isEmpty();
}

QString textOf(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return {};
}

void pressAt(QWidget* w, QPoint at)
{
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Presses what the user would press to reach `text`: the topmost shown widget
// with that text or name, else a list row showing it.
bool tap(QWidget* root, const QString& text)
{
    const auto all = root->findChildren<QWidget*>();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        QWidget* w = *it;
        if (shown(w, root) && (textOf(w) == text || w->accessibleName() == text)) {
            if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
            else pressAt(w, w->rect().center());
            return true;
        }
    }
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        if (!shown(v, root) || !v->model()) continue;
        const QModelIndexList hits = v->model()->match(v->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (hits.isEmpty()) continue;
        v->scrollTo(hits.first());
        pressAt(v->viewport(), v->visualRect(hits.first()).center());
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::ui::Application app(argc, argv);
    zv::ui::theme::applyAppTheme(app);

    QStringList pos;
    QStringList taps;
    bool signedIn = false;
    int width = 420, height = 820, waitMs = 1500;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        auto number = [&](int& out) {
            bool ok = false;
            if (i + 1 < args.size()) out = args[++i].toInt(&ok);
            return ok && out > 0;
        };
        if (a == QLatin1String("--width")) { if (!number(width)) return usage(); }
        else if (a == QLatin1String("--height")) { if (!number(height)) return usage(); }
        else if (a == QLatin1String("--wait")) { if (!number(waitMs)) return usage(); }
        else if (a == QLatin1String("--signed-in")) signedIn = true;
        else if (a == QLatin1String("--tap")) { if (i + 1 >= args.size()) return usage(); taps << args[++i]; }
        else if (a.startsWith(QLatin1String("--"))) return usage();
        else pos << a;
    }
    if (pos.size() != 2) return usage();
    const QString name = pos[0], out = pos[1];
    if (!zv::ui::registry::has(name)) {
        QTextStream(stderr) << "gallery: no screen named " << name << "\nknown: "
                            << zv::ui::registry::names().join(QLatin1String(", ")) << '\n';
        return 1;
    }

    // A throw-away store with the sample content: pictures never touch real data.
    QTemporaryDir data;
    zv::AppConfig cfg = zv::AppConfig::forDataRoot(data.path());
    cfg.seedOnStart = true;
    zv::setConfig(cfg);
#ifdef ZV_GALLERY_HAS_CLOUD
    try {
        QCoro::waitFor(zv::cloud::initializeApp());
        if (signedIn)
            QCoro::waitFor(zv::cloud::Auth::instance().createUserWithEmailAndPassword(
                QStringLiteral("gallery@example.com"), QStringLiteral("gallery-password")));
    } catch (const std::exception& e) {
        // Still draw the screen: it shows what it shows without a backend.
        QTextStream(stderr) << "gallery: backend did not start: " << e.what() << '\n';
    }
#endif

    // The product name leads to the dashboard, as in the program.
    if (zv::ui::registry::has(QStringLiteral("HomeScreen")))
        zv::ui::setHomeRouteBuilder([] { return zv::ui::registry::create(QStringLiteral("HomeScreen")); });

    zv::ui::Navigator nav;
    nav.resize(width, height);
    nav.show();
    nav.push(zv::ui::registry::create(name));
    settle(waitMs);
    for (const QString& t : taps) {
        // Only the top screen (or a dialog over it) takes the tap, as on screen.
        QWidget* root = nav.hasDialog() ? static_cast<QWidget*>(&nav) : static_cast<QWidget*>(nav.top());
        if (!root || !tap(root, t)) {
            QTextStream(stderr) << "gallery: nothing shows " << t << '\n';
            break;
        }
        settle(waitMs);
    }

    const QPixmap shot = nav.grab();
    const bool saved = shot.save(out, "PNG");
#ifdef ZV_GALLERY_HAS_CLOUD
    zv::cloud::shutdownApp();
#endif
    if (!saved) {
        QTextStream(stderr) << "gallery: could not write " << out << '\n';
        return 1;
    }
    return 0;
}
