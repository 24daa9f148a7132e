#pragma once
#include <QCoroTask>
#include <memory>

#include "ui/screen.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace zv::app::time {

class StudyStats;
class TimerRing;

// The study timer's own screen: start, pause and stop the shared timer, the
// day's progress against the goal, the day's and week's time and the streak.
class TimerScreen : public ui::Screen {
    Q_OBJECT
public:
    TimerScreen();
    ~TimerScreen() override;

    StudyStats& stats() const { return *_stats; }

private:
    void _rebuild();
    void _startTimer();
    void _pauseTimer();
    void _stopTimer();
    QCoro::Task<void> _confirmStop();
    void _showGoalDialog();
    QCoro::Task<void> _setGoal(qint64 goal);

    std::shared_ptr<StudyStats> _stats;
    TimerRing* _ring = nullptr;
    QLabel* _count = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _pause = nullptr;
    QToolButton* _stop = nullptr;
    QLabel* _goal = nullptr;
    QLabel* _dayTime = nullptr;
    QLabel* _percent = nullptr;
    QProgressBar* _bar = nullptr;
    QLabel* _todayValue = nullptr;
    QLabel* _weekValue = nullptr;
    QLabel* _streakValue = nullptr;
};

} // namespace zv::app::time
