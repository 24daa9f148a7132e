/*
 * Places child widgets in a grid of equal cells whose size follows from the widget width, the
 * column rule and a width-over-height ratio. Each setter and addCell calls updateGeometry so
 * enclosing layouts ask heightForWidth again, then _layout to move the cells at once, and
 * resizeEvent repeats the placement.
 */
#include "ui/aspect_grid.h"

#include <QResizeEvent>
#include <algorithm>

namespace zv::ui {

ColumnRule columnsByWidth(QList<QPair<int, int>> table)
{
    // Pairs sort by minimum width, so the loop ends on the largest minimum not above width: with
    // {(0,1),(600,2),(900,3)}, a width of 700 gives 2 columns.
    std::sort(table.begin(), table.end());
    return [table](int width) {
        // An empty table gives one column.
        if (table.isEmpty()) return 1;
        int cols = table.first().second;
        for (const auto& [minWidth, c] : table)
            if (width >= minWidth) cols = c;
        return qMax(1, cols);
    };
}

AspectGrid::AspectGrid(QWidget* parent) : QWidget(parent)
{
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void AspectGrid::setAspectRatio(qreal r) { _aspect = r > 0 ? r : 1.0; updateGeometry(); _layout(); }
void AspectGrid::setColumnRule(ColumnRule rule) { _rule = std::move(rule); updateGeometry(); _layout(); }
void AspectGrid::setSpacing(int h, int v) { _hs = h; _vs = v; updateGeometry(); _layout(); }
void AspectGrid::setMargins(int px) { _margin = px; updateGeometry(); _layout(); }

void AspectGrid::addCell(QWidget* w)
{
    w->setParent(this);
    _cells.append(w);
    w->show();
    updateGeometry();
    _layout();
}

void AspectGrid::clear()
{
    qDeleteAll(_cells);
    _cells.clear();
    updateGeometry();
}

// Without a rule the grid uses 2 columns, and any count below 1 is raised to 1.
int AspectGrid::columnsFor(int width) const { return qMax(1, _rule ? _rule(width) : 2); }
int AspectGrid::columns() const { return columnsFor(width()); }

int AspectGrid::heightForWidth(int w) const
{
    if (_cells.isEmpty()) return 2 * _margin;
    const int cols = columnsFor(w);
    // With w 400, no margin, 2 columns and spacing 10, cellW is 195; at aspect 1.5 cellH is 130,
    // and 3 cells make 2 rows, so the height is 270.
    const qreal cellW = qMax<qreal>(1, (w - 2 * _margin - (cols - 1) * _hs) / qreal(cols));
    const qreal cellH = cellW / _aspect;
    const int rows = (int(_cells.size()) + cols - 1) / cols;
    return 2 * _margin + qRound(rows * cellH + (rows - 1) * _vs);
}

QSize AspectGrid::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void AspectGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    _layout();
}

void AspectGrid::_layout()
{
    const int cols = columns();
    const qreal cellW = qMax<qreal>(1, (width() - 2 * _margin - (cols - 1) * _hs) / qreal(cols));
    const qreal cellH = cellW / _aspect;
    for (int i = 0; i < _cells.size(); ++i) {
        const int r = i / cols, c = i % cols;
        _cells[i]->setGeometry(qRound(_margin + c * (cellW + _hs)), qRound(_margin + r * (cellH + _vs)),
                               qRound(cellW), qRound(cellH));
    }
    // The minimum height keeps every row visible where the parent ignores heightForWidth, and it
    // is only set when it changes.
    if (minimumHeight() != heightForWidth(width()))
        setMinimumHeight(heightForWidth(width()));
}

} // namespace zv::ui
