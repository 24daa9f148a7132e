#pragma once
#include <QWidget>
#include <functional>

namespace zv::ui {

// A plain area that runs its action on a left click released inside it, or
// on Return or Space when it has focus: cards and rows whose whole surface
// is one control.
class TapArea : public QWidget {
public:
    TapArea(std::function<void()> onTap, QWidget* parent);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::function<void()> _onTap;
};

} // namespace zv::ui
