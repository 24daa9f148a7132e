// The session as a new user lives it: welcome, sign-up, sign-in, dashboard,
// password reset, the one-device guard, logout and account deletion.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "app/Services/device_id.h"
#include "app/Services/user_data_service.h"
#include "app/Shell/app_drawer.h"
#include "app/Shell/home_screen.h"
#include "app/Shell/profile_screen.h"
#include "app/Shell/shell_style.h"
#include "app/Shell/sign_screens.h"
#include "app/TimeModule/floating_timer_button.h"
#include "app/TimeModule/timer_service.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/storage.h"
#include "platform/desktop/image_picker.h"
#include "platform/prefs/preferences.h"
#include "shell_fixture.h"

using namespace zv;
using namespace zv::test;

namespace {
QString pref(const QString& key) { return QCoro::waitFor(Preferences::instance().getString(key)).value_or(QStringLiteral("<none>")); }
} // namespace

// The welcome screen must open with the disclaimer dialog, name the configured company in it,
// offer no "Terms of Use" button, and close that dialog only through its own button.
TEST_F(ShellTest, WelcomeShowsTheDisclaimerAndNoLegalLinksOnThisPlatform)
{
    startApp();
    ASSERT_TRUE(waitForScreen(QStringLiteral("WelcomeScreen")));
    // The disclaimer is a dialog on the navigator that can appear after the welcome screen does,
    // so the test polls for it instead of checking at once.
    ASSERT_TRUE(waitFor([&] { return nav()->hasDialog(); }));
    EXPECT_NE(findByText(nav(), QStringLiteral("Disclaimer")), nullptr);
    EXPECT_TRUE(visibleTexts(nav()).join(' ').contains(QStringLiteral("independently developed and maintained by ") +
                                                       config().companyName));
    // button() returns nullptr when no visible button carries this text or accessible name, so
    // this asserts that the legal link is absent.
    EXPECT_EQ(button(QStringLiteral("Terms of Use")), nullptr);
    // Only its button closes it.
    QTest::mouseClick(nav(), Qt::LeftButton, {}, QPoint(5, 5));
    // A click near the corner lands outside the dialog's button; pump(50) lets it be handled
    // before the test checks that the dialog is still open.
    pump(50);
    EXPECT_TRUE(nav()->hasDialog());
    nav()->pressDialogButton(QStringLiteral("OK"));
    // pump(0) processes the events that close the dialog before hasDialog() is read again.
    pump(0);
    EXPECT_FALSE(nav()->hasDialog());
}

// Drives the real sign-up and sign-in screens, then checks the dashboard greeting, the fields
// written to users/<uid>, the cached name and the log.
TEST_F(ShellTest, SignUpThenSignInGreetsTheUserByNameAndRecordsThisInstallation)
{
    startApp();
    signUpAndIn(QStringLiteral("Ayesha Khan"), QStringLiteral("ayesha@example.com"), QStringLiteral("secret123"));
    auto* home = qobject_cast<app::shell::HomeScreen*>(current());
    ASSERT_NE(home, nullptr);
    // The greeting is filled in after the home screen is shown, so the test polls for it.
    EXPECT_TRUE(waitFor([&] { return findByText(home, QStringLiteral("Welcome back Ayesha Khan")) != nullptr; }));

    const auto user = cloud::Auth::instance().currentUser();
    ASSERT_TRUE(user);
    // userDoc reads users/<uid> from the cloud store.
    const auto doc = userDoc(user->uid);
    EXPECT_EQ(doc.get(QStringLiteral("full_name")).toString(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(doc.get(QStringLiteral("email")).toString(), QStringLiteral("ayesha@example.com"));
    // The per-installation identifier, not a fixed text shared by all.
    const QString id = app::services::installationDeviceId();
    EXPECT_NE(id, QStringLiteral("unsupported"));
    // The sign-in stores this installation's identifier in the user document. The device-guard
    // test below compares against this field.
    EXPECT_EQ(doc.get(QStringLiteral("deviceId")).toString(), id);
    EXPECT_TRUE(doc.has(QStringLiteral("lastLogin")));
    // The name is cached in preferences. Logout, the device guard and account deletion all expect
    // this key to be removed again.
    EXPECT_EQ(pref(QStringLiteral("cached_user_name")), QStringLiteral("Ayesha Khan"));
    // The e-mail address never appears whole in the log.
    for (const QString& line : log().lines()) EXPECT_FALSE(line.contains(QStringLiteral("ayesha@example.com"))) << line.toStdString();
}

// The name typed at sign-up must reach the auth account's displayName, and from there a recreated
// user document.
TEST_F(ShellTest, SignUpKeepsTheFullNameOnTheAccount)
{
    startApp();
    signUpAndIn(QStringLiteral("Bilal Ahmed"), QStringLiteral("bilal@example.com"), QStringLiteral("secret123"));
    const auto user = cloud::Auth::instance().currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->displayName, QStringLiteral("Bilal Ahmed"));
    // Without the document, the first sign-in makes it with that name.
    QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid).remove());
    QCoro::waitFor(app::shell::SignInScreen::validateAndSaveUser(*user));
    // The document was removed first, so the name written here can only come from the auth account
    // that is passed in.
    EXPECT_EQ(userDoc(user->uid).get(QStringLiteral("full_name")).toString(), QStringLiteral("Bilal Ahmed"));
}

