// Start-up: process start to the first painted frame of the first screen,
// and resident memory right after it, on an empty store.
//
// The benchmark starts this program again as a child for every iteration
// (so each run is a cold process start); the child brings up the program
// as main does, reports when the first screen has painted, and exits.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <ctime>

#include "platform/base/config.h"
#include "ui/application.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"
#include "ui/theme.h"

#if __has_include("platform/cloud/app.h")
#include "platform/cloud/app.h"
#define ZV_BENCH_HAS_CLOUD 1
#endif

namespace {

// Milliseconds since this process was started by the kernel.
double msSinceProcessStart()
{
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    // Field 22 (starttime, in clock ticks since boot) counts after the
    // closing parenthesis of the command name.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double startTicks = fields[19].toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    // /proc files report no size: read them whole.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

class FirstPaint : public QObject {
public:
    std::function<void()> onPaint;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && onPaint) {
            auto f = std::move(onPaint);
            onPaint = nullptr;
            // Report once the paint event has been handled.
            QTimer::singleShot(0, o, f);
        }
        return false;
    }
};

int runChild(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zv::ui::Application app(argc, argv);
    zv::ui::theme::applyAppTheme(app);
    QTemporaryDir data;
    zv::AppConfig cfg = zv::AppConfig::forDataRoot(data.path());
    cfg.seedOnStart = false; // an empty store
    zv::setConfig(cfg);
#ifdef ZV_BENCH_HAS_CLOUD
    try {
        QCoro::waitFor(zv::cloud::initializeApp());
    } catch (const std::exception& e) {
        QTextStream(stderr) << "backend did not start: " << e.what() << '\n';
    }
#endif
    zv::ui::Navigator nav;
    nav.resize(420, 820);
    // The program's first screen; the kit demo until the shell registers it.
    const QString first = zv::ui::registry::has(QStringLiteral("AuthWrapper")) ? QStringLiteral("AuthWrapper")
                                                                                : QStringLiteral("KitDemoScreen");
    zv::ui::Screen* screen = zv::ui::registry::create(first);
    if (!screen) return 1;
    FirstPaint watcher;
    screen->installEventFilter(&watcher);
    watcher.onPaint = [&] {
        QTextStream(stdout) << "first_frame_ms=" << msSinceProcessStart() << " rss_kb=" << residentKb()
                            << " screen=" << first << Qt::endl;
        app.quit();
    };
    nav.push(screen);
    nav.show();
    QTimer::singleShot(20000, &app, [&] { app.exit(3); });
    const int rc = app.exec();
#ifdef ZV_BENCH_HAS_CLOUD
    zv::cloud::shutdownApp();
#endif
    return rc;
}

QString g_self;

void BM_StartupToFirstFrame(benchmark::State& state)
{
    double childMs = 0, rssKb = 0;
    int runs = 0;
    for (auto _ : state) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(g_self, {QStringLiteral("--child")});
        if (!p.waitForStarted(10000)) {
            state.SkipWithError("child did not start");
            return;
        }
        QByteArray out;
        while (!out.contains('\n') && p.waitForReadyRead(30000))
            out += p.readAllStandardOutput();
        const double wall = t.nsecsElapsed() / 1e9;
        p.waitForFinished(30000);
        const QString line = QString::fromUtf8(out).trimmed();
        double frame = -1, rss = -1;
        for (const QString& part : line.split(QLatin1Char(' '))) {
            if (part.startsWith(QLatin1String("first_frame_ms="))) frame = part.mid(15).toDouble();
            if (part.startsWith(QLatin1String("rss_kb="))) rss = part.mid(7).toDouble();
        }
        if (frame < 0) {
            state.SkipWithError("child reported no first frame");
            return;
        }
        state.SetIterationTime(wall);
        childMs += frame;
        rssKb += rss;
        ++runs;
    }
    if (runs) {
        state.counters["first_frame_ms"] = childMs / runs;
        state.counters["rss_MB"] = rssKb / runs / 1024.0;
    }
}

} // namespace

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--child") == 0) return runChild(argc, argv);
    g_self = QString::fromLocal8Bit(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
