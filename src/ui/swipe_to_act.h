#pragma once
#include <QCoroTask>
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPropertyAnimation;

namespace zv::ui {

// Wraps a row so that a right-to-left swipe reveals a coloured background
// with an icon at its right. Released past the threshold, the confirm
// callback is awaited; then the row springs back (the item stays; the caller
// changes its list itself). With dismissOnConfirm, a true answer slides the
// row out instead and emits dismissed(); the owner removes it. Released
// before the threshold, it springs back without asking. A left-to-right
// swipe does nothing. Swipe the wrapper itself (or its child) with the mouse.
class SwipeToAct : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
public:
    using Confirm = std::function<QCoro::Task<bool>()>;

    SwipeToAct(QWidget* child, QWidget* parent = nullptr);

    void setConfirm(Confirm c) { _confirm = std::move(c); }
    void setBackground(const QColor& c);
    void setIcon(const QString& materialName, const QColor& color = Qt::white, int px = 24);
    void setIconMargin(int px); // from the right edge
    // Fraction of the width a swipe must pass to act (0.4 by default).
    void setThreshold(qreal fraction);
    // The accessible description of the action, for the swipe region.
    void setActionName(const QString& name);
    void setDismissOnConfirm(bool on) { _dismissOnConfirm = on; }

    QWidget* child() const { return _child; }
    int offset() const { return _offset; } // <= 0, pixels the row moved left
    void setOffset(int px);
    bool isBusy() const { return _busy; }
    // The last confirm's answer (for callers that only want to know).
    bool lastAnswer() const { return _lastAnswer; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int w) const override;

Q_SIGNALS:
    void swiped();                 // threshold passed, confirm started
    void confirmed(bool answer);   // confirm answered
    void settled();                // row back in place
    void dismissed();              // row slid out after a true answer

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void childEvent(QChildEvent* e) override;

private:
    bool _press(QPointF global);
    bool _move(QPointF global);
    bool _release(QPointF global);
    QCoro::Task<void> _act();
    void _springBack();
    void _watch(QObject* o);

    QWidget* _child;
    Confirm _confirm;
    QColor _background = QColor::fromRgba(0xFFFF9800);
    QString _icon = QStringLiteral("bookmark");
    QColor _iconColor = Qt::white;
    int _iconPx = 24;
    int _iconMargin = 20;
    qreal _threshold = 0.4;
    int _offset = 0;
    bool _tracking = false;
    bool _dragging = false;
    bool _busy = false;
    bool _lastAnswer = false;
    bool _dismissOnConfirm = false;
    QPointF _pressAt;
    QPropertyAnimation* _spring;
};

} // namespace zv::ui
