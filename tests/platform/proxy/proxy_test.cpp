/*
 * Tests the storage proxy and the storage download URLs through the cloud fixture. SetUp creates
 * two users, leaves the second signed in, takes its ID token, and uploads a note plus one profile
 * picture per user. fetch sends a GET through loopbackUrl with an optional Authorization header
 * and returns status and body. The cases cover bad or missing credentials (401), another user's
 * picture (403), rejected paths (400), missing objects (404), download-URL tokens and the public
 * syllabus folder.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

#include "support/cloud_fixture.h"
#include "platform/base/loopback.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::CloudTest;
using zv::test::waitFor;

namespace {
struct Reply {
    int status = 0;
    QByteArray body;
};

Reply fetch(const QUrl& url, const QByteArray& auth = {})
{
    // One manager reused by every call; being static, it outlives each reply.
    static QNetworkAccessManager nam;
    QNetworkRequest req(zv::loopbackUrl(url));
    if (!auth.isEmpty()) req.setRawHeader("Authorization", auth);
    QNetworkReply* r = nam.get(req);
    // Polls for up to 20000 ms for the reply to finish before its status and body are read.
    waitFor([r] { return r->isFinished(); }, 20000);
    Reply out{r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), r->readAll()};
    r->deleteLater();
    return out;
}

QUrl proxyUrl(const QString& path)
{
    QUrl u(zv::config().proxyUrl);
    // Encoded once by the caller, as the program does.
    u.setQuery("path=" + QString::fromLatin1(QUrl::toPercentEncoding(path)), QUrl::StrictMode);
    return u;
}
} // namespace

class ProxyTest : public CloudTest {
protected:
    void SetUp() override
    {
        CloudTest::SetUp();
        // other is created and signed out first, so me is the signed-in user whose token is used.
        other = createUser("other@example.com", "secret123");
        signOut();
        me = createUser();
        token = awaitTask(Auth::instance().idToken());
        awaitTask(Storage::instance().ref("notes/Economy 50%?.pdf").putData(pdf));
        awaitTask(Storage::instance().ref("profile_pictures/" + me.uid).putData("mine"));
        awaitTask(Storage::instance().ref("profile_pictures/" + other.uid).putData("theirs"));
    }
    QByteArray bearer() const { return "Bearer " + token.toLatin1(); }
    User me, other;
    QString token;
    const QByteArray pdf = QByteArray("%PDF-1.4 sample");
};

TEST_F(ProxyTest, StatusTable)
{
    ASSERT_NE(zv::loopbackPort(), 0);
    QString forged = token;
    // Changing one character yields a token that must fail verification and get 401, like a
    // missing, empty, non-Bearer or malformed header.
    forged[10] = forged[10] == 'a' ? 'b' : 'a';
    struct Case {
        QString path;
        QByteArray auth;
        int status;
    };
    // Profile pictures are readable only by their owner, and the bare folder is refused too.
    // Escaping paths, absolute paths and backslash separators get 400. A plain missing name gets
    // 404.
    const Case cases[] = {
        {"notes/Economy 50%?.pdf", bearer(), 200},
        {"notes/Economy 50%?.pdf", {}, 401},
        {"notes/Economy 50%?.pdf", "Bearer ", 401},
        {"notes/Economy 50%?.pdf", "Basic abc", 401},
        {"notes/Economy 50%?.pdf", "Bearer " + forged.toLatin1(), 401},
        {"notes/Economy 50%?.pdf", "Bearer not.a.token", 401},
        {"profile_pictures/" + me.uid, bearer(), 200},
        {"profile_pictures/" + other.uid, bearer(), 403},
        {"profile_pictures", bearer(), 403},
        {"notes/missing.pdf", bearer(), 404},
        {"", bearer(), 400},
        {"../store.db", bearer(), 400},
        {"notes/../../store.db", bearer(), 400},
        {"/etc/passwd", bearer(), 400},
        {"notes\\..\\x", bearer(), 400},
        {"token.key", bearer(), 404},
    };
    for (const Case& c : cases) {
        const Reply r = fetch(proxyUrl(c.path), c.auth);
        EXPECT_EQ(r.status, c.status) << c.path.toStdString() << " / " << c.auth.toStdString();
        if (c.status == 200 && c.path.startsWith("notes")) EXPECT_EQ(r.body, pdf);
    }
    // No path parameter at all, and a path encoded twice (decoded only once).
    QUrl bare(zv::config().proxyUrl);
    // A request with no path parameter at all gets 400.
    EXPECT_EQ(fetch(bare, bearer()).status, 400);
    QUrl twice(zv::config().proxyUrl);
    // %252F decodes once to %2F, so the proxy sees a literal name containing "%2F.." rather than a
    // traversal, finds nothing, and returns 404.
    twice.setQuery("path=notes%252F..%252Fx", QUrl::StrictMode);
    EXPECT_EQ(fetch(twice, bearer()).status, 404);
}

TEST_F(ProxyTest, ExpiredTokenIsRefused)
{
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(3700);
    // The clock is moved 3700 s ahead. The old token must now get 401, while a token fetched after
    // the move is accepted.
    setClockForTesting([later] { return later; });
    EXPECT_EQ(fetch(proxyUrl("notes/Economy 50%?.pdf"), bearer()).status, 401);
    const QString fresh = awaitTask(Auth::instance().idToken());
    EXPECT_EQ(fetch(proxyUrl("notes/Economy 50%?.pdf"), "Bearer " + fresh.toLatin1()).status, 200);
}

TEST_F(ProxyTest, DownloadUrlsCheckTheirToken)
{
    const QString url = awaitTask(Storage::instance().ref("notes/Economy 50%?.pdf").getDownloadURL());
    const Reply ok = fetch(QUrl(url, QUrl::StrictMode));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, pdf);
    QString wrong = url;
    // A download URL with a wrong or missing token gets 403. A missing object gets 404, a name
    // that leaves the folder gets 400, and another bucket gets 404.
    wrong.replace(QRegularExpression("token=.*$"), "token=00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(fetch(QUrl(wrong, QUrl::StrictMode)).status, 403);
    QString noToken = url;
    noToken.replace(QRegularExpression("&token=.*$"), "");
    EXPECT_EQ(fetch(QUrl(noToken, QUrl::StrictMode)).status, 403);
    const QString base = "https://" + zv::config().storageHost + "/v0/b/" + zv::config().storageBucket + "/o/";
    EXPECT_EQ(fetch(QUrl(base + "notes%2Fnone.pdf?alt=media&token=x", QUrl::StrictMode)).status, 404);
    EXPECT_EQ(fetch(QUrl(base + "..%2Fstore.db?alt=media&token=x", QUrl::StrictMode)).status, 400);
    EXPECT_EQ(fetch(QUrl("https://" + zv::config().storageHost + "/v0/b/other-bucket/o/notes%2Fx?alt=media", QUrl::StrictMode)).status, 404);
}

TEST_F(ProxyTest, SyllabusFolderIsAPublicDownloadAndNothingElseIs)
{
    awaitTask(Storage::instance().ref("syllabus/CA_syllabus.pdf").putData(pdf));
    const QString base = zv::config().syllabusBaseUrl;
    EXPECT_EQ(fetch(QUrl(base + "CA_syllabus.pdf")).body, pdf);
    EXPECT_EQ(fetch(QUrl(base + "missing.pdf")).status, 404);
    // Only files directly in the syllabus folder are public. An encoded separator, whether it
    // leaves the folder or goes into a subfolder, gets 400.
    EXPECT_EQ(fetch(QUrl(base + "..%2Fnotes%2FEconomy%2050%25%3F.pdf")).status, 400);
    EXPECT_EQ(fetch(QUrl(base + "sub%2Fother.pdf")).status, 400);
}
