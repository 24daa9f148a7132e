#pragma once
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <utility>

class QPushButton;
class QLineEdit;

namespace zv::ui { class Screen; }

namespace zv::app::shell {

// Colours of the shell's screens.
inline constexpr QRgb kBrandDark = 0xFF001999;  // gradient start, drawer bottom
inline constexpr QRgb kBrandLight = 0xFF002AFF; // gradient end
inline constexpr QRgb kAccentBlue = 0xFF0629B6; // "see more", "See All"
inline constexpr QRgb kDarkBlue = 0xFF0D47A1;
inline constexpr QRgb kBlue = 0xFF2196F3;
inline constexpr QRgb kNavy = 0xFF0A1A3A;
inline constexpr QRgb kAmber = 0xFFFFBB00;

// Wider than this counts as a wide window.
inline constexpr int kWideThreshold = 800;

// True while s is on a navigator's stack, or is the current view of the
// first route's AuthWrapper.
bool isShown(const ui::Screen* s);

// Guard for coroutines of screens that may be shown as a view of
// AuthWrapper (the base guard only knows screens on the stack).
class ShownGuard {
public:
    explicit ShownGuard(ui::Screen* s);
    explicit operator bool() const;

private:
    QPointer<ui::Screen> _s;
};

// A map of fields, built outside coroutine frames (braced lists of pairs
// inside coroutines trip g++ 12).
QVariantMap fields(std::initializer_list<std::pair<QString, QVariant>> kv);

// A label whose accessible name is its text.
QLabel* makeLabel(const QString& text, qreal px, int weight, const QColor& color, QWidget* parent = nullptr,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// A 56-high bar with a back arrow that pops s and the title; no background
// when background is invalid. Centred titles keep clear of the arrow.
QWidget* backTitleBar(ui::Screen* s, const QString& title, const QColor& background, const QColor& foreground,
                      int weight, bool centred);
// The filled dark-blue button of the sign-in and sign-up screens.
QPushButton* makePrimaryButton(const QString& text, QWidget* parent = nullptr);
// A line edit with a leading icon text and placeholder.
QLineEdit* makeField(const QString& hint, QWidget* parent = nullptr);

// A circular picture: the network picture at url, or the placeholder asset
// when url is empty (or the picture cannot be read).
class Avatar : public QLabel {
    Q_OBJECT
public:
    Avatar(int radius, QWidget* parent = nullptr);
    void setUrl(const QString& url);
    QString url() const { return _url; }

private:
    void _setPixmap(const QPixmap& p);
    int _radius;
    QString _url;
    quint64 _generation = 0;
};

// An animation from the bundle in a box; shows fallback text when the file
// cannot be read.
QWidget* makeAnimation(const QString& assetPath, QWidget* parent, const QString& fallback = {}, qreal opacity = 1.0);

} // namespace zv::app::shell
