/*
 * Keeps a schedule of local notifications for each installation folder, stores it as a JSON array
 * in notifications.json, and delivers entries through the freedesktop notification service on
 * D-Bus, falling back to a log line and the delivered() signal. Each public call first loads the
 * schedule when the configured folder differs from the one last loaded. It then edits
 * Impl::pending, saves, and re-arms one single-shot timer. The timer calls fireDue, which takes
 * the entries that have fallen due, moves repeating ones forward or drops one-offs, saves, re-arms
 * and starts a delivery for each. Server ids returned by the service are kept in Impl::shown, so a
 * later show with the same id replaces the desktop notification and cancels can close it.
 */
#include "platform/notifications/local_notifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimeZone>
#include <QTimer>
#include <QCoroDBus>
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/base/config.h"
#include "platform/base/log.h"

namespace zv {
namespace {

// Bus name, object path and interface of the desktop notification service; the Notify and
// CloseNotification calls below go here.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// Limit for each D-Bus call; once it runs out the call ends with an error reply and deliver falls
// back to the log.
constexpr int kBusTimeoutMs = 5000;
// The timer wakes at least this often, so a suspended machine or a changed
// clock delays a notification by a minute at most.
constexpr int kMaxSleepMs = 60000;

// Text form written to the file, the mirror of repeatFrom, so a saved entry reads back with the
// same repeat.
QString repeatName(NotificationRepeat r)
{
    switch (r) {
    case NotificationRepeat::Daily: return QStringLiteral("daily");
    case NotificationRepeat::Weekly: return QStringLiteral("weekly");
    default: return QStringLiteral("once");
    }
}

// Missing or unknown text reads as Once, so an entry with a damaged repeat field is loaded as a
// one-off.
NotificationRepeat repeatFrom(const QString& s)
{
    if (s == QLatin1String("daily")) return NotificationRepeat::Daily;
    if (s == QLatin1String("weekly")) return NotificationRepeat::Weekly;
    return NotificationRepeat::Once;
}

// Rejects the zone before anything is stored; following() resolves the stored id again later and
// drops the entry if it no longer resolves.
QTimeZone zoneOrThrow(const QString& zone)
{
    const QTimeZone tz(zone.toUtf8());
    if (!tz.isValid()) throw std::invalid_argument(("Unknown time zone: " + zone.toStdString()));
    return tz;
}

// The channel is checked after trimming, so a channel of only spaces is refused, while the title
// just has to be non-empty; the body may be empty.
void requireText(const QString& title, const QString& channel)
{
    if (channel.trimmed().isEmpty()) throw std::invalid_argument("A notification needs a channel");
    if (title.isEmpty()) throw std::invalid_argument("A notification needs a title");
}

// A checked schedule entry; the caller sets when it falls due.
PendingNotification pendingOf(int id, const QString& title, const QString& body, const QString& channel,
                              NotificationRepeat repeat)
{
    requireText(title, channel);
    PendingNotification p;
    p.id = id;
    p.title = title;
    p.body = body;
    p.channel = channel;
    p.repeat = repeat;
    return p;
}

} // namespace

// State behind LocalNotifications: the schedule, the folder it was loaded for, the clock and bus
// that can be replaced, the timer, and the server ids of the notifications currently shown.
struct LocalNotifications::Impl {
    QList<PendingNotification> pending;
    // Empty until the first load, so the first ZV_ENSURE_LOADED always loads.
    std::optional<QString> loadedFor;
    std::function<QDateTime()> clock;
    std::optional<QDBusConnection> bus;
    // Owned by the application object so that it never outlives the event loop.
    QPointer<QTimer> timer;
    LocalNotifications* owner = nullptr;

