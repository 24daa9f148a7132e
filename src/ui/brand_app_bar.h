#pragma once
#include <QWidget>
#include <functional>

#include "ui/gradient_text.h"

class QLinearGradient;
class QToolButton;
class QHBoxLayout;

namespace zv::ui {

class Screen;
using ScreenFactory = std::function<Screen*()>;

// How a tap on the product title goes home.
enum class TitleTap {
    Clearing,  // a new dashboard becomes the only screen
    Replacing, // the current screen is replaced by a new dashboard
    Returning, // pop until the first screen; no new dashboard
    Pushing,   // push a new dashboard through the route "/home"
    None,      // the title takes no tap
};

// Builds the home dashboard. The app sets it at start; until then the bar's
// home taps do nothing.
void setHomeRouteBuilder(ScreenFactory factory);
Screen* homeRouteBuilder();

// Pops the top of the navigator that shows w (closes its top dialog first).
void popCurrentScreen(QWidget* w);

// The brand gradient 0xFF001999 -> 0xFF002AFF over rect.
QLinearGradient titleGradientShader(const QRectF& rect, GradientDirection direction = GradientDirection::TopLeftToBottomRight);

// Runs one title-tap form on the navigator that shows w.
void runTitleTap(QWidget* w, TitleTap form);

// The bar at the top of menus, hubs and lists: a black back arrow at the
// left and the gradient title ("ZORVANE" unless given) at the right.
struct BrandAppBarOptions {
    TitleTap tap = TitleTap::Clearing;
    GradientDirection direction = GradientDirection::TopLeftToBottomRight;
    QString title = QStringLiteral("ZORVANE");
    bool letterSpacing = true; // 0.5 between letters
    bool whiteBackground = false;
    bool backArrow = true;
};

class BrandAppBar : public QWidget {
    Q_OBJECT
public:
    explicit BrandAppBar(QWidget* parent = nullptr);
    explicit BrandAppBar(const BrandAppBarOptions& options, QWidget* parent = nullptr);

    TitleTap titleTap() const { return _options.tap; }
    GradientText* titleWidget() const { return _title; }
    QToolButton* backButton() const { return _back; }
    // Row holding arrow, stretch and title; screens may insert actions.
    QHBoxLayout* row() const { return _row; }

Q_SIGNALS:
    void titleTapped();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    BrandAppBarOptions _options;
    GradientText* _title = nullptr;
    QToolButton* _back = nullptr;
    QHBoxLayout* _row = nullptr;
};

} // namespace zv::ui
