/*
 * Loads and saves one user's study figures in the cloud store, keeping the in-memory copy _f that
 * the screen reads. loadOnOpen reads the running document, applies the new-day rule and starts the
 * streak check. save first waits for a successful read through _ensureLoaded, then takes the
 * timer's unsaved seconds, writes them as planSave decides and finally adds them to the per-day
 * documents. The _loading and _loaded flags order these coroutines, and each coroutine holds a
 * shared pointer to the object so it outlives its suspensions.
 */
#include "app/TimeModule/study_stats.h"

#include <stdexcept>

#include "app/TimeModule/clock.h"
#include "app/TimeModule/timer_service.h"
#include "platform/base/log.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"

namespace zv::app::time {

namespace {

cloud::DocumentReference userDoc(const QString& uid)
{
    return cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid);
}

cloud::DocumentReference runningDoc(const QString& uid)
{
    return userDoc(uid).collection(QStringLiteral("study_stats")).doc(QStringLiteral("current"));
}

QString errorText(const std::exception& e)
{
    // Cloud failures read "[code] message"; any other exception uses its what() text.
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e))
        return QStringLiteral("[") + c->code + QStringLiteral("] ") + c->message;
    return QString::fromUtf8(e.what());
}

struct TypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing field gives the fallback; only integer variant types pass, so a stored floating-point
// number throws TypeError instead of being truncated.
qint64 wholeNumber(const cloud::DocumentSnapshot& s, const QString& field, qint64 fallback)
{
    const QVariant v = s.get(field);
    if (!v.isValid())
        return fallback;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        throw TypeError(QString(QStringLiteral("type '") + QString::fromUtf8(v.typeName()) + QStringLiteral("' is not a subtype of type 'int' (") + field + QStringLiteral(")")).toStdString());
    }
}

QString dateText(const cloud::DocumentSnapshot& s, const QString& field)
{
    const QVariant v = s.get(field);
    // Missing and null both read as an empty string, which the rules treat as no date.
    if (!v.isValid() || cloud::isNull(v))
        return QString();
    if (v.typeId() != QMetaType::QString)
        throw TypeError(QString(QStringLiteral("type '") + QString::fromUtf8(v.typeName()) + QStringLiteral("' is not a subtype of type 'String?' (") + field + QStringLiteral(")")).toStdString());
    return v.toString();
}

} // namespace

StudyStats::StudyStats(std::optional<QString> uid) : _uid(std::move(uid)) {}

qint64 StudyStats::shownToday() const
{
    // Planned without taking the timer's seconds, so the screen shows stored plus unsaved time
    // while the timer runs; only save takes them, so each second is stored once.
    return planSave(_f, TimerService::instance().unsaved(), today()).after.todaySeconds;
}

qint64 StudyStats::shownWeek() const
{
    return planSave(_f, TimerService::instance().unsaved(), today()).after.weekSeconds;
}

void StudyStats::_changed()
{
    if (onChanged)
        onChanged();
}

void StudyStats::setDailyGoal(qint64 seconds)
{
    _f.dailyGoal = seconds;
    // Marks the goal as chosen here so a later _read does not overwrite it with the stored one.
    _goalSet = true;
    _changed();
}

QCoro::Task<bool> StudyStats::_read()
{
    // shared_from_this requires the object to be owned by a std::shared_ptr; self keeps it alive
    // across the co_await.
    auto self = shared_from_this();
    // Lets _ensureLoaded wait for this read instead of starting a second one.
    _loading = true;
    try {
        const cloud::DocumentSnapshot snap = co_await runningDoc(*_uid).get();
        _loading = false;
        if (snap.exists()) {
            // Field by field, so values read before a bad one stay.
            _f.todaySeconds = wholeNumber(snap, QStringLiteral("todaySeconds"), 0);
            _f.weekSeconds = wholeNumber(snap, QStringLiteral("weekSeconds"), 0);
            _f.streakDays = int(wholeNumber(snap, QStringLiteral("streakDays"), 0));
            _f.totalSeconds = wholeNumber(snap, QStringLiteral("totalSeconds"), 0);
            _f.lastStudyDate = dateText(snap, QStringLiteral("lastStudyDate"));
            _f.lastAppOpenDate = dateText(snap, QStringLiteral("lastAppOpenDate"));
            const qint64 goal = wholeNumber(snap, QStringLiteral("dailyGoal"), kDefaultDailyGoal);
            // A stored goal of zero or less falls back to the default.
            if (!_goalSet)
                _f.dailyGoal = goal > 0 ? goal : kDefaultDailyGoal;
        }
        // A missing document also counts as loaded: the defaults stand and the next save creates
        // the figures.
        _loaded = true;
        co_return snap.exists();
    } catch (const std::exception& e) {
        _loading = false;
        zlog(QStringLiteral("Error loading data: ") + errorText(e));
        // Rethrown so callers can tell a failed read from a missing document; _loaded stays false.
        throw;
    }
}

QCoro::Task<void> StudyStats::loadOnOpen()
{
    auto self = shared_from_this();
    if (!_uid)
        co_return;
    bool existed = false;
    try {
        existed = co_await _read();
    } catch (const std::exception&) {
        co_return; // logged; the rules wait for a load that worked
    }
    // Only an existing document gets the new-day rule here, and a reset it causes is saved at
    // once.
    if (existed) {
        _changed();
        // New day: the old day's seconds no longer count as today's.
        if (applyNewDay(_f, today())) {
            _changed();
            ui::fireAndForget(save());
        }
    }
    // Runs even without a document, so a first open starts a streak of 1; its format error goes
    // unawaited to the asynchronous-error hook.
    ui::fireAndForget(_checkStreakOnAppOpen());
}

