/*
 * Wraps the UI kit's brand app bar in three functions: one registers HomeScreen as what home taps
 * build, one runs a title tap of a given form, and one builds a bar from a tap form, gradient
 * direction and title.
 */
#include "app/Shell/brand_bar.h"

#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::shell {

void installHomeRoute()
{
    ui::setHomeRouteBuilder([] { return ui::registry::create(QStringLiteral("HomeScreen")); });
}

void goHome(ui::Screen* screen, TitleTap form) { ui::runTitleTap(screen, form); }

QWidget* makeBrandBar(ui::Screen* screen, TitleTap form, TitleDirection direction, const QString& title)
{
    ui::BrandAppBarOptions o;
    o.tap = form;
    o.direction = direction;
    o.title = title;
    return new ui::BrandAppBar(o, screen);
}

} // namespace zv::app::shell