    // Created on first arm and parented to the application object; its timeout calls fireDue on
    // the owner. Because the pointer is a QPointer, a timer deleted along with the application
    // reads as null and is created again.
    QTimer* theTimer()
    {
        if (!timer) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, owner, [o = owner] { o->fireDue(); });
        }
        return timer;
    }
    // serverId comes from the Notify reply; channel lets cancelChannel find and close it.
    struct Shown {
        uint serverId;
        QString channel;
    };
    QHash<int, Shown> shown;

    // The test clock when one is set, otherwise wall time.
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
    QDBusConnection connection() const { return bus ? *bus : QDBusConnection::sessionBus(); }
    static QString storePath() { return QDir(config().installDir).filePath(QStringLiteral("notifications.json")); }

    // Next occurrence strictly after `after` for a repeating entry, or an invalid QDateTime when
    // the stored zone no longer resolves, which callers treat as a reason to drop the entry.
    QDateTime following(const PendingNotification& p, const QDateTime& after) const
    {
        const QTimeZone tz(p.zone.toUtf8());
        if (!tz.isValid()) return {};
        return p.repeat == NotificationRepeat::Weekly ? LocalNotifications::nextWeekly(after, p.day, p.at, tz)
                                                      : LocalNotifications::nextDaily(after, p.at, tz);
    }

    // Replaces the in-memory state with the file of the current folder and discards shown ids from
    // the previous folder. loadedFor is set before reading, so a missing or unreadable file counts
    // as an empty schedule and is not read again on every call.
    void load()
    {
        pending.clear();
        shown.clear();
        loadedFor = config().installDir;
        QFile f(storePath());
        if (!f.exists()) return;
        if (!f.open(QIODevice::ReadOnly)) {
            zlog(QStringLiteral("Cannot read scheduled notifications: ") + f.errorString());
            return;
        }
        // Content that is not a JSON array gives an empty array, so a damaged file loads as an
        // empty schedule and the next save overwrites it.
        const QJsonArray items = QJsonDocument::fromJson(f.readAll()).array();
        const QDateTime t = now();
        for (const QJsonValue& v : items) {
            const QJsonObject o = v.toObject();
            PendingNotification p;
            p.id = o.value(QLatin1String("id")).toInt();
            p.title = o.value(QLatin1String("title")).toString();
            p.body = o.value(QLatin1String("body")).toString();
            p.channel = o.value(QLatin1String("channel")).toString();
            p.repeat = repeatFrom(o.value(QLatin1String("repeat")).toString());
            p.next = QDateTime::fromString(o.value(QLatin1String("next")).toString(), Qt::ISODateWithMs);
            p.at = QTime::fromString(o.value(QLatin1String("at")).toString(), Qt::ISODate);
            p.zone = o.value(QLatin1String("zone")).toString();
            // A missing day reads as 7 (Sunday), and out-of-range numbers are clamped, so 9
            // becomes Sunday and 0 becomes Monday.
            p.day = Qt::DayOfWeek(std::clamp(o.value(QLatin1String("day")).toInt(7), 1, 7));
            // Entries that could never be shown or timed are skipped and vanish from the file at
            // the next save.
            if (p.title.isEmpty() || p.channel.trimmed().isEmpty() || !p.next.isValid()) continue;
            if (p.repeat != NotificationRepeat::Once) {
                if (!p.at.isValid()) continue;
                // Occurrences missed while the program was closed are skipped;
                // a one-off that fell due meanwhile is still delivered.
                if (p.next <= t) p.next = following(p, t);
                if (!p.next.isValid()) continue;
            }
            pending.append(p);
        }
    }

    // Writes the whole schedule through QSaveFile, so the old file stays until commit succeeds.
    // next is stored in UTC with milliseconds, so load restores the same instant in any local
    // zone. Any failure throws runtime_error.
    void save() const
    {
        QJsonArray items;
        for (const PendingNotification& p : pending) {
            QJsonObject o;
            o.insert(QLatin1String("id"), p.id);
            o.insert(QLatin1String("title"), p.title);
            o.insert(QLatin1String("body"), p.body);
            o.insert(QLatin1String("channel"), p.channel);
            o.insert(QLatin1String("repeat"), repeatName(p.repeat));
            o.insert(QLatin1String("next"), p.next.toUTC().toString(Qt::ISODateWithMs));
            if (p.repeat != NotificationRepeat::Once) {
                o.insert(QLatin1String("at"), p.at.toString(Qt::ISODate));
                o.insert(QLatin1String("zone"), p.zone);
                o.insert(QLatin1String("day"), int(p.day));
            }
            items.append(o);
        }
        QDir().mkpath(config().installDir);
        QSaveFile f(storePath());
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(items).toJson(QJsonDocument::Compact)) < 0 ||
            !f.commit())
            throw std::runtime_error(QString(QStringLiteral("Cannot store scheduled notifications: ") + f.errorString()).toStdString());
    }

    // Replaces any entry with the same id, stores the schedule and re-arms.
    void add(const PendingNotification& p)
    {
        pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const auto& q) { return q.id == p.id; }),
                      pending.end());
        // Position does not matter: arm and fireDue scan every entry.
        pending.append(p);
        save();
        arm();
    }

    // Without an application object no timer can be parented, so nothing is armed. The delay is
    // clamped to 0..60000 ms. A moment already past fires on the next event-loop turn. A moment
    // three hours away wakes fireDue after one minute; it delivers nothing, calls arm again and
    // recomputes.
    void arm()
    {
        if (!QCoreApplication::instance()) return;
        QTimer* t = theTimer();
        t->stop();
        if (pending.isEmpty()) return;
        QDateTime earliest = pending.constFirst().next;
        for (const PendingNotification& p : pending)
            if (p.next < earliest) earliest = p.next;
        // Example: earliest is 90 s ahead, msecsTo gives 90000, which is clamped to 60000.
        const qint64 ms = std::clamp<qint64>(now().msecsTo(earliest), 0, kMaxSleepMs);
        t->start(int(ms));
    }

    // Removes every entry the predicate matches; the callers save and re-arm afterwards.
    void removeWhere(const std::function<bool(const PendingNotification&)>& pred)
    {
        pending.erase(std::remove_if(pending.begin(), pending.end(), pred), pending.end());
    }
};

