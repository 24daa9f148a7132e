#pragma once
#include <QLabel>
#include <QTimer>

namespace zv::ui {

// The bar at the bottom of a screen that shows a short message for a while.
class MessageBar : public QLabel {
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent);
    void showText(const QString& text, int ms, const QColor& background);
    void place();

private:
    QTimer _timer;
};

} // namespace zv::ui
