#pragma once
#include <QCoroTask>
#include <QMap>
#include <memory>

#include "app/TimeModule/analytics_rules.h"
#include "ui/screen.h"

class QLabel;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace zv::app::time {

class WeeklyChart;

// The stored study statistics: total and weekly hours, the streak, the
// average per study day, the last seven days as a bar chart, achievements.
class AnalyticsScreen : public ui::Screen {
    Q_OBJECT
public:
    AnalyticsScreen();
    ~AnalyticsScreen() override;

    // What the chart shows (for tests and readers): hours by day name.
    const QMap<QString, double>& weekHoursByDay() const { return _weekly; }
    const QList<Achievement>& currentAchievements() const { return _achievements; }
    WeeklyChart* chart() const { return _chart; }
    bool loadFinished() const { return _finished; }

private:
    QCoro::Task<void> _loadAnalyticsData();
    QCoro::Task<void> _loadWeeklyData(QString uid);
    void _rebuild();

    int _totalHours = 0;
    double _weekHours = 0;
    int _streak = 0;
    double _average = 0;
    QMap<QString, double> _weekly;
    QList<Achievement> _achievements;
    bool _finished = false;

    QLabel* _totalValue = nullptr;
    QLabel* _weekValue = nullptr;
    QLabel* _streakValue = nullptr;
    QLabel* _avgValue = nullptr;
    QStackedWidget* _chartStack = nullptr;
    WeeklyChart* _chart = nullptr;
    QWidget* _achievementsCard = nullptr;
    QVBoxLayout* _achievementRows = nullptr;
};

} // namespace zv::app::time
