#pragma once
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

class QToolButton;

namespace zv::ui {

// Material icons by name ("search", "bookmark", "arrow_back", ...), drawn
// from the Material Icons font's ligatures. An unknown name draws nothing
// useful, so names come from the icon font's list.
QPixmap materialPixmap(const QString& name, const QColor& color, int px, qreal devicePixelRatio = 1.0);
QIcon materialIcon(const QString& name, const QColor& color, int px);

// A flat button showing one Material icon; accessibleName names its action
// for screen readers (it has no visible text).
QToolButton* iconButton(const QString& name, const QColor& color, int px, const QString& accessibleName, QWidget* parent = nullptr);

// A label that shows one Material icon. Its accessible name is the icon's
// name unless set otherwise.
class IconLabel : public QLabel {
    Q_OBJECT
public:
    IconLabel(const QString& name, const QColor& color, int px, QWidget* parent = nullptr);
    void setIcon(const QString& name);
    void setColor(const QColor& color);
    void setIconSize(int px);
    QString iconName() const { return _name; }
    QColor color() const { return _color; }

private:
    void _refresh();
    QString _name;
    QColor _color;
    int _px;
};

} // namespace zv::ui
