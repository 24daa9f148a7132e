// gallery ScreenName out.png [--width W] [--height H]
// Renders one registered screen offscreen, with the sample content, to a PNG.
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "platform/base/config.h"
#include "ui/application.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"
#include "ui/theme.h"

#if __has_include("platform/cloud/app.h")
#include "platform/cloud/app.h"
#define ZV_GALLERY_HAS_CLOUD 1
#endif

namespace {

int usage()
{
    QTextStream(stderr) << "usage: gallery ScreenName out.png [--width W] [--height H] [--wait MS]\n";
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::ui::Application app(argc, argv);
    zv::ui::theme::applyAppTheme(app);

    QStringList pos;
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
    } catch (const std::exception& e) {
        // Still draw the screen: it shows what it shows without a backend.
        QTextStream(stderr) << "gallery: backend did not start: " << e.what() << '\n';
    }
#endif

    zv::ui::Navigator nav;
    nav.resize(width, height);
    nav.show();
    nav.push(zv::ui::registry::create(name));
    settle(waitMs);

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
