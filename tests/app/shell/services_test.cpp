// The session services on the embedded backend: the user data cache, the
// device identifier, the session guard and the push notifications.
#include <QDir>
#include <QSignalSpy>

#include "app/Services/device_id.h"
#include "app/Services/device_monitor_service.h"
#include "app/Services/notification_service.h"
#include "app/Services/user_data_service.h"
#include "app/Shell/shell_style.h"
#include "platform/cloud/messaging.h"
#include "platform/prefs/preferences.h"
#include "shell_fixture.h"

using namespace zv;
using namespace zv::test;
using app::services::UserDataService;

namespace {
// Exercises the session services against the embedded backend. Tests write user documents into the
// "users" collection and sign users in and out. They check the cached name, email and picture, the
// per-installation device identifier, the device monitor's start and stop, and how push messages
// become local notifications. The services are shared instances, so the test that lowers the fetch
// timeout restores it before going on. Most checks read the log, which must report outcomes
// without exposing the user's email or the full push token.
void setUserDoc(const QString& uid, const QVariantMap& data)
{
    QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(uid).set(data));
}
} // namespace

TEST_F(ShellTest, EmptyCacheGivesDefaultsAndLogsNull)
{
    // With nothing cached, the name falls back to "User" and the email and picture to empty
    // strings. The check logs both missing values as null.
    const auto d = QCoro::waitFor(UserDataService::instance().getCachedUserData());
    EXPECT_EQ(d.value(QStringLiteral("userName")), QStringLiteral("User"));
    EXPECT_EQ(d.value(QStringLiteral("userEmail")), QString());
    EXPECT_EQ(d.value(QStringLiteral("profilePicUrl")), QString());
    EXPECT_TRUE(log().contains(QStringLiteral("🔐 Cache Check - Name: null, Email: null")));
}

TEST_F(ShellTest, FetchCopiesTheDocumentIntoTheCache)
{
    struct Case {
        QVariantMap doc;
        QString name, pic;
        const char* warning; // nullptr: none
    };
    const Case cases[] = {
        {app::shell::fields({{QStringLiteral("full_name"), QStringLiteral("Sara")}, {QStringLiteral("profile_picture"), QStringLiteral("https://x/p")}}),
         QStringLiteral("Sara"), QStringLiteral("https://x/p"), nullptr},
        {app::shell::fields({{QStringLiteral("email"), QStringLiteral("a@b.c")}}), QStringLiteral("User"), QString(),
         "⚠️ Could not get full_name: "},
        {app::shell::fields({{QStringLiteral("full_name"), qint64(7)}}), QStringLiteral("User"), QString(), "⚠️ Could not get full_name: "},
        {app::shell::fields({{QStringLiteral("full_name"), QStringLiteral("Ali")}, {QStringLiteral("profile_picture"), qint64(3)}}),
         QStringLiteral("Ali"), QString(), "⚠️ Could not get profile_picture: "},
    };
    const auto user = createUser(QStringLiteral("cache@example.com"));
    for (const Case& c : cases) {
        // Clearing the log before each case ties each warning to the document that caused it.
        log().clear();
        setUserDoc(user.uid, c.doc);
        QCoro::waitFor(UserDataService::instance().fetchUserDataFromFirestore());
        const auto d = QCoro::waitFor(UserDataService::instance().getCachedUserData());
        EXPECT_EQ(d.value(QStringLiteral("userName")), c.name);
        EXPECT_EQ(d.value(QStringLiteral("userEmail")), QStringLiteral("cache@example.com"));
        EXPECT_EQ(d.value(QStringLiteral("profilePicUrl")), c.pic);
        if (c.warning) EXPECT_TRUE(log().contains(QString::fromUtf8(c.warning)));
        else EXPECT_FALSE(log().contains(QStringLiteral("⚠️")));
        // No log line may contain the user's email.
        for (const QString& l : log().lines()) EXPECT_FALSE(l.contains(QStringLiteral("cache@example.com"))) << l.toStdString();
    }
}

TEST_F(ShellTest, MissingDocumentOrSlowReadKeepsTheCache)
{
    const auto user = createUser(QStringLiteral("slow@example.com"));
    // The cache is filled first so the test can see that the failing fetches do not overwrite it.
    QCoro::waitFor(UserDataService::instance().saveUserDataToCache(QStringLiteral("Earlier"), QStringLiteral("e@x"), QString()));
    // The user exists but has no document yet, so the fetch reports that the document was not
    // found.
    QCoro::waitFor(UserDataService::instance().fetchUserDataFromFirestore());
    EXPECT_TRUE(log().contains(QStringLiteral("❌ Document not found")));
    setUserDoc(user.uid, app::shell::fields({{QStringLiteral("full_name"), QStringLiteral("Later")}}));
    // A zero timeout makes the read fail even though the document now exists. The timeout is
    // restored straight away because the service is shared with later tests.
    UserDataService::instance().setFetchTimeoutMs(0);
    QCoro::waitFor(UserDataService::instance().fetchUserDataFromFirestore());
    UserDataService::instance().setFetchTimeoutMs(15000);
    EXPECT_TRUE(log().contains(QStringLiteral("❌ Firestore error: ")));
    // Neither failure replaced "Earlier" with "Later".
    EXPECT_EQ(QCoro::waitFor(UserDataService::instance().getCachedUserData()).value(QStringLiteral("userName")), QStringLiteral("Earlier"));
    signOut();
    // With nobody signed in, the fetch stops before reading anything.
    QCoro::waitFor(UserDataService::instance().fetchUserDataFromFirestore());
    EXPECT_TRUE(log().contains(QStringLiteral("❌ No user logged in")));
}

