/*
 * Builds the signed-out landing page: a scrolling white page with a faint background animation
 * behind a column holding the logo, picture, headings, the Get Started button and, on macOS, terms
 * and privacy links. Sizes come from three width bands in sizesFor; _applySizes reapplies them on
 * every resize and scales several heights by the screen's height. Get Started replaces the screen
 * with sign-up. The disclaimer dialog opens from the first-frame notice that ViewScreen delivers
 * once the screen has painted and is shown.
 */
#include "app/Shell/welcome_screen.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Shell/shell_style.h"
#include "platform/base/config.h"
#include "platform/desktop/link_launcher.h"
#include "ui/async.h"
#include "ui/navigator.h"
#include "ui/registry.h"

namespace zv::app::shell {
namespace {
// Renders the SVG at height h and scales the width by the file's default aspect ratio. For
// example, a default size of 200x100 with h=60 gives 120x60. A zero default height gives a square.
// An unreadable file or h<=0 gives a null pixmap.
QPixmap svgPixmap(const QString& path, int h)
{
    QSvgRenderer r(path);
    if (!r.isValid() || h <= 0) return {};
    const QSize def = r.defaultSize();
    const int w = def.height() > 0 ? h * def.width() / def.height() : h;
    QPixmap pm(qMax(1, w), h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    r.render(&p);
    return pm;
}

// Integer fields are pixels. backgroundWidth and buttonMargin are fractions of the screen's width;
// backgroundHeight and logoHeight are fractions of its height.
struct Sizes {
    int backgroundTop, logoGap, picture, heading, subheading, buttonText, buttonPad, outline;
    double backgroundWidth, backgroundHeight, logoHeight, buttonMargin;
};

// There are three bands: below 600, 600 through 800, and above 800, which matches kWideThreshold.
// The last two bands differ only in logoGap.
Sizes sizesFor(int w)
{
    if (w < 600) return {140, 50, 400, 16, 14, 20, 12, 4, 1.7, 0.45, 0.12, 0.15};
    if (w <= 800) return {100, 50, 300, 22, 18, 25, 18, 6, 0.6, 0.65, 0.15, 0.25};
    return {100, 80, 400, 22, 18, 25, 18, 6, 0.6, 0.65, 0.15, 0.25};
}
} // namespace

// Static, so it can be called without a screen; the configured company name is inserted near the
// end.
QString WelcomeScreen::disclaimerText()
{
    return QStringLiteral("This app is NOT affiliated with, endorsed by, or officially connected to any government agency "
                          "or examination board. It does NOT represent any government body in Pakistan. This app is "
                          "independently developed and maintained by ") +
           config().companyName + QStringLiteral(" for educational purposes only.");
}

WelcomeScreen::WelcomeScreen()
{
    // In a style sheet, "--" stands for "::" in a namespaced class name, so this rule matches only
    // WelcomeScreen.
    setStyleSheet(QStringLiteral("zv--app--shell--WelcomeScreen { background: white; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    page->setStyleSheet(QStringLiteral("background: white;"));
    scroll->setWidget(page);

    // Not added to the layout. lower() puts it beneath the column's widgets, and its geometry is
    // set by hand in _applySizes at 18% opacity.
    _background = makeAnimation(QStringLiteral("assets/background.json"), page, {}, 0.18);
    _background->lower();

    _column = new QVBoxLayout(page);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // An empty spacer; _applySizes fixes its height to 5% of the screen's height.
    _topGap = new QWidget(page);
    _column->addWidget(_topGap);
    _logo = new QLabel(page);
    _logo->setAlignment(Qt::AlignCenter);
    _logo->setAccessibleName(QStringLiteral("Zorvane"));
    _column->addWidget(_logo);
    _logoGap = new QWidget(page);
    _column->addWidget(_logoGap);
    _picture = new QLabel(page);
    _picture->setAlignment(Qt::AlignCenter);
    _column->addWidget(_picture, 0, Qt::AlignHCenter);
    _column->addSpacing(20);
    _heading = makeLabel(QStringLiteral("Your Gateway to Academic Excellence"), 16, QFont::Bold, QColor(kDarkBlue), page,
                         Qt::AlignCenter);
    _column->addWidget(_heading);
    _subheading = makeLabel(QStringLiteral("Clear Concepts, take Tests,\nask doubts & more"), 14, QFont::Normal,
                            QColor(kBlue), page, Qt::AlignCenter);
    _column->addWidget(_subheading);
    // The stretch pushes the button and links to the bottom when the page is taller than its
    // content.
    _column->addStretch(1);

    _start = new QPushButton(QStringLiteral("Get Started"), page);
    _start->setAccessibleName(QStringLiteral("Get Started"));
    _start->setCursor(Qt::PointingHandCursor);
    ui::theme::setSoftShadow(_start, 12, 3);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(_start);
    _column->addLayout(startRow);
    // Replaces the welcome screen instead of pushing, so sign-up's back arrow recreates it rather
    // than returning to this one.
    connect(_start, &QPushButton::clicked, this, [this] {
        if (auto* n = ui::Navigator::of(this))
            if (auto* s = ui::registry::create(QStringLiteral("SignUpScreen"))) n->replace(s);
    });

#ifdef Q_OS_MACOS
    auto* links = new QHBoxLayout;
    links->addStretch();
    // Captures page and links by reference, which is safe only because it runs inside the
    // constructor. Each button's handler keeps its own copy of url.
    auto addLink = [&](const QString& label, const QString& url) {
        auto* b = new QPushButton(label, page);
        b->setFlat(true);
        b->setAccessibleName(label);
        b->setStyleSheet(QStringLiteral("color: #2196F3; text-decoration: underline; font-size: 12px; border: none;"));
        connect(b, &QPushButton::clicked, this, [url] { ui::fireAndForget(_launchURL(url)); });
        links->addWidget(b);
    };
    // A trailing slash is added to the configured address.
    addLink(QStringLiteral("Terms of Use"), config().termsUrl + QStringLiteral("/"));
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::VLine);
    links->addWidget(line);
    addLink(QStringLiteral("Privacy Policy"), config().privacyUrl + QStringLiteral("/"));
    links->addStretch();
    _column->addLayout(links);
#endif
    // Together with the next line, this leaves 130 pixels below the last item.
    _column->addSpacing(40);
    _column->addSpacing(90);
    // Sets the sizes once at construction, before the first resize event arrives.
    _applySizes();
}

void WelcomeScreen::resizeEvent(QResizeEvent* e)
{
    // Runs the base handler first, then resizes every part for the new width and height.
    ViewScreen::resizeEvent(e);
    _applySizes();
}

void WelcomeScreen::_applySizes()
{
    // Clamped to 1 so the fractions below stay positive before the screen has a real size.
    const int w = qMax(1, width());
    const int h = qMax(1, height());
    const Sizes s = sizesFor(w);
    _topGap->setFixedHeight(int(0.05 * h));
    // For example, width 500 and height 800 use the band below 600, with logoHeight 0.12, giving
    // 96 pixels.
    const int logoH = int(s.logoHeight * h);
    _logo->setFixedHeight(qMax(1, logoH));
    // The logo is re-rendered at the new height on each resize rather than scaled from a cached
    // pixmap.
    _logo->setPixmap(svgPixmap(QStringLiteral(":/assets/logo.svg"), logoH));
    _logoGap->setFixedHeight(s.logoGap);
    _picture->setFixedSize(s.picture, s.picture);
    _picture->setPixmap(QPixmap(QStringLiteral(":/assets/boy.png"))
                            .scaled(s.picture, s.picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QFont hf = _heading->font();
    hf.setPixelSize(s.heading);
    _heading->setFont(hf);
    QFont sf = _subheading->font();
    sf.setPixelSize(s.subheading);
    _subheading->setFont(sf);
    // For example, w=500 gives a margin of 75 and a button 350 wide; w=1000 gives 250 and a button
    // 500 wide. The width never falls below 80.
    const int margin = int(s.buttonMargin * w);
    _start->setFixedWidth(qMax(80, w - 2 * margin));
    _start->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #0D47A1; font-weight: bold;"
                                         " font-size: %1px; padding: %2px 0; border: %3px solid #2196F3;"
                                         " border-radius: 15px; }")
                              .arg(s.buttonText)
                              .arg(s.buttonPad)
                              .arg(s.outline));
    // For example, w=500 and h=800 place the animation at (0,140) with size 850x360, wider than
    // the screen.
    _background->setGeometry(0, s.backgroundTop, int(s.backgroundWidth * w), int(s.backgroundHeight * h));
}

// Does nothing when the screen is not under a navigator. The dialog has one OK button and is not
// dismissed by tapping outside it.
void WelcomeScreen::_showDisclaimerDialog()
{
    auto* nav = ui::Navigator::of(this);
    if (!nav) return;
    ui::DialogSpec spec;
    spec.title = QStringLiteral("Disclaimer");
    spec.text = disclaimerText();
    spec.buttons = {QStringLiteral("OK")};
    spec.barrierDismissible = false;
    // The coroutine lambda has no captures and takes the navigator and spec as parameters, so its
    // frame holds its own copies after this method returns.
    ui::fireAndForget([](QPointer<ui::Navigator> n, ui::DialogSpec sp) -> QCoro::Task<void> {
        co_await n->showDialog(sp);
    }(nav, spec));
}

// Static. If launchUrl reports false, it throws runtime_error with "Could not launch " followed by
// the address.
QCoro::Task<void> WelcomeScreen::_launchURL(QString url)
{
    const QUrl address(url);
    const bool opened = co_await launchUrl(address);
    if (!opened) throw std::runtime_error(QString(QStringLiteral("Could not launch ") + url).toStdString());
}

} // namespace zv::app::shell

namespace zv::app::shell {
// Registers the screen by name so other screens can create it through the registry.
ZV_REGISTER_SCREEN(WelcomeScreen);
}
