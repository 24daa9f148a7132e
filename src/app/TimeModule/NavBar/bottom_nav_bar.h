#pragma once
#include <QWidget>

class QToolButton;

namespace zv::app::time {

// The bar of the module's four screens. Choosing another item replaces the
// shown screen, so the back control always leaves the module.
class BottomNavBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomNavBar(int currentIndex, QWidget* parent = nullptr);
    int currentIndex() const { return _current; }
    static QStringList labels();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void _onItemTapped(int index);
    int _current;
};

} // namespace zv::app::time
