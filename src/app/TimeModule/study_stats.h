#pragma once
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/TimeModule/study_rules.h"

namespace zv::app::time {

enum class SaveOutcome { Saved, Failed, NoUser };

// The stored study figures of the signed-in user, as one timer screen loads
// and saves them: users/<uid>/study_stats/current and daily_stats/<date>.
//
// Saves add only the seconds no earlier save stored (kept by the timer) and
// wait until the stored figures were read, so a failed load or a second
// timer screen can neither reset nor double the totals.
class StudyStats : public std::enable_shared_from_this<StudyStats> {
public:
    explicit StudyStats(std::optional<QString> uid);

    const StudyFigures& figures() const { return _f; }
    bool loaded() const { return _loaded; }
    // The figures with the unsaved seconds of the open session in them.
    qint64 shownToday() const;
    qint64 shownWeek() const;

    // Rebuild request to the screen; cleared when the screen goes.
    std::function<void()> onChanged;

    // The load of a new timer screen: the figures, the new-day rule, the
    // streak rule. Logs its failures.
    QCoro::Task<void> loadOnOpen();
    // Stores the unsaved seconds, then today's day document.
    QCoro::Task<SaveOutcome> save();
    void setDailyGoal(qint64 seconds);

private:
    QCoro::Task<bool> _ensureLoaded();
    QCoro::Task<bool> _read();
    QCoro::Task<void> _checkStreakOnAppOpen();
    QCoro::Task<void> _saveStreakData();
    void _changed();

    std::optional<QString> _uid;
    StudyFigures _f;
    bool _loaded = false;
    bool _loading = false;
    bool _goalSet = false;
};

} // namespace zv::app::time
