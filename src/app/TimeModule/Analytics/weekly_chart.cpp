/*
 * Builds a fixed-height Qt Charts bar chart with one bar per entry of dayNames() and a dashed-grid
 * hour axis on the left. The constructor fills the bar set with seven placeholders and then calls
 * setHours with an empty map, so the chart starts at its zero state. setHours turns hours per day
 * name into bar heights through barHeight, recomputes the axis through chartAxis and keeps it in
 * _axis, which axis() and leftLabels read back. Hover tooltips and the accessible description both
 * read the bar values rather than the raw hours.
 */
#include "app/TimeModule/Analytics/weekly_chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QEasingCurve>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include "app/TimeModule/module_ui.h"

namespace zv::app::time {

WeeklyChart::WeeklyChart(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(200);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 4, 0, 0));
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);

    _set = new QBarSet(QStringLiteral("Hours"));
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, QColor(kBrightBlue));
    g.setColorAt(1, QColor(kDarkBlue));
    _set->setBrush(g);
    _set->setPen(Qt::NoPen);
    // setHours only replaces existing entries by index, so the set needs all seven slots before
    // its first call.
    for (int i = 0; i < 7; ++i)
        _set->append(0.1);
    auto* series = new QBarSeries;
    series->append(_set);
    series->setBarWidth(0.45);
    chart->addSeries(series);

    auto* x = new QBarCategoryAxis;
    x->append(dayNames());
    x->setGridLineVisible(false);
    x->setLineVisible(false);
    // Three-letter day names fit a phone-wide card when not cut short.
    x->setTruncateLabels(false);
    QFont dayFont = x->labelsFont();
    dayFont.setPixelSize(11);
    x->setLabelsFont(dayFont);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    _y = new QValueAxis;
    _y->setLabelFormat(QStringLiteral("%dh"));
    // Dynamic ticks anchored at 0 put grid lines at 0, interval, 2·interval and so on, the same
    // values leftLabels lists.
    _y->setTickType(QValueAxis::TicksDynamic);
    _y->setTickAnchor(0);
    _y->setLineVisible(false);
    QPen grid(QColor(0xFFE3E8F2));
    grid.setStyle(Qt::DashLine);
    _y->setGridLinePen(grid);
    chart->addAxis(_y, Qt::AlignLeft);
    series->attachAxis(_y);

    _view = new QChartView(chart, this);
    _view->setRenderHint(QPainter::Antialiasing);
    _view->setAccessibleName(QStringLiteral("Weekly Progress"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(_view);

    // The hovered signal reports whether the pointer entered or left a bar and that bar's index,
    // which tooltipFor turns into text.
    connect(_set, &QBarSet::hovered, this, [this](bool on, int index) {
        if (on)
            QToolTip::showText(QCursor::pos(), tooltipFor(index), this);
        else
            QToolTip::hideText();
    });
    // An empty map puts every bar at barHeight(0) and sets the axis from chartAxis of no data.
    setHours({});
}

void WeeklyChart::setHours(const QMap<QString, double>& hoursByDay)
{
    const QStringList& days = dayNames();
    for (int i = 0; i < 7; ++i)
        _set->replace(i, barHeight(hoursByDay.value(days[i])));
    _axis = chartAxis(hoursByDay);
    _y->setRange(0, _axis.max);
    _y->setTickInterval(_axis.interval);
    QStringList parts;
    for (int i = 0; i < 7; ++i)
        parts << days[i] + QLatin1Char(' ') + oneDecimal(_set->at(i)) + QLatin1Char('h');
    _view->setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

QList<double> WeeklyChart::barValues() const
{
    QList<double> out;
    for (int i = 0; i < _set->count(); ++i)
        out << _set->at(i);
    return out;
}

QStringList WeeklyChart::leftLabels() const
{
    QStringList out;
    // Lists every tick from 0 up to and including max; with max 4 and interval 2 this gives "0h",
    // "2h", "4h".
    for (int v = 0; v <= _axis.max; v += _axis.interval)
        out << QString::number(v) + QLatin1Char('h');
    return out;
}

QString WeeklyChart::tooltipFor(int index) const
{
    // Qt Charts reports bar indices 0 to 6 here; anything else yields an empty tooltip.
    if (index < 0 || index >= 7)
        return QString();
    return dayNames()[index] + QLatin1Char('\n') + oneDecimal(_set->at(index)) + QLatin1Char('h');
}

} // namespace zv::app::time
