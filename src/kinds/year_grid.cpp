/*
 * Draws year tiles and lays them out in labelled two-column groups. YearTile turns a short left
 * press into clicked and a half-second hold or a context-menu request into longPressed;
 * YearGroupsView forwards both signals from each tile it builds. show rebuilds the tiles only when
 * the labels or years differ from the previous call; otherwise it just updates the bookmark
 * badges. addYearGroupsSection appends heading, hint and a scroll area holding a new
 * YearGroupsView to the caller's layout.
 */
#include "kinds/year_grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "kinds/kit.h"

namespace zv::kinds {

YearTile::YearTile(int year, QWidget* parent) : QFrame(parent), _year(year)
{
    setAccessibleName(QString::number(year));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(70);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height follows width through heightForWidth (w / 2.2): a 220 px wide tile is 100 px high,
    // never below the 70 px minimum.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    _hold.setSingleShot(true);
    _hold.setInterval(500);
    connect(&_hold, &QTimer::timeout, this, [this] {
        // The timer firing means the hold completed; _longFired stops the coming release from also
        // emitting clicked.
        _longFired = true;
        Q_EMIT longPressed(_year);
    });
}

void YearTile::setMarked(bool marked)
{
    if (_marked == marked) return;
    _marked = marked;
    setAccessibleDescription(marked ? QStringLiteral("Bookmarked") : QString());
    update();
}

void YearTile::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QFrame::mousePressEvent(e);
    _longFired = false;
    _hold.start();
}

void YearTile::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(e);
    // clicked needs a release before the 500 ms timer fires, inside the tile; releasing outside
    // cancels the tap.
    const bool wasHolding = _hold.isActive();
    _hold.stop();
    if (wasHolding && !_longFired && rect().contains(e->position().toPoint())) Q_EMIT clicked(_year);
}

void YearTile::contextMenuEvent(QContextMenuEvent*) { Q_EMIT longPressed(_year); }

void YearTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(rect().adjusted(0, 0, -1, -1), 12, 12);
    p.fillPath(box, QColor(0xFFF1F1F1));
    const QPixmap doc = kit::pixmap(QStringLiteral("description"), QColor(0xFF757575), 36);
    // The 36 px icon ends at the vertical centre and the year text fills the 28 px just below it,
    // so the pair sits centred.
    const int top = height() / 2 - 36;
    p.drawPixmap(width() / 2 - 18, top, doc);
    p.setPen(QColor(0xFF212121));
    p.setFont(kit::font(18, QFont::DemiBold));
    p.drawText(QRect(0, top + 38, width(), 28), Qt::AlignCenter, QString::number(_year));
    if (_marked) {
        // A 30 by 28 px badge in the top-right corner with a 16 px bookmark centred in it.
        const QRect badge(width() - 30, 0, 30, 28);
        QPainterPath b;
        b.addRoundedRect(badge, 8, 8);
        p.fillPath(b, QColor(0xFFFFBB00));
        p.drawPixmap(badge.center() - QPoint(8, 8), kit::pixmap(QStringLiteral("bookmark"), Qt::white, 16));
    }
}

YearGroupsView::YearGroupsView(QWidget* parent) : QWidget(parent)
{
    _lay = new QVBoxLayout(this);
    _lay->setContentsMargins(0, 0, 0, 0);
    _lay->setSpacing(8);
    // The trailing stretch keeps groups at the top; show inserts its parts in front of it.
    _lay->addStretch();
}

QStringList YearGroupsView::labels() const
{
    QStringList out;
    for (auto* w : _parts)
        if (auto* l = qobject_cast<QLabel*>(w)) out << l->text();
    return out;
}

void YearGroupsView::show(const QList<ShownYearGroup>& groups, const QSet<int>& marked)
{
    // Same groups and years: update the marks in place, so a tile under the
    // pointer stays the same widget.
    QStringList signature;
    // The signature is a flat list of labels and years; _signature starts as "-" so the first call
    // builds even when given no groups.
    for (const auto& g : groups) {
        signature << g.label;
        for (int y : g.years) signature << QString::number(y);
    }
    if (signature == _signature) {
        for (auto* t : _tiles) t->setMarked(marked.contains(t->year()));
        return;
    }
    _signature = signature;
    // Old parts are deleted later; tiles go with their grids since they are the grids' children.
    for (auto* w : _parts) w->deleteLater();
    _parts.clear();
    _tiles.clear();
    int at = 0;
    for (const auto& g : groups) {
        auto* label = kit::label(g.label, 16, QFont::DemiBold);
        _lay->insertWidget(at++, label);
        _parts << label;
        auto* grid = new QWidget;
        auto* gl = new QGridLayout(grid);
        gl->setContentsMargins(0, 0, 0, 0);
        gl->setHorizontalSpacing(12);
        gl->setVerticalSpacing(12);
        for (int i = 0; i < g.years.size(); ++i) {
            auto* t = new YearTile(g.years[i], grid);
            t->setMarked(marked.contains(g.years[i]));
            connect(t, &YearTile::clicked, this, &YearGroupsView::clicked);
            connect(t, &YearTile::longPressed, this, &YearGroupsView::longPressed);
            // Two tiles per row: five years fill rows 0, 0, 1, 1, 2, leaving the last row half
            // full.
            gl->addWidget(t, i / 2, i % 2);
            _tiles << t;
        }
        // Equal stretch gives both columns the same width, even in a row with a single tile.
        gl->setColumnStretch(0, 1);
        gl->setColumnStretch(1, 1);
        _lay->insertWidget(at++, grid);
        _parts << grid;
    }
}

YearGroupsView* addYearGroupsSection(QVBoxLayout* lay, const QString& heading, const QString& hint)
{
    lay->addSpacing(10);
    lay->addWidget(kit::label(heading, 22, QFont::Bold, Qt::black, Qt::AlignCenter));
    lay->addWidget(kit::label(hint, 14, QFont::Normal, Qt::gray, Qt::AlignCenter));
    lay->addSpacing(10);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* groups = new YearGroupsView;
    scroll->setWidget(groups);
    lay->addWidget(scroll, 1);
    return groups;
}

} // namespace zv::kinds
