/*
 * Builds the brand bar from an optional back arrow, a stretch and the gradient title, and carries
 * out the title's tap on the navigator that shows the bar. The home screen factory is a
 * function-local static. homeRouteBuilder returns null until setHomeRouteBuilder has run, and
 * until then the Clearing and Replacing taps do nothing.
 */
#include "ui/brand_app_bar.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/screen.h"
#include "ui/theme.h"

namespace zv::ui {

namespace {
ScreenFactory& homeFactory()
{
    static ScreenFactory f;
    return f;
}
} // namespace

void setHomeRouteBuilder(ScreenFactory factory) { homeFactory() = std::move(factory); }

Screen* homeRouteBuilder()
{
    const auto& f = homeFactory();
    // An empty factory yields null instead of being called.
    return f ? f() : nullptr;
}

void popCurrentScreen(QWidget* w)
{
    if (auto* nav = Navigator::of(w))
        nav->pop();
}

QLinearGradient titleGradientShader(const QRectF& rect, GradientDirection direction)
{
    return linearGradientFor(rect, direction, theme::titleGradientStart, theme::titleGradientEnd);
}

void runTitleTap(QWidget* w, TitleTap form)
{
    Navigator* nav = Navigator::of(w);
    // Without a navigator above w, no tap form has any effect.
    if (!nav || form == TitleTap::None)
        return;
    switch (form) {
    case TitleTap::Clearing:
        if (Screen* s = homeRouteBuilder()) nav->pushAndRemoveAll(s);
        break;
    case TitleTap::Replacing:
        if (Screen* s = homeRouteBuilder()) nav->replace(s);
        break;
    case TitleTap::Returning:
        // Returning builds no screen, so it works without a home builder.
        nav->popUntilFirst();
        break;
    case TitleTap::Pushing:
        nav->pushNamed(QStringLiteral("/home"));
        break;
    case TitleTap::None:
        break;
    }
}

BrandAppBar::BrandAppBar(QWidget* parent) : BrandAppBar(BrandAppBarOptions{}, parent) {}

BrandAppBar::BrandAppBar(const BrandAppBarOptions& options, QWidget* parent) : QWidget(parent), _options(options)
{
    // No styled background is drawn, so the bar stays transparent unless paintEvent fills it
    // white.
    setAttribute(Qt::WA_StyledBackground, false);
    setMinimumHeight(56);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(4, 4, 16, 4);
    _row->setSpacing(8);
    if (options.backArrow) {
        _back = new QToolButton(this);
        _back->setIcon(materialIcon(QStringLiteral("arrow_back"), Qt::black, 24));
        _back->setIconSize(QSize(24, 24));
        _back->setAutoRaise(true);
        _back->setAccessibleName(QStringLiteral("Back"));
        _back->setToolTip(QStringLiteral("Back"));
        _back->setCursor(Qt::PointingHandCursor);
        connect(_back, &QToolButton::clicked, this, [this] { popCurrentScreen(this); });
        _row->addWidget(_back);
    }
    _row->addStretch(1);
    _title = new GradientText(options.title, this);
    _title->setTextFont(theme::poppins(18, QFont::Bold));
    // GradientText applies this as absolute spacing in pixels.
    if (options.letterSpacing)
        _title->setLetterSpacing(0.5);
    _title->setDirection(options.direction);
    _title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only a form other than None makes the title clickable, which also gives it a pointing cursor
    // and tab focus.
    _title->setClickable(options.tap != TitleTap::None);
    _row->addWidget(_title);
    const TitleTap form = options.tap;
    connect(_title, &GradientText::clicked, this, [this, form] {
        // Listeners get titleTapped before the navigator changes; the form is captured by value.
        Q_EMIT titleTapped();
        runTitleTap(this, form);
    });
}

void BrandAppBar::paintEvent(QPaintEvent*)
{
    if (_options.whiteBackground) {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
    }
}

} // namespace zv::ui