LocalNotifications& LocalNotifications::instance()
{
    // Created on first use and never deleted, so the owner pointer captured by the timer and the
    // Impl pointer captured by show stay valid for the whole run.
    static LocalNotifications* n = new LocalNotifications;
    return *n;
}

LocalNotifications::LocalNotifications() : d(std::make_unique<Impl>())
{
    // Set here because Impl is built before the constructor body can pass this.
    d->owner = this;
}

LocalNotifications::~LocalNotifications() = default;

// Fixed channel ids with display names and descriptions; scheduling only checks that a channel is
// non-blank, not that it is listed here.
const QList<NotificationChannel>& LocalNotifications::channels()
{
    static const QList<NotificationChannel> list{
        {QStringLiteral("daily_reminder"), QStringLiteral("Daily Study Reminder"),
         QStringLiteral("Daily reminder to check your study schedule")},
        {QStringLiteral("weekly_report"), QStringLiteral("Weekly Progress Report"),
         QStringLiteral("Weekly summary of your study hours")},
        {QStringLiteral("study_sessions"), QStringLiteral("Study Sessions"),
         QStringLiteral("Notifications for study session reminders")},
        {QStringLiteral("custom_reminders"), QStringLiteral("Custom Reminders"),
         QStringLiteral("User created custom reminders")},
    };
    return list;
}

// Everything below reads the schedule of the configured installation; a
// new installation folder (another test, another profile) loads its own.
#define ZV_ENSURE_LOADED() \
    if (d->loadedFor != config().installDir) d->load()

// Always yields true; a read failure inside load is only logged and leaves an empty schedule.
QCoro::Task<bool> LocalNotifications::initialize()
{
    ZV_ENSURE_LOADED();
    d->arm();
    co_return true;
}

namespace {
// Takes its arguments by value because the coroutine outlives the caller's frame. Notify is sent
// with the id to replace (0 for a new notification), no icon, no actions, a desktop-entry hint and
// timeout -1, the server's default. A reply with at least one argument passes the server id to
// onShown. An error reply, a timeout or a missing bus falls through to the log and delivered().
QCoro::Task<void> deliver(LocalNotifications* self, QDBusConnection bus, int id, QString title, QString body,
                          QString channel, uint replaces, std::function<void(uint)> onShown)
{
    QString failure;
    if (bus.isConnected()) {
        QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("zorvane"));
        m << QStringLiteral("Zorvane") << replaces << QString() << title << body << QStringList() << hints
          << int(-1);
        // Awaited objects are named: g++ 12 destroys temporaries of a
        // co_await expression twice.
        QDBusPendingCall call = bus.asyncCall(m, kBusTimeoutMs);
        const QDBusMessage reply = co_await call;
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            onShown(reply.arguments().constFirst().toUInt());
            co_return;
        }
        failure = reply.errorMessage();
    } else {
        failure = QStringLiteral("no session bus");
    }
    zlog(QStringLiteral("🔔 Notification (no desktop notification service: ") + failure + QStringLiteral("): ") +
         title + (body.isEmpty() ? QString() : QStringLiteral(" — ") + body));
    Q_EMIT self->delivered(id, title, body);
}
} // namespace

