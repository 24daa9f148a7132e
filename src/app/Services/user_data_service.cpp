/*
 * Caches the signed-in user's name, email and picture URL in Preferences, and refreshes them from
 * the user's Firestore document with a time limit on the read. Reads of the cache always yield all
 * three keys, falling back to "User" and empty strings. Every error is logged rather than thrown
 * to the caller. The time limit is a race between the document read and a timer over one shared
 * TimedRead: whichever finishes first resumes the waiting coroutine, and the other's answer is
 * dropped.
 */
#include "app/Services/user_data_service.h"

#include <QTimer>
#include <memory>

#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/firestore.h"
#include "platform/prefs/preferences.h"

namespace zv::app::services {
namespace {
// Absent values are logged as the word null, and emails pass through zv::redact before logging.
QString orNull(const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); }
QString emailForLog(const std::optional<QString>& v) { return v ? zv::redact(*v) : QStringLiteral("null"); }

// Cloud errors read as "[code] message"; other exceptions use what().
QString describe(const std::exception& e)
{
    if (auto* c = dynamic_cast<const cloud::CloudError*>(&e))
        return QStringLiteral("[%1] %2").arg(c->code, c->message);
    return QString::fromUtf8(e.what());
}

struct TimeoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A document read that may be given up after a time limit.
struct TimedRead {
    // Set by whichever of the read and the timer finishes first; later results are ignored.
    bool done = false;
    std::optional<cloud::DocumentSnapshot> value;
    std::exception_ptr error;
    // The coroutine suspended in getWithTimeout. It is exchanged to null so that it is resumed at
    // most once.
    std::coroutine_handle<> waiter;
    void finish()
    {
        if (done) return;
        done = true;
        if (waiter) std::exchange(waiter, nullptr).resume();
    }
};

struct TimedReadAwaiter {
    std::shared_ptr<TimedRead> s;
    // When the outcome is already decided, for example with a zero time limit, the await does not
    // suspend.
    bool await_ready() const noexcept { return s->done; }
    void await_suspend(std::coroutine_handle<> h) { s->waiter = h; }
    void await_resume() {}
};

QCoro::Task<void> runRead(cloud::DocumentReference ref, std::shared_ptr<TimedRead> s)
{
    try {
        cloud::DocumentSnapshot snap = co_await ref.get();
        // Checked because the timer may have won while the read was pending.
        if (!s->done) s->value = std::move(snap);
    } catch (...) {
        if (!s->done) s->error = std::current_exception();
    }
    s->finish();
}

void startTimedRead(const cloud::DocumentReference& ref, const std::shared_ptr<TimedRead>& s, int ms)
{
    // The lambda holds the shared state, so that state stays valid when the timer fires after
    // getWithTimeout has returned.
    auto expire = [s, ms] {
        if (s->done) return;
        s->error = std::make_exception_ptr(
            TimeoutError(QStringLiteral("TimeoutException after %1 ms: Future not completed").arg(ms).toStdString()));
        s->finish();
    };
    // No time at all: the read has lost before it started, whatever the
    // worker thread answers first.
    if (ms <= 0) {
        expire();
        return;
    }
    // The read's outcome reaches the caller only through s.
    [[maybe_unused]] auto detached = runRead(ref, s);
    // For example, with ms at 3000 and a read that answers after 5 s, the timer sets a
    // TimeoutError at 3 s and the later snapshot is discarded.
    QTimer::singleShot(ms, expire);
}

// Reads the document, failing with a time-out when it takes longer than ms.
// The read itself runs on; its late answer is dropped.
QCoro::Task<cloud::DocumentSnapshot> getWithTimeout(cloud::DocumentReference ref, int ms)
{
    auto st = std::make_shared<TimedRead>();
    startTimedRead(ref, st, ms);
    // Named, not a temporary: g++ 12 destroys temporaries of a co_await
    // operand twice.
    TimedReadAwaiter awaiter{st};
    co_await awaiter;
    // The error is either a TimeoutError from the timer or the read's own exception. With no
    // error, the read won and value is set.
    if (st->error) std::rethrow_exception(st->error);
    co_return *st->value;
}
} // namespace

const QString UserDataService::kNameKey = QStringLiteral("cached_user_name");
const QString UserDataService::kEmailKey = QStringLiteral("cached_user_email");
const QString UserDataService::kPicKey = QStringLiteral("cached_user_pic");

UserDataService& UserDataService::instance()
{
    static UserDataService s;
    return s;
}

