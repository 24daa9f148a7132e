#include <QCoroTask>
#include <QCoreApplication>
#include <cstdio>

#include "app/Shell/auth_wrapper.h"
#include "app/Shell/brand_bar.h"
#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/cloud/app.h"
#include "ui/application.h"
#include "ui/async.h"
#include "ui/hooks.h"
#include "ui/theme.h"

namespace {
std::unique_ptr<zv::app::shell::ZorvaneApp> gApp;

QCoro::Task<void> start()
{
    zv::zlog(QStringLiteral("🔧 Initializing Firebase..."));
    try {
        co_await zv::cloud::initializeApp();
    } catch (...) {
        // Logged by the hook; without the cloud there is nothing to show, so
        // the program ends instead of running on without a window.
        zv::ui::reportUncaughtAsync(std::current_exception());
        QCoreApplication::exit(1);
        co_return;
    }
    zv::zlog(QStringLiteral("✅ Firebase Initialized"));
    gApp = std::make_unique<zv::app::shell::ZorvaneApp>();
    gApp->resize(420, 820);
    gApp->show();
}
} // namespace

int main(int argc, char** argv)
{
    // The application object routes exceptions of event handlers to the
    // interface-error hook; fireAndForget sends unawaited failures to the
    // asynchronous-error hook.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            std::printf("Usage: zorvane [options]\n%s", qPrintable(zv::AppConfig::helpText()));
            return 0;
        }
    }
    zv::ui::Application app(argc, argv);
    QString error;
    QStringList rest;
    zv::setConfig(zv::AppConfig::fromEnvironmentAndArgs(app.arguments(), &rest, &error));
    if (!error.isEmpty()) {
        zv::zlog(error);
        return 2;
    }
    zv::ui::theme::applyAppTheme(app);
    zv::app::shell::installHomeRoute();
    // A failed start is logged by the hook and nothing is shown.
    zv::ui::fireAndForget(start());
    const int rc = app.exec();
    gApp.reset();
    zv::cloud::shutdownApp();
    return rc;
}