QCoro::Task<void> LocalNotifications::show(int id, QString title, QString body, QString channel)
{
    ZV_ENSURE_LOADED();
    requireText(title, channel);
    // Reusing the server id of an earlier show with the same id makes the desktop replace that
    // notification instead of adding another.
    const uint replaces = d->shown.contains(id) ? d->shown.value(id).serverId : 0;
    const QString dir = config().installDir;
    Impl* impl = d.get();
    // Records the server id only if the folder is still the one current at the call, because a
    // load for another folder in the meantime empties shown.
    std::function<void(uint)> remember = [impl, id, channel, dir](uint sid) {
        if (impl->loadedFor == dir) impl->shown.insert(id, Impl::Shown{sid, channel});
    };
    auto delivery = deliver(this, d->connection(), id, title, body, channel, replaces, std::move(remember));
    co_await std::move(delivery);
}


QCoro::Task<void> LocalNotifications::scheduleDaily(int id, QString title, QString body, QString channel, QTime at,
                                                    QString zone)
{
    ZV_ENSURE_LOADED();
    // Checks run as text, time, then zone, and each failure throws before the schedule changes.
    // Example: now 09:30 and at 09:00 in the same zone make next tomorrow at 09:00.
    PendingNotification p = pendingOf(id, title, body, channel, NotificationRepeat::Daily);
    if (!at.isValid()) throw std::invalid_argument("Invalid time of day");
    const QTimeZone tz = zoneOrThrow(zone);
    p.at = at;
    p.zone = zone;
    p.next = nextDaily(d->now(), at, tz);
    d->add(p);
    co_return;
}

QCoro::Task<void> LocalNotifications::scheduleWeekly(int id, QString title, QString body, QString channel,
                                                     Qt::DayOfWeek day, QTime at, QString zone)
{
    ZV_ENSURE_LOADED();
    PendingNotification p = pendingOf(id, title, body, channel, NotificationRepeat::Weekly);
    if (!at.isValid()) throw std::invalid_argument("Invalid time of day");
    // Qt numbers Monday 1 through Sunday 7; anything outside is refused.
    if (day < Qt::Monday || day > Qt::Sunday) throw std::invalid_argument("Invalid weekday");
    const QTimeZone tz = zoneOrThrow(zone);
    p.at = at;
    p.zone = zone;
    p.day = day;
    p.next = nextWeekly(d->now(), day, at, tz);
    d->add(p);
    co_return;
}

QCoro::Task<void> LocalNotifications::scheduleOnce(int id, QString title, QString body, QString channel, QDateTime at)
{
    ZV_ENSURE_LOADED();
    PendingNotification p = pendingOf(id, title, body, channel, NotificationRepeat::Once);
    if (!at.isValid()) throw std::invalid_argument("Invalid moment");
    // A moment already past is kept, and arm clamps its delay to zero, so fireDue delivers it on
    // the next timer turn.
    p.next = at;
    d->add(p);
    co_return;
}

namespace {
// Fire-and-forget: the pending call is dropped and its reply is ignored.
void closeShown(const QDBusConnection& bus, uint serverId)
{
    if (!bus.isConnected()) return;
    QDBusMessage m =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    m << serverId;
    bus.asyncCall(m, kBusTimeoutMs); // nothing to do when it fails
}
} // namespace

// An id that is not scheduled is still closed on the desktop if it is shown, and the file is
// rewritten either way.
QCoro::Task<void> LocalNotifications::cancel(int id)
{
    ZV_ENSURE_LOADED();
    d->removeWhere([id](const PendingNotification& p) { return p.id == id; });
    if (d->shown.contains(id)) closeShown(d->connection(), d->shown.take(id).serverId);
    d->save();
    d->arm();
    co_return;
}

