#include <QTimer>

#include "platform/base/config.h"
#include "platform/base/log.h"
#include "ui/application.h"
#include "ui/navigator.h"

int main(int argc, char** argv)
{
    zv::ui::Application app(argc, argv);
    QString error;
    QStringList rest;
    zv::setConfig(zv::AppConfig::fromEnvironmentAndArgs(app.arguments(), &rest, &error));
    if (!error.isEmpty()) {
        zv::zlog(error);
        return 2;
    }
    zv::ui::Navigator nav;
    nav.setWindowTitle(QStringLiteral("Zorvane"));
    nav.resize(420, 820);
    nav.show();
    return app.exec();
}
