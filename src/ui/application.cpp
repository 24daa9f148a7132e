/*
 * Sets up the program's QApplication with its names, the bundled fonts and automatic accessible
 * names, and keeps exceptions thrown during event delivery from ending the process.
 */
#include "ui/application.h"

#include <QDirIterator>
#include <QFontDatabase>

#include "ui/accessible_names.h"
#include "ui/hooks.h"

namespace zv::ui {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zorvane"));
    setOrganizationName(QStringLiteral("Zorvane"));
    loadBundledFonts();
    installAccessibleNaming(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Any exception from a handler goes to the interface-error hook, and the event then counts
        // as unhandled.
        reportInterfaceError(std::current_exception());
        return false;
    }
}

bool loadBundledFonts()
{
    static const bool loaded = [] {
        bool any = false;
        QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")});
        while (it.hasNext())
            any = QFontDatabase::addApplicationFont(it.next()) >= 0 || any;
        return any;
    }();
    return loaded;
}

} // namespace zv::ui
