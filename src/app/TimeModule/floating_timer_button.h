#pragma once
#include <QPoint>
#include <QWidget>

namespace zv::app::time {

// The round bubble over the dashboard that shows the shared timer while a
// session is open (running or paused). It can be dragged anywhere inside
// the dashboard; a tap opens a new timer screen.
class FloatingTimerButton : public QWidget {
    Q_OBJECT
public:
    explicit FloatingTimerButton(QWidget* parent);
    ~FloatingTimerButton() override;

    // Offset from the dashboard's top-left corner.
    QPoint position() const { return _position; }
    static QString formatTime(int seconds); // 75:03

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void _update();
    void _place(QPoint p);

    QPoint _position{20, 600};
    QPoint _grab;
    QPoint _pressGlobal;
    bool _pressed = false;
    bool _dragging = false;
};

// The dashboard's bubble: made on the dashboard, placed over it as its top layer.
QWidget* createFloatingTimerButton(QWidget* parent);

} // namespace zv::app::time