QCoro::Task<QMap<QString, QString>> UserDataService::getCachedUserData()
{
    QMap<QString, QString> out;
    try {
        auto& prefs = Preferences::instance();
        const auto name = co_await prefs.getString(kNameKey);
        const auto email = co_await prefs.getString(kEmailKey);
        const auto pic = co_await prefs.getString(kPicKey);
        zlog(QStringLiteral("🔐 Cache Check - Name: ") + orNull(name) + QStringLiteral(", Email: ") + emailForLog(email));
        // A missing name becomes "User", and a missing email or picture becomes an empty string.
        out[QStringLiteral("userName")] = name ? *name : QStringLiteral("User");
        out[QStringLiteral("userEmail")] = email.value_or(QString());
        out[QStringLiteral("profilePicUrl")] = pic.value_or(QString());
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Error loading cache: ") + describe(e));
        out[QStringLiteral("userName")] = QStringLiteral("User");
        out[QStringLiteral("userEmail")] = QString();
        out[QStringLiteral("profilePicUrl")] = QString();
    }
    co_return out;
}

QCoro::Task<void> UserDataService::fetchUserDataFromFirestore()
{
    try {
        const auto user = cloud::Auth::instance().currentUser();
        if (!user) {
            zlog(QStringLiteral("❌ No user logged in"));
            co_return;
        }
        zlog(QStringLiteral("🔍 Fetching from Firestore..."));
        const cloud::DocumentReference ref = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid);
        // A time-out throws TimeoutError into the std::exception handler below and leaves the
        // cache untouched.
        const auto doc = co_await getWithTimeout(ref, _timeoutMs);
        if (!doc.exists()) {
            zlog(QStringLiteral("❌ Document not found"));
            co_return;
        }
        // The name stays "User" when full_name is missing, null or not a string. Only the missing
        // and non-string cases are logged.
        QString name = QStringLiteral("User");
        const QVariant n = doc.get(QStringLiteral("full_name"));
        if (!n.isValid())
            zlog(QStringLiteral("⚠️ Could not get full_name: Bad state: field does not exist within the DocumentSnapshotPlatform"));
        else if (cloud::isNull(n))
            name = QStringLiteral("User");
        else if (n.typeId() != QMetaType::QString)
            zlog(QStringLiteral("⚠️ Could not get full_name: type '%1' is not a subtype of type 'String?'").arg(QString::fromLatin1(n.typeName())));
        else
            name = n.toString();

        // The email comes from the auth account, not from the document.
        QString email = user->email.isEmpty() ? QStringLiteral("No email") : user->email;

        QString pic;
        const QVariant p = doc.get(QStringLiteral("profile_picture"));
        // A picture that is missing, null or not a string leaves pic empty, and that empty string
        // is still saved.
        if (p.isValid() && !cloud::isNull(p)) {
            if (p.typeId() != QMetaType::QString)
                zlog(QStringLiteral("⚠️ Could not get profile_picture: type '%1' is not a subtype of type 'String?'").arg(QString::fromLatin1(p.typeName())));
            else
                pic = p.toString();
        }
        zlog(QStringLiteral("📝 Fetched - Name: ") + name + QStringLiteral(", Email: ") + zv::redact(email));
        // All three values are written even when they are the fallbacks, replacing whatever was
        // cached before.
        co_await saveUserDataToCache(name, email, pic);
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Firestore error: ") + describe(e));
    } catch (...) {
        zlog(QStringLiteral("❌ Firestore error: unknown error"));
    }
}

// Errors are logged, not thrown. A failure part-way can leave some keys written and others not.
QCoro::Task<void> UserDataService::saveUserDataToCache(QString name, QString email, QString pictureUrl)
{
    try {
        auto& prefs = Preferences::instance();
        co_await prefs.setString(kNameKey, name);
        co_await prefs.setString(kEmailKey, email);
        co_await prefs.setString(kPicKey, pictureUrl);
        zlog(QStringLiteral("✅ Saved to cache - Name: ") + name + QStringLiteral(", Email: ") + zv::redact(email));
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Error saving cache: ") + describe(e));
    }
}

QCoro::Task<void> UserDataService::clearCache()
{
    try {
        auto& prefs = Preferences::instance();
        co_await prefs.remove(kNameKey);
        co_await prefs.remove(kEmailKey);
        co_await prefs.remove(kPicKey);
        zlog(QStringLiteral("✅ Cache cleared"));
    } catch (const std::exception& e) {
        zlog(QStringLiteral("❌ Error clearing cache: ") + describe(e));
    }
}

// Clears the three cached keys and then signs out, awaiting each step in that order.
QCoro::Task<void> signOutAndClearCache()
{
    co_await UserDataService::instance().clearCache();
    co_await cloud::Auth::instance().signOut();
}

} // namespace zv::app::services
