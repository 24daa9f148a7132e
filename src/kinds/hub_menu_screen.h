#pragma once
#include <QColor>
#include <QList>
#include <QString>

#include "kinds/kit.h"
#include "ui/registry.h"
#include "ui/screen.h"

class QVBoxLayout;

namespace zv::kinds {

// One card of a subject's hub. A null screen means the section is not
// available yet: a tap shows the title and the hub's missingTargetText.
struct HubMenuItem {
    QString icon; // Material icon name, kept with the item; the card does not draw it
    QString title;
    QColor color;
    ui::ScreenFactory screen;
    QString svgAsset; // empty: none
    QString pngAsset; // empty: none
};

struct HubMenuConfig {
    QString heading;
    QList<HubMenuItem> items;
    QString missingTargetText = QStringLiteral(" screen is under development!");
    HomeForm home = HomeForm::Clearing;
};

class HubCard;

// A subject's hub: a search box over one large coloured card per section.
class HubMenuScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit HubMenuScreen(HubMenuConfig config);
    // Titles of the cards shown now, in order.
    QStringList shownTitles() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void filterItems();
    void _open(int index);

    HubMenuConfig _config;
    SearchBox* _search;
    QList<HubCard*> _cards;
};

} // namespace zv::kinds