QCoro::Task<bool> StudyStats::_ensureLoaded()
{
    auto self = shared_from_this();
    // Polls every 20 ms while another read is in flight, then uses that read's outcome through
    // _loaded.
    while (_loading)
        co_await ui::sleepFor(20);
    if (_loaded)
        co_return true;
    try {
        co_await _read();
    } catch (const std::exception&) {
        co_return false;
    }
    // Unlike loadOnOpen, the new-day rule is applied whether or not the document exists, and
    // nothing is saved here.
    applyNewDay(_f, today());
    _changed();
    co_return true;
}

QCoro::Task<void> StudyStats::_checkStreakOnAppOpen()
{
    auto self = shared_from_this();
    const auto step = streakOnOpen(_f.lastAppOpenDate, _f.streakDays, today());
    // An unparseable stored date is thrown rather than reset, so the stored streak is left
    // untouched.
    if (!step)
        throw std::runtime_error(QString(QStringLiteral("FormatException: Invalid date format ") + _f.lastAppOpenDate).toStdString());
    if (step->changed) {
        _f.streakDays = step->streakDays;
        _f.lastAppOpenDate = step->lastAppOpenDate;
        _changed();
    }
    if (step->write)
        co_await _saveStreakData();
}

QCoro::Task<void> StudyStats::_saveStreakData()
{
    auto self = shared_from_this();
    if (!_uid)
        co_return;
    QVariantMap data;
    data.insert(QStringLiteral("streakDays"), qint64(_f.streakDays));
    data.insert(QStringLiteral("lastAppOpenDate"), _f.lastAppOpenDate);
    data.insert(QStringLiteral("lastUpdated"), cloud::FieldValue::serverTimestamp());
    try {
        // A failure is only logged; memory keeps the new streak and date.
        co_await runningDoc(*_uid).set(data, true);
    } catch (const std::exception& e) {
        zlog(QStringLiteral("Error saving streak data: ") + errorText(e));
    }
}

QCoro::Task<SaveOutcome> StudyStats::save()
{
    auto self = shared_from_this();
    if (!_uid)
        co_return SaveOutcome::NoUser;
    // Checked before takeUnsaved, so a failed read leaves every second with the timer.
    if (!co_await _ensureLoaded()) {
        // Nothing is written over figures that could not be read; the
        // seconds stay with the timer for the next save.
        zlog(QStringLiteral("Error saving data: the stored study figures could not be read"));
        co_return SaveOutcome::Failed;
    }
    TimerService& timer = TimerService::instance();
    const QDate day = today();
    const QMap<QDate, qint64> unsaved = timer.takeUnsaved();
    const SavePlan plan = planSave(_f, unsaved, day);
    // Restored if the write below fails.
    const StudyFigures before = _f;

    using cloud::FieldValue;
    QVariantMap data;
    // Today and week are replaced or added as planSave decided; the total is always added.
    data.insert(QStringLiteral("todaySeconds"), plan.todayReplaces ? QVariant(plan.todayValue) : FieldValue::increment(plan.todayValue));
    data.insert(QStringLiteral("weekSeconds"), plan.weekReplaces ? QVariant(plan.weekValue) : FieldValue::increment(plan.weekValue));
    data.insert(QStringLiteral("totalSeconds"), FieldValue::increment(plan.totalIncrement));
    data.insert(QStringLiteral("streakDays"), qint64(_f.streakDays));
    data.insert(QStringLiteral("lastStudyDate"), plan.after.lastStudyDate);
    data.insert(QStringLiteral("lastAppOpenDate"),
                _f.lastAppOpenDate.isEmpty() ? cloud::nullValue() : QVariant(_f.lastAppOpenDate));
    data.insert(QStringLiteral("dailyGoal"), _f.dailyGoal);
    data.insert(QStringLiteral("lastUpdated"), FieldValue::serverTimestamp());
    // Applied before the write: the unsaved seconds are already taken, so shownToday stays
    // continuous during the await.
    _f = plan.after;

    try {
        co_await runningDoc(*_uid).set(data, true);
    } catch (const std::exception& e) {
        zlog(QStringLiteral("Error saving data: ") + errorText(e));
        // The seconds return to the timer, merged with any ticked meanwhile; dailyGoal is kept
        // because setDailyGoal may have run during the await.
        timer.giveBack(unsaved);
        const qint64 goal = _f.dailyGoal;
        _f = before;
        _f.dailyGoal = goal;
        _loaded = false; // read the stored figures again before the next save
        _changed();
        co_return SaveOutcome::Failed;
    }

    // Day documents are written after the running document; a failure here gives no seconds back,
    // since the running document already counted them, and only turns the result into Failed.
    bool daysOk = true;
    for (auto it = plan.dayIncrements.begin(); it != plan.dayIncrements.end(); ++it) {
        QVariantMap d;
        d.insert(QStringLiteral("seconds"), FieldValue::increment(it.value()));
        d.insert(QStringLiteral("date"), dateKey(it.key()));
        d.insert(QStringLiteral("lastUpdated"), FieldValue::serverTimestamp());
        try {
            co_await userDoc(*_uid).collection(QStringLiteral("daily_stats")).doc(dateKey(it.key())).set(d, true);
        } catch (const std::exception& e) {
            zlog(QStringLiteral("Error saving daily stats: ") + errorText(e));
            daysOk = false;
        }
    }
    co_return daysOk ? SaveOutcome::Saved : SaveOutcome::Failed;
}

} // namespace zv::app::time
