#pragma once
#include <QMap>
#include <QWidget>

#include "app/TimeModule/analytics_rules.h"

class QChartView;
class QBarSet;
class QValueAxis;

namespace zv::app::time {

// The seven-day bar chart, Monday to Sunday.
class WeeklyChart : public QWidget {
    Q_OBJECT
public:
    explicit WeeklyChart(QWidget* parent = nullptr);
    void setHours(const QMap<QString, double>& hoursByDay);

    QList<double> barValues() const;
    ChartAxis axis() const { return _axis; }
    QStringList leftLabels() const;
    // The tooltip text of a bar: "Wed\n2.5h".
    QString tooltipFor(int index) const;

private:
    QChartView* _view = nullptr;
    QBarSet* _set = nullptr;
    QValueAxis* _y = nullptr;
    ChartAxis _axis;
};

} // namespace zv::app::time
