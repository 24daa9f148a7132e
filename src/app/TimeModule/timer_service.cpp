/*
 * Holds the process's single study timer. A QTimer created on the first start drives _tick, which
 * bumps the elapsed count, adds one second to today's entry in the unsaved map and calls the
 * listeners. Saves move that map out with takeUnsaved and merge it back with giveBack when their
 * write fails. A reset clears the count but keeps the unsaved seconds.
 */
#include "app/TimeModule/timer_service.h"

#include <QTimer>

#include "app/TimeModule/clock.h"

namespace zv::app::time {

TimerService& TimerService::instance()
{
    static TimerService* service = new TimerService; // lives as long as the process
    return *service;
}

TimerService::TimerService() = default;

void TimerService::startTimer()
{
    if (_running)
        return;
    _running = true;
    // Created on the first start and reused afterwards; the lambda captures this, which lives as
    // long as the process.
    if (!_timer) {
        _timer = std::make_unique<QTimer>();
        _timer->setInterval(_interval);
        _timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(_timer.get(), &QTimer::timeout, [this] { _tick(); });
    }
    _timer->start();
}

void TimerService::pauseTimer()
{
    if (!_running)
        return;
    _timer->stop();
    _running = false;
    _notifyListeners();
}

void TimerService::resetTimer()
{
    if (_timer)
        _timer->stop();
    // _unsaved is kept, so seconds counted before a reset can still be saved.
    _elapsed = 0;
    _running = false;
    _notifyListeners();
}

void TimerService::addListener(const void* owner, std::function<void()> callback)
{
    _listeners.append(Entry{_nextSerial++, owner, std::move(callback)});
}

void TimerService::removeListener(const void* owner)
{
    for (qsizetype i = 0; i < _listeners.size(); ++i) {
        // Only the first entry of the owner goes; an owner added twice needs two calls.
        if (_listeners[i].owner == owner) {
            _listeners.removeAt(i);
            return;
        }
    }
}

QMap<QDate, qint64> TimerService::takeUnsaved()
{
    QMap<QDate, qint64> out;
    // The swap leaves _unsaved empty, so ticks during a save start a fresh map.
    out.swap(_unsaved);
    return out;
}

void TimerService::giveBack(const QMap<QDate, qint64>& seconds)
{
    for (auto it = seconds.begin(); it != seconds.end(); ++it)
        if (it.value() > 0)
            _unsaved[it.key()] += it.value();
}

void TimerService::tickNow() { _tick(); }

void TimerService::setTickInterval(int ms)
{
    _interval = ms;
    if (_timer)
        _timer->setInterval(ms);
}

void TimerService::resetForTests()
{
    if (_timer)
        _timer->stop();
    _elapsed = 0;
    _running = false;
    _listeners.clear();
    _unsaved.clear();
}

void TimerService::_tick()
{
    ++_elapsed;
    // Keyed by the date at the moment of the tick, so a session across midnight is split between
    // both days.
    _unsaved[today()] += 1;
    _notifyListeners();
}

void TimerService::_notifyListeners()
{
    // The list as it stands when the notification begins; an entry removed
    // meanwhile (its screen closed) is not called any more.
    const QList<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
        // Matched by serial rather than owner, so an owner removed and re-added during the round
        // is not called through its old entry.
        const bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                            [&](const Entry& x) { return x.serial == e.serial; });
        if (stillThere && e.callback)
            e.callback();
    }
}

} // namespace zv::app::time
