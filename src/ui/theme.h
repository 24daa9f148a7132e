#pragma once
#include <QColor>
#include <QFont>

class QApplication;

// The look shared by every screen: the brand colours (ARGB, as designed) and
// the text faces. Poppins comes from the bundle, Roboto and the Material
// Icons font from the system.
class QWidget;

namespace zv::ui::theme {

inline const QColor titleGradientStart = QColor::fromRgba(0xFF001999);
inline const QColor titleGradientEnd = QColor::fromRgba(0xFF002AFF);
inline const QColor accentBlue = QColor::fromRgba(0xFF0629B6);
inline const QColor navy = QColor::fromRgba(0xFF0A1A3A);
inline const QColor cardGradientEnd = QColor::fromRgba(0xFF4B5D95);
inline const QColor amber = QColor::fromRgba(0xFFFFBB00);
inline const QColor green = QColor::fromRgba(0xFF4CAF50);
inline const QColor red = QColor::fromRgba(0xFFF44336);
inline const QColor blue = QColor::fromRgba(0xFF2196F3);
inline const QColor orange = QColor::fromRgba(0xFFFF9800);
inline const QColor teal = QColor::fromRgba(0xFF009688);
inline const QColor darkBlue = QColor::fromRgba(0xFF1C2C58);
inline const QColor slate = QColor::fromRgba(0xFF1E293B);
inline const QColor lightBlue = QColor::fromRgba(0xFFD0E9FF);
inline const QColor grey300 = QColor::fromRgba(0xFFE0E0E0);
inline const QColor grey100 = QColor::fromRgba(0xFFF5F5F5);
inline const QColor grey500 = QColor::fromRgba(0xFF9E9E9E);
inline const QColor grey600 = QColor::fromRgba(0xFF757575);
inline const QColor textDark = QColor::fromRgba(0xDE000000);  // black at 87 %
inline const QColor textGrey = QColor::fromRgba(0x8A000000);  // black at 54 %
inline const QColor white = QColor::fromRgba(0xFFFFFFFF);
inline const QColor black = QColor::fromRgba(0xFF000000);

inline constexpr const char* poppinsFamily = "Poppins";
inline constexpr const char* robotoFamily = "Roboto";
inline constexpr const char* iconFamily = "Material Icons";

// Fonts in pixel sizes (the designs give sizes in logical pixels).
QFont poppins(qreal px, int weight = QFont::Normal);
QFont roboto(qreal px, int weight = QFont::Normal);
QFont iconFont(int px);

// Sizes of the text theme's roles.
inline constexpr qreal headlineSmall = 24;
inline constexpr qreal titleLarge = 22;
inline constexpr qreal titleMedium = 16;
inline constexpr qreal bodyLarge = 16;
inline constexpr qreal bodyMedium = 14;
inline constexpr qreal bodySmall = 12;

// Loads the fonts and sets the Poppins text theme and the light palette.
void applyAppTheme(QApplication& app);

// The soft shadow under cards and buttons: blur radius, drop below, colour
// (Qt's default shadow colour unless given).
void setSoftShadow(QWidget* w, qreal blur, qreal dy, const QColor& color = QColor(63, 63, 63, 180));

} // namespace zv::ui::theme
