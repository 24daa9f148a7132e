#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>

class QTimer;

namespace zv::app::time {

// The one study timer of the process. It counts delivered one-second ticks
// (never recomputed from the clock) and notifies its listeners, in the order
// they were added, after every tick, pause and reset; a start does not notify.
//
// Besides the count it keeps the seconds that no save has stored yet, by the
// calendar date on which each tick fell, so a save adds each second once and
// a session past midnight lands on both days.
class TimerService {
public:
    static TimerService& instance();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    void startTimer();
    void pauseTimer();
    void resetTimer();

    // A listener is named by its owner: removeListener(owner) removes the
    // first entry of that owner. Adding twice means being called twice.
    void addListener(const void* owner, std::function<void()> callback);
    void removeListener(const void* owner);
    int listenerCount() const { return int(_listeners.size()); }

    int elapsedSeconds() const { return _elapsed; }
    bool isRunning() const { return _running; }

    // Seconds counted and not yet stored, by date.
    const QMap<QDate, qint64>& unsaved() const { return _unsaved; }
    // Hands the unsaved seconds to a save, which gives them back when its
    // write fails.
    QMap<QDate, qint64> takeUnsaved();
    void giveBack(const QMap<QDate, qint64>& seconds);

    // Tests: deliver one tick now; bring the timer back to its first state.
    void tickNow();
    void resetForTests();
    // Tests that deliver ticks themselves set a long period.
    void setTickInterval(int ms);

private:
    TimerService();
    void _tick();
    void _notifyListeners();

    struct Entry {
        quint64 serial;
        const void* owner;
        std::function<void()> callback;
    };
    std::unique_ptr<QTimer> _timer; // kept after it is stopped
    int _elapsed = 0;
    bool _running = false;
    QList<Entry> _listeners;
    quint64 _nextSerial = 1;
    int _interval = 1000;
    QMap<QDate, qint64> _unsaved;
};

} // namespace zv::app::time
