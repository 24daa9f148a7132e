/*
 * Tests the Auth singleton against the local backend through the CloudTest fixture. It covers
 * error codes for account creation and sign-in, throttling of repeated wrong passwords, and the
 * authStateChanged signal. It also checks that a session survives shutdownApp and initializeApp,
 * that signed ID tokens expire and refresh, and that password reset codes are mailed to an outbox
 * and kept only as a hash. Finally, account deletion must remove only the user's own documents and
 * picture. awaitTask runs each coroutine task to completion, and errorCodeOf reports a task's
 * error code, empty on success. setClockForTesting moves the clock ahead so expiry and throttling
 * windows can be crossed without waiting.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "support/cloud_fixture.h"
#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/internal/tokens.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::CloudTest;
using zv::test::errorCodeOf;
using zv::test::waitFor;

class AuthTest : public CloudTest {
protected:
    // Shorthand for the singleton each test drives.
    Auth& auth() { return Auth::instance(); }
};

TEST_F(AuthTest, ErrorCodes)
{
    // code is the expected error code; an empty code means the call must succeed.
    struct Case {
        const char* email;
        const char* password;
        const char* code;
    };
    const Case creates[] = {
        {"not-an-address", "secret123", "invalid-email"},
        {"a@b", "secret123", "invalid-email"},
        {"", "secret123", "invalid-email"},
        {"ok@example.com", "12345", "weak-password"},
        {"ok@example.com", "", "weak-password"},
        {"ok@example.com", "123456", ""},
        {"OK@Example.com", "abcdef", "email-already-in-use"},
    };
    for (const Case& c : creates)
        EXPECT_EQ(errorCodeOf(auth().createUserWithEmailAndPassword(c.email, c.password)), c.code) << c.email << " " << c.password;
    // Signing out means the current user checked afterwards can only come from the last successful
    // sign-in.
    signOut();
    const Case signIns[] = {
        {"nobody@example.com", "123456", "user-not-found"},
        {"bad address", "123456", "invalid-email"},
        {"ok@example.com", "wrong1", "wrong-password"},
        {"ok@example.com", "", "wrong-password"},
        {" ok@example.com ", "123456", ""},
    };
    for (const Case& c : signIns)
        EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword(c.email, c.password)), c.code) << c.email;
    ASSERT_TRUE(auth().currentUser());
    // The stored email is the trimmed form, not the padded input.
    EXPECT_EQ(auth().currentUser()->email, "ok@example.com");
}

TEST_F(AuthTest, RepeatedFailuresAreThrottled)
{
    createUser("t@example.com", "right-pass");
    signOut();
    // Five wrong attempts, each reported as wrong-password.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("t@example.com", "nope!!")), "wrong-password");
    // After them, even the right password is refused.
    EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("t@example.com", "right-pass")), "too-many-requests");
    // After the window the right password works again.
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(16 * 60);
    // The clock is set 960 seconds ahead, so the test expects the throttle window to be shorter
    // than sixteen minutes.
    setClockForTesting([later] { return later; });
    EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("t@example.com", "right-pass")), "");
}

TEST_F(AuthTest, StateIsAnnouncedAndSessionSurvivesRestart)
{
    // Counts authStateChanged emissions; the connection is tied to ctx, so it ends when the test
    // returns.
    int changes = 0;
    QObject ctx;
    QObject::connect(&auth(), &Auth::authStateChanged, &ctx, [&] { ++changes; });
    const User u = createUser();
    // Creating a user announces exactly one state change.
    EXPECT_EQ(changes, 1);
    awaitTask(auth().updateDisplayName("Ayesha"));
    EXPECT_EQ(auth().currentUser()->displayName, "Ayesha");

    // After shutdown the state is unknown until initializeApp restores the saved session, which
    // waitFor polls for.
    shutdownApp();
    EXPECT_FALSE(auth().stateKnown());
    awaitTask(initializeApp());
    ASSERT_TRUE(waitFor([&] { return auth().stateKnown(); }));
    ASSERT_TRUE(auth().currentUser());
    EXPECT_EQ(auth().currentUser()->uid, u.uid);
    // The display name set before the restart is kept.
    EXPECT_EQ(auth().currentUser()->displayName, "Ayesha");

    // After sign-out, a restart finds no saved session.
    signOut();
    EXPECT_FALSE(auth().currentUser());
    shutdownApp();
    awaitTask(initializeApp());
    ASSERT_TRUE(waitFor([&] { return auth().stateKnown(); }));
    EXPECT_FALSE(auth().currentUser());
}

TEST_F(AuthTest, TokensAreSignedExpireAndRefresh)
{
    // With nobody signed in, the token is empty.
    EXPECT_EQ(awaitTask(auth().idToken()), "");
    const User u = createUser();
    // The backend's signing key lets the test verify tokens independently of Auth.
    const QByteArray key = Backend::current()->tokenKey();
    const QString t1 = awaitTask(auth().idToken());
    ASSERT_FALSE(t1.isEmpty());
    auto claims = detail::verifyToken(key, t1);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->uid, u.uid);
    EXPECT_EQ(awaitTask(auth().idToken()), t1); // cached while fresh

    QString forged = t1;
    // Swaps one character near the end between A and B so the signature no longer matches.
    forged[forged.size() - 2] = forged[forged.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(detail::verifyToken(key, forged));
    // A different 32-byte key rejects the genuine token.
    EXPECT_FALSE(detail::verifyToken(QByteArray(32, 'k'), t1));

    // 3601 seconds is one second past an hour. t1 then reports "expired", and idToken issues a new
    // token.
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(3601);
    setClockForTesting([later] { return later; });
    QString why;
    EXPECT_FALSE(detail::verifyToken(key, t1, &why));
    EXPECT_EQ(why, "expired");
    const QString t2 = awaitTask(auth().idToken());
    EXPECT_NE(t2, t1);
    EXPECT_TRUE(detail::verifyToken(key, t2));

    // The key file must carry no group or other read or write permission.
    const QFile::Permissions perms = QFile::permissions(zv::config().storeDir + "/token.key");
    EXPECT_EQ(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
}

TEST_F(AuthTest, PasswordResetMailHoldsAOneTimeCode)
{
    createUser("r@example.com", "first-pass");
    signOut();
    // Unknown and malformed addresses are refused, and no mail is written for them.
    EXPECT_EQ(errorCodeOf(auth().sendPasswordResetEmail("unknown@example.com")), "user-not-found");
    EXPECT_EQ(errorCodeOf(auth().sendPasswordResetEmail("bad")), "invalid-email");
    awaitTask(auth().sendPasswordResetEmail("r@example.com"));
    // The reset mail is a .eml file in the outbox under the store directory, and exactly one must
    // exist.
    const QDir outbox(zv::config().storeDir + "/outbox");
    const QStringList mails = outbox.entryList({"*.eml"}, QDir::Files);
    ASSERT_EQ(mails.size(), 1);
    QFile f(outbox.filePath(mails[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString mail = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(mail.contains("To: r@example.com"));
    // The one-time code is the hex string after oobCode= in the mail.
    const auto m = QRegularExpression("oobCode=([0-9a-f]+)").match(mail);
    ASSERT_TRUE(m.hasMatch());
    const QString code = m.captured(1);

    // Only a hash of the code is kept in the store.
    QFile store(zv::config().storeDir + "/store.db");
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    QByteArray all = store.readAll();
    // The SQLite write-ahead log is read too, since recent writes may sit there rather than in
    // store.db.
    QFile wal(zv::config().storeDir + "/store.db-wal");
    if (wal.open(QIODevice::ReadOnly)) all += wal.readAll();
    EXPECT_FALSE(all.contains(code.toLatin1()));

    Backend& b = *Backend::current();
    // The code works once; a second use gives invalid-action-code.
    awaitTask(b.confirmPasswordReset(code, "second-pass"));
    EXPECT_EQ(errorCodeOf(b.confirmPasswordReset(code, "third-pass")), "invalid-action-code");
    // The old password no longer works, and the new one does.
    EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("r@example.com", "first-pass")), "wrong-password");
    EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("r@example.com", "second-pass")), "");
}

TEST_F(AuthTest, DeletingTheAccountRemovesItsDataOnly)
{
    // A second account whose data must survive the deletion.
    const User other = createUser("other@example.com", "secret123");
    Firestore& db = Firestore::instance();
    awaitTask(db.doc("users/" + other.uid).set({{"name", "O"}}));
    signOut();
    const User u = createUser("me@example.com", "secret123");
    awaitTask(db.doc("users/" + u.uid).set({{"name", "Me"}}));
    awaitTask(db.doc("users/" + u.uid + "/sessions/s1").set({{"m", 1}}));
    // The deleted user's data spans its users document, a sessions subcollection, UserBookmarks
    // and a profile picture.
    awaitTask(db.doc("UserBookmarks/" + u.uid).set({{"bookmarkedCANotes", QVariantList{"x"}}}));
    awaitTask(Storage::instance().ref("profile_pictures/" + u.uid).putData("JPEG"));
    awaitTask(Storage::instance().ref("profile_pictures/" + other.uid).putData("JPEG"));

    int changes = 0;
    QObject ctx;
    QObject::connect(&auth(), &Auth::authStateChanged, &ctx, [&] { ++changes; });
    awaitTask(auth().deleteCurrentUser());
    // Deletion also signs the user out, with exactly one state change.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(auth().currentUser());
    EXPECT_FALSE(awaitTask(db.doc("users/" + u.uid).get()).exists());
    EXPECT_FALSE(awaitTask(db.doc("users/" + u.uid + "/sessions/s1").get()).exists());
    EXPECT_FALSE(awaitTask(db.doc("UserBookmarks/" + u.uid).get()).exists());
    // The user's picture is gone, while the other user's picture still reads back.
    EXPECT_EQ(errorCodeOf(Storage::instance().ref("profile_pictures/" + u.uid).getData(100)), "object-not-found");
    EXPECT_TRUE(awaitTask(db.doc("users/" + other.uid).get()).exists());
    EXPECT_EQ(errorCodeOf(Storage::instance().ref("profile_pictures/" + other.uid).getData(100)), "");
    // The account itself no longer exists.
    EXPECT_EQ(errorCodeOf(auth().signInWithEmailAndPassword("me@example.com", "secret123")), "user-not-found");
}
