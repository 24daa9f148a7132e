#pragma once
#include <QColor>
#include <QDate>
#include <QFrame>
#include <QTime>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace zv::ui {
class Screen;
}

namespace zv::app::time {

inline constexpr QRgb kNavy = 0xFF1E3A5F;
inline constexpr QRgb kDarkBlue = 0xFF0A1F4D;
inline constexpr QRgb kBlue = 0xFF1833C8;
inline constexpr QRgb kBrightBlue = 0xFF1E40FF;
inline constexpr QRgb kRed = 0xFFD32F2F;

// A Material icon by its standard name.
QLabel* iconLabel(const QString& name, QRgb color, int px, QWidget* parent);
// A label whose accessible name follows its text.
QLabel* textLabel(const QString& text, int px, int weight, QRgb color, QWidget* parent);
void setLabelText(QLabel* l, const QString& text);
// A rounded button on the module's blue gradient.
QPushButton* gradientButton(const QString& text, QWidget* parent, QRgb from = kDarkBlue, QRgb to = kBlue);
// A flat bar with a centred title and the back control, which leaves the module.
QWidget* moduleTitleBar(const QString& title, ui::Screen* screen);
// A rounded white card.
QFrame* whiteCard(QWidget* parent);
// A transparent scrolling column added to outer with all the spare height;
// its parent widget is the scrolled content.
QVBoxLayout* scrollingColumn(QVBoxLayout* outer, const QMargins& margins, int spacing);

// A card that reports a click anywhere on it.
class ClickableCard : public QFrame {
    Q_OBJECT
public:
    explicit ClickableCard(QWidget* parent = nullptr);
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// A modal card over the whole window that only its own controls close; it
// goes away with the screen that opened it.
class Sheet : public QWidget {
    Q_OBJECT
public:
    Sheet(ui::Screen* owner, const QString& title);
    QVBoxLayout* body() const { return _body; }
    // The row beside the title (a close button, an icon).
    void addTitleWidget(QWidget* w, bool leading = false);
    // The closing row: a flat cancel button that dismisses the sheet and the
    // filled primary button, which is returned for the caller to connect.
    QPushButton* addActions(const QString& primary, QRgb primaryColor, const QString& cancel = QStringLiteral("Cancel"));
    // Shows the sheet once its content is in place.
    void open();
    void dismiss();
    void fit();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QFrame* _card = nullptr;
    QVBoxLayout* _body = nullptr;
    QHBoxLayout* _titleRow = nullptr;
};

// The time text the planner stores and shows: "9:05 AM", or "09:05" when the
// system asks for 24-hour time.
QString timeText(const QTime& t);
bool use24HourTime();
void setUse24HourTime(std::optional<bool> forced); // tests

// Pickers: done receives the choice, or none when dismissed.
void pickTime(ui::Screen* owner, QTime start, bool plannerColours, std::function<void(std::optional<QTime>)> done);
void pickDate(ui::Screen* owner, QDate start, QDate min, QDate max, std::function<void(std::optional<QDate>)> done);

} // namespace zv::app::time
