/*
 * Builds the app's fonts and applies its palette and scroll-bar style sheet. Every font goes
 * through one helper that sets the pixel size, the weight and antialiasing. The Poppins and icon
 * paths first call their font loaders, while Roboto uses whatever the system provides.
 * applyAppTheme sets the application font, palette and style sheet, so it belongs at startup
 * before screens are built; widgets created later then inherit them.
 */
#include "ui/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>

#include "ui/application.h"

namespace zv::ui::theme {

namespace {
// The icon font is a system font; load its file directly when fontconfig
// does not list it (minimal images, offscreen runs).
void ensureIconFont()
{
    // The function-local static makes this lambda run once per process; later calls only read the
    // flag.
    static const bool done = [] {
        if (!QFontDatabase::families().contains(QLatin1String(iconFamily))) {
            // Tries each path in turn and stops at the first one that exists and registers. If
            // neither does, the family stays unlisted and Qt falls back to another face.
            for (const char* p : {"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
                                  "/usr/share/fonts/opentype/material-design-icons-iconfont/MaterialIcons-Regular.otf"}) {
                if (QFile::exists(QLatin1String(p)) && QFontDatabase::addApplicationFont(QLatin1String(p)) >= 0)
                    break;
            }
        }
        return true;
    }();
    (void)done;
}

QFont make(const char* family, qreal px, int weight)
{
    QFont f(QString::fromLatin1(family));
    // Rounds to whole pixels and clamps to at least 1, because Qt ignores non-positive pixel
    // sizes; for example 0.4 rounds to 0 and becomes 1.
    f.setPixelSize(qMax(1, qRound(px)));
    f.setWeight(QFont::Weight(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}
} // namespace

QFont poppins(qreal px, int weight)
{
    loadBundledFonts();
    return make(poppinsFamily, px, weight);
}

QFont roboto(qreal px, int weight)
{
    return make(robotoFamily, px, weight);
}

QFont iconFont(int px)
{
    ensureIconFont();
    QFont f = make(iconFamily, px, QFont::Normal);
    // NoFontMerging keeps Qt from drawing a glyph the icon font lacks with some other font.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

void applyAppTheme(QApplication& app)
{
    loadBundledFonts();
    ensureIconFont();
    // The app-wide default face is Poppins at the bodyMedium size of 14 px.
    app.setFont(poppins(bodyMedium));
    QPalette p = app.palette();
    p.setColor(QPalette::Window, white);
    p.setColor(QPalette::Base, white);
    p.setColor(QPalette::WindowText, textDark);
    p.setColor(QPalette::Text, textDark);
    p.setColor(QPalette::ButtonText, textDark);
    p.setColor(QPalette::Highlight, accentBlue);
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::PlaceholderText, grey600);
    // Only these roles are overridden; the rest of the palette keeps the style's defaults.
    app.setPalette(p);
    // Screens set their own background rules, which turn Qt's scroll bars into
    // bare boxes with arrow buttons; one thin rounded bar everywhere instead.
    app.setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; border: none; }"
        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px 2px; border: none; }"
        "QScrollBar::handle { background: rgba(0, 0, 0, 70); border-radius: 3px; }"
        "QScrollBar::handle:vertical { min-height: 32px; }"
        "QScrollBar::handle:horizontal { min-width: 32px; }"
        "QScrollBar::handle:hover { background: rgba(0, 0, 0, 110); }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));
}

void setSoftShadow(QWidget* w, qreal blur, qreal dy, const QColor& color)
{
    // The effect is parented to the widget, so it is destroyed with it. setGraphicsEffect deletes
    // any effect the widget already had, so calling this twice does not stack shadows.
    auto* shadow = new QGraphicsDropShadowEffect(w);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, dy);
    shadow->setColor(color);
    w->setGraphicsEffect(shadow);
}

} // namespace zv::ui::theme