QCoro::Task<void> LocalNotifications::cancelChannel(QString channel)
{
    ZV_ENSURE_LOADED();
    d->removeWhere([&](const PendingNotification& p) { return p.channel == channel; });
    // erase returns the next iterator, so the loop advances only when nothing is removed.
    for (auto it = d->shown.begin(); it != d->shown.end();) {
        if (it->channel == channel) {
            closeShown(d->connection(), it->serverId);
            it = d->shown.erase(it);
        } else {
            ++it;
        }
    }
    d->save();
    d->arm();
    co_return;
}

QCoro::Task<void> LocalNotifications::cancelAll()
{
    ZV_ENSURE_LOADED();
    d->pending.clear();
    // Closes every shown notification, including ones that were never scheduled.
    for (const auto& s : std::as_const(d->shown)) closeShown(d->connection(), s.serverId);
    d->shown.clear();
    d->save();
    d->arm();
    co_return;
}

QList<PendingNotification> LocalNotifications::pending() const
{
    // Loads lazily even though the method is const, since d points at an Impl that is not const.
    if (d->loadedFor != config().installDir) d->load();
    QList<PendingNotification> out = d->pending;
    // The result is a sorted copy; stable_sort keeps entries with equal moments in their stored
    // order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.next < b.next; });
    return out;
}

QDateTime LocalNotifications::nextDaily(const QDateTime& now, QTime at, const QTimeZone& zone)
{
    // Today is the date in the target zone. Example: now 22:00 UTC is 03:00 the next day in UTC+5;
    // with at 02:00 that local moment is already past, so the result is the following day at 02:00
    // local.
    const QDate today = now.toTimeZone(zone).date();
    QDateTime t(today, at, zone);
    if (t <= now) t = QDateTime(today.addDays(1), at, zone);
    return t;
}

QDateTime LocalNotifications::nextWeekly(const QDateTime& now, Qt::DayOfWeek day, QTime at, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    // Days from today to the wanted weekday, 0..6: today Wednesday (3) and day Monday (1) give (1
    // - 3 + 7) % 7 = 5. When ahead is 0 and the time has passed, the next line adds a full week.
    const int ahead = (int(day) - today.dayOfWeek() + 7) % 7;
    QDateTime t(today.addDays(ahead), at, zone);
    if (t <= now) t = QDateTime(today.addDays(ahead + 7), at, zone);
    return t;
}

void LocalNotifications::setClock(std::function<QDateTime()> clock)
{
    d->clock = std::move(clock);
    // Re-arms only when the current folder is already loaded, so changing the clock never triggers
    // a load.
    if (d->loadedFor == config().installDir) d->arm();
}

void LocalNotifications::setBus(const QDBusConnection& bus) { d->bus = bus; }
void LocalNotifications::useSessionBus() { d->bus.reset(); }

// Every entry whose next is at or before now is due. One-offs are removed. Repeating ones move to
// their first occurrence after now, so several missed occurrences give one delivery, and entries
// whose zone no longer resolves are dropped. A save failure is only logged so the deliveries still
// happen, and the timer is re-armed before they start.
int LocalNotifications::fireDue()
{
    ZV_ENSURE_LOADED();
    const QDateTime now = d->now();
    QList<PendingNotification> due;
    for (auto it = d->pending.begin(); it != d->pending.end();) {
        if (it->next > now) {
            ++it;
            continue;
        }
        // The copy is taken before next is advanced, so it keeps the moment it fell due.
        due.append(*it);
        if (it->repeat == NotificationRepeat::Once) {
            it = d->pending.erase(it);
        } else {
            it->next = d->following(*it, now);
            if (it->next.isValid())
                ++it;
            else
                it = d->pending.erase(it);
        }
    }
    if (!due.isEmpty()) {
        try {
            d->save();
        } catch (const std::exception& e) {
            zlog(QString::fromUtf8(e.what()));
        }
    }
    d->arm();
    // Sorting by those original moments sends deliveries out in the order they fell due.
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.next < b.next; });
    for (const PendingNotification& p : due) {
        // Detached: the delivery goes on while the scheduler waits for the next.
        show(p.id, p.title, p.body, p.channel);
    }
    return int(due.size());
}


} // namespace zv
