#pragma once
#include <QList>
#include <QScrollArea>
#include <QWidget>
#include <functional>

namespace zv::ui {

// Column count for an available width (the screens' break points).
using ColumnRule = std::function<int(int width)>;

// A rule from a table of (minimum width, columns) sorted by width; below the
// first entry the first count applies.
ColumnRule columnsByWidth(QList<QPair<int, int>> table);

// Lays its cells out in rows of equal cells, all with the same aspect ratio
// (width / height), the column count taken from the width on each resize.
class AspectGrid : public QWidget {
    Q_OBJECT
public:
    explicit AspectGrid(QWidget* parent = nullptr);

    void setAspectRatio(qreal widthOverHeight);
    void setColumnRule(ColumnRule rule);
    void setSpacing(int horizontal, int vertical);
    void setMargins(int px);
    void addCell(QWidget* w);
    void clear();
    int count() const { return int(_cells.size()); }
    QWidget* cell(int i) const { return _cells.value(i); }
    int columns() const;
    int columnsFor(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void _layout();
    QList<QWidget*> _cells;
    qreal _aspect = 1.0;
    ColumnRule _rule;
    int _hs = 10, _vs = 10, _margin = 0;
};

} // namespace zv::ui
