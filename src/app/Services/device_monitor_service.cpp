/*
 * Keeps one Firestore listener on the signed-in user's users document and signs this installation
 * out when the document's deviceId differs from installationDeviceId. All state lives in one
 * static Slot: the listener, the screen and Navigator from the latest start, a generation counter,
 * and a flag. The counter lets callbacks of a replaced or stopped listener ignore themselves, and
 * the flag lets only one mismatch be handled at a time. A mismatch stops the listener, clears the
 * cache and signs out, then shows a blocking dialog whose OK replaces the whole stack with the
 * sign-in screen.
 */
#include "app/Services/device_monitor_service.h"

#include <QPointer>
#include <memory>

#include "app/Services/device_id.h"
#include "app/Services/user_data_service.h"
#include "app/Shell/shell_style.h"
#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/firestore.h"
#include "ui/async.h"
#include "ui/navigator.h"
#include "ui/registry.h"
#include "ui/screen.h"

namespace zv::app::services {
namespace {
struct Slot {
    std::unique_ptr<cloud::ListenerRegistration> subscription;
    QPointer<ui::Screen> context;
    QPointer<ui::Navigator> navigator;
    // Bumped by every start and stop. Each listener callback compares it with the value it was
    // created under.
    quint64 generation = 0;
    // Set when a mismatch is taken up and cleared after sign-out, so repeated snapshots during
    // that work start no second logout.
    bool handlingMismatch = false;
};
Slot& slot()
{
    static Slot s;
    return s;
}

// The dashboard may be the view of the first route; it then goes away with
// the sign-out, but the user must still be told.
bool contextStillShown(const QPointer<ui::Screen>& ctx, const QPointer<ui::Navigator>& nav)
{
    if (ctx && shell::isShown(ctx)) return true;
    return nav && !nav->stack().isEmpty() && nav->stack().first()->inherits("zv::app::shell::AuthWrapper");
}

QCoro::Task<void> logoutDialog(QPointer<ui::Navigator> nav)
{
    ui::DialogSpec spec;
    spec.title = QStringLiteral("Logged Out");
    spec.text = QStringLiteral("Your account has been logged in from another device.\n\n"
                               "If this wasn't you, please contact Zorvane support:\n") +
                config().supportPhone;
    spec.buttons = {QStringLiteral("OK")};
    spec.barrierDismissible = false;
    const QString pressed = co_await nav->showDialog(spec);
    // An empty answer, or a Navigator that went away while the dialog was open, ends here without
    // any navigation.
    if (!nav || pressed.isEmpty()) co_return;
    // Nothing of the signed-out session stays over the sign-in screen.
    while (nav->hasDialog()) nav->pop();
    if (auto* s = ui::registry::create(QStringLiteral("SignInScreen")))
        nav->pushAndRemoveAll(s);
}

QCoro::Task<void> onMismatch(QString saved, QString current, QPointer<ui::Screen> ctx, QPointer<ui::Navigator> nav)
{
    zlog(QStringLiteral("🚨 Device mismatch! Saved: ") + saved + QStringLiteral(", Current: ") + current);
    zlog(QStringLiteral("🚪 Logging out from this device..."));
    // Stopping first bumps the generation, so snapshots that the sign-out causes are ignored.
    co_await DeviceMonitorService::stopMonitoring();
    co_await signOutAndClearCache();
    slot().handlingMismatch = false;
    if (contextStillShown(ctx, nav)) {
        // Prefers the Navigator saved at start; otherwise looks one up from the screen.
        ui::Navigator* n = nav ? nav.data() : ui::Navigator::of(ctx);
        if (!n) co_return;
        // Shown over the navigator so that it survives the view change.
        QPointer<ui::Navigator> target(n);
        co_await logoutDialog(target);
    }
}
} // namespace

bool DeviceMonitorService::isMonitoring() { return slot().subscription != nullptr; }

QCoro::Task<QString> DeviceMonitorService::getDeviceId() { co_return installationDeviceId(); }

QCoro::Task<void> DeviceMonitorService::startMonitoring(ui::Screen* context)
{
    QPointer<ui::Screen> ctx(context);
    const auto user = cloud::Auth::instance().currentUser();
    if (!user) {
        zlog(QStringLiteral("⚠️ No user logged in. Device monitoring not started."));
        co_return;
    }
    const QString deviceId = co_await getDeviceId();
    zlog(QStringLiteral("✅ Device monitor started for user: ") + user->uid);
    zlog(QStringLiteral("📱 Current device ID: ") + deviceId);

    Slot& s = slot();
    // The running listener is moved out before it is cancelled. A callback that arrives during the
    // cancel sees no subscription and returns.
    if (s.subscription) {
        auto old = std::move(s.subscription);
        old->cancel();
    }
    s.context = ctx;
    s.navigator = ctx ? ui::Navigator::of(ctx) : nullptr;
    const quint64 gen = ++s.generation;
    const QString uid = user->uid;
    auto reg = cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid).listen(
        [gen, deviceId](const cloud::DocumentEvent& ev) {
            Slot& sl = slot();
            if (sl.generation != gen || !sl.subscription) return;
            if (ev.state == cloud::SnapshotState::Error) {
                zlog(QStringLiteral("❌ Device monitor error: ") + ev.error);
                return;
            }
            if (ev.state != cloud::SnapshotState::Data) return;
            const auto& doc = ev.value;
            // A missing document, an empty one, or a missing or null deviceId never signs out;
            // only a differing value does.
            if (!doc.exists() || doc.data().isEmpty()) return;
            const QVariant stored = doc.get(QStringLiteral("deviceId"));
            if (!stored.isValid() || cloud::isNull(stored)) return;
            // Only a string equal to this id passes. A stored value of another type counts as a
            // mismatch; for example, the number 42 is logged as "42".
            if (stored.typeId() == QMetaType::QString && stored.toString() == deviceId) return;
            if (sl.handlingMismatch) return;
            sl.handlingMismatch = true;
            ui::fireAndForget(onMismatch(stored.toString(), deviceId, sl.context, sl.navigator));
        });
    s.subscription = std::make_unique<cloud::ListenerRegistration>(std::move(reg));
}

QCoro::Task<void> DeviceMonitorService::stopMonitoring()
{
    zlog(QStringLiteral("⏹️ Stopping device monitor"));
    Slot& s = slot();
    auto held = std::move(s.subscription);
    s.subscription.reset();
    // Any callback still queued for the old listener then fails the generation check.
    ++s.generation;
    if (held) held->cancel();
    co_return;
}

// Shows only the logout dialog, without the stop and sign-out steps. Nothing happens when the
// screen has no Navigator.
void DeviceMonitorService::_showLogoutDialog(ui::Screen* context)
{
    if (auto* n = ui::Navigator::of(context)) ui::fireAndForget(logoutDialog(n));
}

} // namespace zv::app::services
