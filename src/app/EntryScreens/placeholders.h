#pragma once
#include <QString>

#include "ui/screen.h"

namespace zv::app::entry {

// Stands in for another subsystem's entry screen until that screen is
// registered under its name: its title and that it is not built yet.
class PlaceholderScreen : public ui::Screen {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& registryName, const QString& title);
    QString registryName() const { return _name; }

private:
    QString _name;
};

// Registry names of the entry screens the shell opens, each with the title
// its placeholder shows.
struct EntryName {
    const char* registryName;
    const char* title;
};
const QList<EntryName>& entryScreens();

} // namespace zv::app::entry