// Walks through the sign-up and sign-in validation messages, staying on the same screen after each
// failure.
TEST_F(ShellTest, SignUpAndSignInMessages)
{
    createUser(QStringLiteral("taken@example.com"), QStringLiteral("secret123"));
    // The account exists before the app starts. Signing out lets the app open on the welcome
    // screen.
    signOut();
    startApp();
    ASSERT_TRUE(waitForScreen(QStringLiteral("WelcomeScreen")));
    acknowledgeDialogs();
    click(button(QStringLiteral("Get Started")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SignUpScreen")));
    // A name made only of spaces must count as missing, just like an empty field.
    fill(QStringLiteral("Full name"), QStringLiteral("   "));
    fill(QStringLiteral("Email address"), QStringLiteral("x@example.com"));
    fill(QStringLiteral("Password"), QStringLiteral("secret123"));
    click(button(QStringLiteral("Register")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("All fields are required.")));
    fill(QStringLiteral("Full name"), QStringLiteral("Someone"));
    // The password field still holds "secret123" from the first attempt. Only the name and the
    // address change, and the already-taken address produces the "already registered" message.
    fill(QStringLiteral("Email address"), QStringLiteral("taken@example.com"));
    click(button(QStringLiteral("Register")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("This email is already registered. Try logging in.")));
    // A failed registration leaves the user on the sign-up screen.
    EXPECT_EQ(currentName(), QStringLiteral("SignUpScreen"));

    click(button(QStringLiteral("Already have an account? Log in")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SignInScreen")));
    EXPECT_EQ(nav()->depth(), 2); // stacked on the sign-up screen
    // Both fields are still empty on the newly pushed sign-in screen.
    click(button(QStringLiteral("Login")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Please enter email and password")));
    // Even with the surrounding spaces, the expected message is the credential one. The address
    // must therefore reach sign-in without those spaces.
    fill(QStringLiteral("Email address"), QStringLiteral(" taken@example.com "));
    fill(QStringLiteral("Password"), QStringLiteral("wrong-password"));
    click(button(QStringLiteral("Login")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Incorrect email or password.")));
    // The log line goes on with the error code after "code: ". Only its fixed prefix is checked.
    EXPECT_TRUE(log().contains(QStringLiteral("❌ Login FirebaseAuthException -> code: ")));
    EXPECT_EQ(currentName(), QStringLiteral("SignInScreen"));
}

// _authErrorMessage turns an error code and the backend's message into the text the user sees.
// Each row checks one mapping.
TEST_F(ShellTest, ErrorTextsOfTheSignIn)
{
    using S = app::shell::SignInScreen;
    struct Case { const char* code; const char* message; const char* shown; };
    // Known codes ignore the backend text: "wrong-password" with "x" still gives the standard
    // text. An unknown code shows the backend message when there is one, otherwise "Sign-in failed
    // (<code>)".
    const Case cases[] = {
        {"invalid-email", "", "That email address looks invalid."},
        {"user-not-found", "", "Incorrect email or password."},
        {"wrong-password", "x", "Incorrect email or password."},
        {"invalid-credential", "", "Incorrect email or password."},
        {"user-disabled", "", "This account has been disabled."},
        {"too-many-requests", "", "Too many attempts. Please wait a moment and try again."},
        {"network-request-failed", "", "Network problem. Check your internet connection."},
        {"odd-code", "Something odd happened.", "Something odd happened."},
        {"odd-code", "", "Sign-in failed (odd-code)."},
    };
    // Streaming c.code names the failing row in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(S::_authErrorMessage(QString::fromLatin1(c.code), QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.code;
}

// A password reset on the embedded backend must leave exactly one mail file, addressed to the
// account, in the store's outbox directory.
TEST_F(ShellTest, PasswordResetWritesAMailToTheOutbox)
{
    createUser(QStringLiteral("reset@example.com"), QStringLiteral("secret123"));
    signOut();
    startApp();
    ASSERT_TRUE(waitForScreen(QStringLiteral("WelcomeScreen")));
    acknowledgeDialogs();
    click(button(QStringLiteral("Get Started")));
    click(button(QStringLiteral("Already have an account? Log in")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SignInScreen")));
    // On the first press the address field is still empty, so the screen only asks for an address.
    click(button(QStringLiteral("Forgot Password?")));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Enter your email to reset password")));
    fill(QStringLiteral("Email address"), QStringLiteral("reset@example.com"));
    click(button(QStringLiteral("Forgot Password?")));
    ASSERT_TRUE(waitForMessage(QStringLiteral("Password reset email sent!")));
    // Exactly one file must be present, which also shows that the first, empty press sent nothing.
    const QDir outbox(QDir(config().storeDir).filePath(QStringLiteral("outbox")));
    const QStringList mails = outbox.entryList(QDir::Files);
    ASSERT_EQ(mails.size(), 1);
    QFile mail(outbox.filePath(mails.first()));
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mail.readAll().contains("reset@example.com"));
}

// The device monitor must ignore updates that keep this installation's identifier. It must sign
// the user out once the stored deviceId names another installation.
TEST_F(ShellTest, AnotherInstallationsSignInLogsThisOneOut)
{
    startApp();
    signUpAndIn(QStringLiteral("Guard Test"), QStringLiteral("guard@example.com"), QStringLiteral("secret123"));
    const auto user = cloud::Auth::instance().currentUser();
    ASSERT_TRUE(user);
    // Monitoring starts after the sign-in, not at a fixed moment, so the test polls for it.
    ASSERT_TRUE(waitFor([] { return app::services::DeviceMonitorService::isMonitoring(); }));
    // Same identifier again: nothing happens.
    QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid).update(
        app::shell::fields({{QStringLiteral("lastLogin"), QDateTime::currentDateTimeUtc()}})));
    // pump(400) gives the monitor time to react to the updated document. The user stays signed in
    // because deviceId is unchanged.
    pump(400);
    EXPECT_TRUE(cloud::Auth::instance().currentUser().has_value());

    // Another installation signs in to the same account.
    QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user->uid).update(
        app::shell::fields({{QStringLiteral("deviceId"), QStringLiteral("another-installation")}})));
    // Reacting to the foreign identifier involves a round trip through the cloud store, so the
    // test allows up to 10000 ms for the "Logged Out" dialog.
    ASSERT_TRUE(waitFor([&] { return findByText(nav(), QStringLiteral("Logged Out")) != nullptr; }, 10000));
    EXPECT_FALSE(cloud::Auth::instance().currentUser().has_value());
    // The log names the stored identifier and then this installation's own identifier. That second
    // value is left unchecked.
    EXPECT_TRUE(log().contains(QStringLiteral("🚨 Device mismatch! Saved: another-installation, Current: ")));
    EXPECT_TRUE(log().contains(QStringLiteral("🚪 Logging out from this device...")));
    // The logout also stops the monitor, so a later sign-in starts it afresh.
    EXPECT_FALSE(app::services::DeviceMonitorService::isMonitoring());
    // The next user of this installation sees nothing of this one.
    EXPECT_EQ(pref(QStringLiteral("cached_user_name")), QStringLiteral("<none>"));
    nav()->pressDialogButton(QStringLiteral("OK"));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SignInScreen")));
    // After OK, the sign-in screen is the only entry on the stack, with nothing to go back to.
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_FALSE(nav()->hasDialog());
}

// Logout from the drawer removes only the cached_user_* preferences, signs the user out and
// returns to the welcome screen with its disclaimer.
TEST_F(ShellTest, LogoutClearsTheCacheAndShowsTheWelcomeScreen)
{
    startApp();
    signUpAndIn(QStringLiteral("Logout Test"), QStringLiteral("logout@example.com"), QStringLiteral("secret123"));
    // This unrelated key is set before logout and must survive it.
    QCoro::waitFor(Preferences::instance().setString(QStringLiteral("other_key"), QStringLiteral("kept")));
    // The name is cached after the dashboard appears, so the test waits for the cache before
    // logging out.
    ASSERT_TRUE(waitFor([&] { return pref(QStringLiteral("cached_user_name")) == QStringLiteral("Logout Test"); }));
    auto* home = qobject_cast<app::shell::HomeScreen*>(current());
    ASSERT_NE(home, nullptr);
    // The menu button is found by its accessible name.
    click(button(QStringLiteral("Open navigation menu")));
    ASSERT_TRUE(home->drawerOpen());
    click(findByName(home->drawer(), QStringLiteral("Logout")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("WelcomeScreen")));
    EXPECT_FALSE(cloud::Auth::instance().currentUser().has_value());
    for (const char* k : {"cached_user_name", "cached_user_email", "cached_user_pic"})
        EXPECT_EQ(pref(QString::fromLatin1(k)), QStringLiteral("<none>")) << k;
    EXPECT_EQ(pref(QStringLiteral("other_key")), QStringLiteral("kept"));
    EXPECT_TRUE(waitFor([&] { return nav()->hasDialog(); })); // the disclaimer again
    // The welcome screen replaces the whole stack, leaving it as the single entry.
    EXPECT_EQ(nav()->depth(), 1);
}

// Each drawer entry pushes one screen above the dashboard. Popping that screen returns to the
// dashboard with the drawer still open.
TEST_F(ShellTest, DrawerOpensProfileAboutTimeModuleAndFeed)
{
    startApp();
    signUpAndIn(QStringLiteral("Drawer Test"), QStringLiteral("drawer@example.com"), QStringLiteral("secret123"));
    auto* home = qobject_cast<app::shell::HomeScreen*>(current());
    ASSERT_NE(home, nullptr);
    // Each row pairs a drawer label with the expected ending of the pushed screen's class name.
    struct Row { const char* label; const char* screen; };
    for (const Row& r : {Row{"View Profile", "ProfileScreen1"}, Row{"About Us", "AboutUsScreen"},
                         Row{"Time module", "TimerScreen"}, Row{"Zorvane Feed", "FeedPage"}}) {
        // The drawer stays open across pops, so only the first pass has to open it.
        if (!home->drawerOpen()) click(button(QStringLiteral("Open navigation menu")));
        click(findByName(home->drawer(), QString::fromLatin1(r.label)));
        ASSERT_EQ(nav()->depth(), 2) << r.label;
        const QString cls = QString::fromLatin1(nav()->top()->metaObject()->className());
        // className() may carry a namespace prefix, so only the ending is compared. A placeholder
        // screen is also accepted in place of the named one.
        EXPECT_TRUE(cls.endsWith(QString::fromLatin1(r.screen)) || cls.endsWith(QStringLiteral("PlaceholderScreen"))) << r.label;
        nav()->pop();
        // pump(0) lets the pop finish before the drawer state is read.
        pump(0);
        // The drawer is still open after the pushed screen is closed.
        EXPECT_TRUE(home->drawerOpen());
    }
}

// Pushes the profile and about screens directly, without the drawer, and checks what they show.
TEST_F(ShellTest, ProfileShowsTheAccountAndAboutShowsTheSettings)
{
    startApp();
    signUpAndIn(QStringLiteral("Profile Test"), QStringLiteral("profile@example.com"), QStringLiteral("secret123"));
    nav()->push(new app::shell::ProfileScreen1);
    // The profile fills in the account's e-mail address after it loads, so the test polls for it.
    EXPECT_TRUE(waitFor([&] { return findByText(nav()->top(), QStringLiteral("profile@example.com")) != nullptr; }));
    EXPECT_NE(findByText(nav()->top(), QStringLiteral("Profile Test")), nullptr);
    nav()->pop();
    nav()->push(new app::shell::AboutUsScreen);
    EXPECT_NE(findByText(nav()->top(), config().supportEmail), nullptr);
    EXPECT_NE(findByText(nav()->top(), config().supportPhone), nullptr);
    // The terms entry is matched by its name, which includes the emoji prefix.
    EXPECT_NE(findByName(nav()->top(), QStringLiteral("📄 Terms of Use")), nullptr);
    // For this label, splitFeatureLabel returns the flag as the first part and the rest of the
    // text, without the separating space, as the second.
    const auto split = app::shell::AboutUsScreen::splitFeatureLabel(QStringLiteral("🇵🇰 Made for CSS Aspirants in Pakistan"));
    EXPECT_EQ(split.first, QStringLiteral("🇵🇰"));
    EXPECT_EQ(split.second, QStringLiteral("Made for CSS Aspirants in Pakistan"));
}

TEST_F(ShellTest, ProfilePictureChangesAndCancellingChangesNothing)
{
    startApp();
    signUpAndIn(QStringLiteral("Picture Test"), QStringLiteral("picture@example.com"), QStringLiteral("secret123"));
    const auto user = cloud::Auth::instance().currentUser();
    ASSERT_TRUE(user);
    auto* home = qobject_cast<app::shell::HomeScreen*>(current());
    ASSERT_NE(home, nullptr);

    // An empty path stands for a cancelled pick, which must leave the user document without a
    // profile_picture field.
    setImagePickerOverride([] { return QString(); });
    click(findByName(home, QStringLiteral("Change Profile Picture")));
    ASSERT_TRUE(waitFor([&] { return nav()->hasDialog(); }));
    nav()->pressDialogButton(QStringLiteral("Choose from Gallery"));
    // pump(300) gives any upload a chance to run before the test checks that none happened.
    pump(300);
    EXPECT_FALSE(userDoc(user->uid).has(QStringLiteral("profile_picture")));

    const QString picture = QDir(dataRoot()).filePath(QStringLiteral("me.png"));
    // A real 40x40 PNG is written so that the picked path holds a readable image.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(picture));
    setImagePickerOverride([picture] { return picture; });
    click(findByName(home, QStringLiteral("Change Profile Picture")));
    ASSERT_TRUE(waitFor([&] { return nav()->hasDialog(); }));
    nav()->pressDialogButton(QStringLiteral("Choose from Gallery"));
    // The upload and the document update finish later, so the test waits up to 10000 ms for the
    // dashboard's URL.
    ASSERT_TRUE(waitFor([&] { return !home->profilePicUrl().isEmpty(); }, 10000));
    EXPECT_EQ(userDoc(user->uid).get(QStringLiteral("profile_picture")).toString(), home->profilePicUrl());
    // The URL must lead back to the storage object profile_pictures/<uid>.
    EXPECT_EQ(cloud::Storage::instance().refFromURL(home->profilePicUrl()).fullPath(),
              QStringLiteral("profile_pictures/") + user->uid);
    // The override is cleared so that later tests start without it.
    setImagePickerOverride({});
}

// Account deletion must remove the auth account, users/<uid> with its sessions subcollection, the
// UserBookmarks entry and the stored picture, then show sign-up.
TEST_F(ShellTest, AccountDeletionRemovesTheAccountAndItsData)
{
    startApp();
    signUpAndIn(QStringLiteral("Delete Test"), QStringLiteral("delete@example.com"), QStringLiteral("secret123"));
    const auto user = cloud::Auth::instance().currentUser();
    ASSERT_TRUE(user);
    auto& db = cloud::Firestore::instance();
    // Seeds one document of each kind the deletion has to remove.
    QCoro::waitFor(db.collection(QStringLiteral("users")).doc(user->uid).collection(QStringLiteral("sessions")).doc(QStringLiteral("s1"))
                       .set(app::shell::fields({{QStringLiteral("title"), QStringLiteral("Essay")}})));
    QCoro::waitFor(db.collection(QStringLiteral("UserBookmarks")).doc(user->uid)
                       .set(app::shell::fields({{QStringLiteral("bookmarkedCANotes"), QVariantList{QStringLiteral("n1")}}})));
    QCoro::waitFor(cloud::Storage::instance().ref(QStringLiteral("profile_pictures/") + user->uid).putData(QByteArray("png")));

    auto* profile = new app::shell::ProfileScreen1;
    nav()->push(profile);
    click(findByName(profile, QStringLiteral("Delete Account")));
    ASSERT_TRUE(waitFor([&] { return nav()->hasDialog(); }));
    // Cancel must leave the account in place.
    nav()->pressDialogButton(QStringLiteral("Cancel"));
    pump(100);
    EXPECT_TRUE(cloud::Auth::instance().currentUser().has_value());

    click(findByName(profile, QStringLiteral("Delete Account")));
    ASSERT_TRUE(waitFor([&] { return nav()->hasDialog(); }));
    nav()->pressDialogButton(QStringLiteral("Delete"));
    // After deletion the sign-up screen is shown as the only entry on the stack.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SignUpScreen")));
    EXPECT_EQ(nav()->depth(), 1);
    EXPECT_FALSE(cloud::Auth::instance().currentUser().has_value());
    EXPECT_FALSE(userDoc(user->uid).exists());
    EXPECT_FALSE(QCoro::waitFor(db.collection(QStringLiteral("users")).doc(user->uid).collection(QStringLiteral("sessions"))
                                    .doc(QStringLiteral("s1")).get()).exists());
    EXPECT_FALSE(QCoro::waitFor(db.collection(QStringLiteral("UserBookmarks")).doc(user->uid).get()).exists());
    // listAll returns every object under profile_pictures. None of them may carry the uid as its
    // name.
    const auto pictures = QCoro::waitFor(cloud::Storage::instance().ref(QStringLiteral("profile_pictures")).listAll());
    for (const auto& item : pictures.items) EXPECT_NE(item.name(), user->uid);
    EXPECT_EQ(pref(QStringLiteral("cached_user_name")), QStringLiteral("<none>"));
}

// An account that is already signed in skips the welcome screen. The dashboard appears only after
// the user data has been fetched and cached.
TEST_F(ShellTest, StartingSignedInOpensTheDashboardAfterTheProfileFetch)
{
    // createUser leaves the new account signed in, so the app starts past the welcome screen.
    const auto user = createUser(QStringLiteral("returning@example.com"));
    QCoro::waitFor(cloud::Firestore::instance().collection(QStringLiteral("users")).doc(user.uid).set(
        app::shell::fields({{QStringLiteral("full_name"), QStringLiteral("Returning User")}})));
    startApp();
    ASSERT_TRUE(waitForScreen(QStringLiteral("HomeScreen")));
    EXPECT_EQ(nav()->depth(), 1); // shown in place of the first route
    EXPECT_TRUE(log().contains(QStringLiteral("📱 AuthWrapper: Fetching user data...")));
    EXPECT_TRUE(log().contains(QStringLiteral("✅ AuthWrapper: Data fetched and cached!")));
    // The greeting uses full_name from the seeded document.
    EXPECT_TRUE(waitFor([&] { return findByText(current(), QStringLiteral("Welcome back Returning User")) != nullptr; }));
}

// A message posted to the "all_users" topic must produce exactly one local notification, carrying
// the posted title.
TEST_F(ShellTest, APushToAllUsersRaisesANotification)
{
    startApp();
    signUpAndIn(QStringLiteral("Push Test"), QStringLiteral("push@example.com"), QStringLiteral("secret123"));
    // The spy is connected before the post so that no delivery is missed.
    QSignalSpy shown(&LocalNotifications::instance(), &LocalNotifications::delivered);
    pump(500); // the dashboard subscribes to "all_users"
    QCoro::waitFor(cloud::Messaging::instance().postToTopic(QStringLiteral("all_users"), QStringLiteral("Exam news"),
                                                            QStringLiteral("The schedule is out")));
    ASSERT_TRUE(waitFor([&] { return shown.count() >= 1; }, 10000));
    // After the first delivery, pump(300) gives any duplicate time to arrive, so the count check
    // can catch it.
    pump(300);
    EXPECT_EQ(shown.count(), 1);
    // The second argument of delivered carries the title.
    EXPECT_EQ(shown.first().at(1).toString(), QStringLiteral("Exam news"));
}

// The dashboard's floating timer button must be hidden with no session, appear after startTimer
// and hide again at once on resetTimer.
TEST_F(ShellTest, TimerBubbleShowsOnlyWhileASessionIsOpen)
{
    auto& timer = app::time::TimerService::instance();
    // TimerService is a singleton, so a session left by an earlier test is cleared here and again
    // at the end.
    timer.resetForTests();
    startApp();
    signUpAndIn(QStringLiteral("Bubble Test"), QStringLiteral("bubble@example.com"), QStringLiteral("secret123"));
    auto* home = qobject_cast<app::shell::HomeScreen*>(current());
    ASSERT_NE(home, nullptr);
    auto* bubble = home->findChild<app::time::FloatingTimerButton*>();
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->isVisible()) << "no session yet";
    timer.startTimer();
    // The button appears asynchronously after startTimer, so the test polls for up to 3000 ms.
    EXPECT_TRUE(waitFor([&] { return bubble->isVisible(); }, 3000));
    timer.resetTimer();
    // No wait here: resetTimer must hide the button synchronously.
    EXPECT_FALSE(bubble->isVisible());
    timer.resetForTests();
}
