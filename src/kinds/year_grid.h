#pragma once
#include <QFrame>
#include <QSet>
#include <QTimer>

#include "kinds/year_groups.h"

class QVBoxLayout;

namespace zv::kinds {

// One year tile: document icon above the year; an amber badge when marked.
// A tap emits clicked, a press held for half a second (or a right click)
// emits longPressed.
class YearTile : public QFrame {
    Q_OBJECT
public:
    YearTile(int year, QWidget* parent = nullptr);
    int year() const { return _year; }
    void setMarked(bool marked);
    bool isMarked() const { return _marked; }
    int heightForWidth(int w) const override { return int(w / 2.2); }
    bool hasHeightForWidth() const override { return true; }

Q_SIGNALS:
    void clicked(int year);
    void longPressed(int year);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int _year;
    bool _marked = false;
    bool _longFired = false;
    QTimer _hold;
};

// Labelled groups of year tiles, two per row, rebuilt from the shown groups.
class YearGroupsView : public QWidget {
    Q_OBJECT
public:
    explicit YearGroupsView(QWidget* parent = nullptr);
    void show(const QList<ShownYearGroup>& groups, const QSet<int>& marked);
    QList<YearTile*> tiles() const { return _tiles; }
    QStringList labels() const;

Q_SIGNALS:
    void clicked(int year);
    void longPressed(int year);

private:
    QVBoxLayout* _lay;
    QList<YearTile*> _tiles;
    QList<QWidget*> _parts;
    QStringList _signature{QStringLiteral("-")};
};

// The year screens' body under the search box: the heading, the hint and the
// scrolling groups of years, which are returned.
YearGroupsView* addYearGroupsSection(QVBoxLayout* lay, const QString& heading, const QString& hint);

} // namespace zv::kinds
