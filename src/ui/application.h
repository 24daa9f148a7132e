#pragma once
#include <QApplication>

namespace zv::ui {

// The program's QApplication: routes exceptions thrown by event handlers to
// the interface-error hook instead of letting them end the process, and
// loads the bundled fonts.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Poppins from the bundle (once); returns false when it is missing.
bool loadBundledFonts();

} // namespace zv::ui