TEST_F(ShellTest, ClearCacheRemovesOnlyTheThreeKeys)
{
    auto& prefs = Preferences::instance();
    QCoro::waitFor(UserDataService::instance().saveUserDataToCache(QStringLiteral("N"), QStringLiteral("e@x"), QStringLiteral("u")));
    QCoro::waitFor(prefs.setString(QStringLiteral("other"), QStringLiteral("v")));
    QCoro::waitFor(UserDataService::instance().clearCache());
    // The three cache keys are removed, while the unrelated "other" key must keep its value.
    for (const QString& k : {UserDataService::kNameKey, UserDataService::kEmailKey, UserDataService::kPicKey})
        EXPECT_FALSE(QCoro::waitFor(prefs.getString(k)).has_value());
    EXPECT_EQ(QCoro::waitFor(prefs.getString(QStringLiteral("other"))).value_or(QString()), QStringLiteral("v"));
    EXPECT_TRUE(log().contains(QStringLiteral("✅ Cache cleared")));
}

TEST_F(ShellTest, DeviceIdIsStablePerInstallation)
{
    // The identifier is kept in a device_id file in the install folder, so repeated calls return
    // the same value.
    const QString first = app::services::installationDeviceId();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(app::services::installationDeviceId(), first);
    EXPECT_TRUE(QFile::exists(QDir(config().installDir).filePath(QStringLiteral("device_id"))));
    AppConfig other = config();
    other.installDir = QDir(dataRoot()).filePath(QStringLiteral("install-2"));
    const AppConfig mine = config();
    // Pointing the config at a second install folder yields a different identifier. Switching back
    // to the first folder gives the original one again.
    setConfig(other);
    const QString second = app::services::installationDeviceId();
    setConfig(mine);
    EXPECT_NE(second, first);
    EXPECT_EQ(app::services::installationDeviceId(), first);
}

TEST_F(ShellTest, GuardHoldsOneSubscriptionAndIgnoresAMissingDeviceId)
{
    using app::services::DeviceMonitorService;
    // Before any user exists, startMonitoring logs a warning and does not begin monitoring.
    QCoro::waitFor(DeviceMonitorService::startMonitoring(nullptr));
    EXPECT_TRUE(log().contains(QStringLiteral("⚠️ No user logged in. Device monitoring not started.")));
    EXPECT_FALSE(DeviceMonitorService::isMonitoring());

    const auto user = createUser(QStringLiteral("guard2@example.com"));
    setUserDoc(user.uid, app::shell::fields({{QStringLiteral("full_name"), QStringLiteral("No Device")}}));
    // Both starts log, and the monitor stays on after the second one.
    QCoro::waitFor(DeviceMonitorService::startMonitoring(nullptr));
    QCoro::waitFor(DeviceMonitorService::startMonitoring(nullptr));
    EXPECT_TRUE(DeviceMonitorService::isMonitoring());
    EXPECT_EQ(log().count(QStringLiteral("✅ Device monitor started for user: ") + user.uid), 2);
    // 500 ms gives the monitor time to receive the user document before the sign-in is checked.
    pump(500);
    EXPECT_TRUE(cloud::Auth::instance().currentUser().has_value()); // no deviceId: no sign-out
    QCoro::waitFor(DeviceMonitorService::stopMonitoring());
    // Stopping twice is accepted and logs each time.
    QCoro::waitFor(DeviceMonitorService::stopMonitoring());
    EXPECT_FALSE(DeviceMonitorService::isMonitoring());
    EXPECT_EQ(log().count(QStringLiteral("⏹️ Stopping device monitor")), 2);
}

TEST_F(ShellTest, OnePushMessageRaisesOneNotificationHoweverManyDashboards)
{
    using app::services::NotificationService;
    // Three calls stand for several dashboards each setting up the service, yet only one
    // notification may follow each message.
    NotificationService::initialize();
    NotificationService::initialize();
    NotificationService::initialize();
    QSignalSpy shown(&LocalNotifications::instance(), &LocalNotifications::delivered);
    cloud::RemoteMessage m;
    m.title = QStringLiteral("New notes");
    m.body = QStringLiteral("Current Affairs notes were added");
    m.hasNotification = true;
    Q_EMIT cloud::Messaging::instance().messageReceived(m);
    // Waits for the first delivery, then pumps 200 ms more so that any duplicate would have
    // arrived.
    ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }));
    pump(200);
    EXPECT_EQ(shown.count(), 1);
    // The notification's title is the second argument of the delivered signal.
    EXPECT_EQ(shown.first().at(1).toString(), QStringLiteral("New notes"));

    cloud::RemoteMessage dataOnly;
    dataOnly.data.insert(QStringLiteral("k"), QStringLiteral("v"));
    // A data-only message has no notification part and must raise nothing.
    Q_EMIT cloud::Messaging::instance().messageReceived(dataOnly);
    pump(200);
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(ShellTest, PushTokenIsNotLoggedInFull)
{
    const auto user = createUser(QStringLiteral("token@example.com"));
    Q_UNUSED(user);
    // The token is fetched first so every log line can be searched for it.
    const QString token = QCoro::waitFor(cloud::Messaging::instance().getToken());
    startApp();
    ASSERT_TRUE(waitFor([&] { return log().contains(QStringLiteral("📱 FCM Token: ")); }));
    // An empty token is skipped, since every line would contain it.
    for (const QString& l : log().lines()) EXPECT_FALSE(!token.isEmpty() && l.contains(token)) << l.toStdString();
}
