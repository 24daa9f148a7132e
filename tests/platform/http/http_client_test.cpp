/*
 * Runs the shared HttpClient against a local TestHttpServer and checks how each outcome is
 * classified. The outcomes are a normal answer, an HTTP error status, a refused connection, a body
 * cut short, a silent server, an unparsable URL, and a storage-host URL sent to the loopback
 * server. Each test starts its own server, registers canned answers by path, and then checks both
 * the HttpResponse fields and the requests the server recorded.
 */
#include <gtest/gtest.h>

#include <QCoroTask>

#include "support/fixture.h"
#include "platform/base/loopback.h"
#include "platform/http/http_client.h"
#include "platform/http/test_http_server.h"

using namespace zv;
using zv::test::CannedAnswer;
using zv::test::TestHttpServer;

namespace {
class HttpClientTest : public zv::test::ZTest {
protected:
    // Blocks on the coroutine with QCoro::waitFor so each test reads an HttpResponse directly.
    // Only the stall test lowers the 30000 ms limit.
    HttpResponse get(const QString& url, HttpHeaders headers = {}, int timeoutMs = 30000)
    {
        return QCoro::waitFor(HttpClient::instance().get(QUrl(url), headers, timeoutMs));
    }
    void TearDown() override
    {
        // Resets the loopback port that StorageHostGoesToTheLoopbackServer sets, before the base
        // teardown, so it does not carry into the next test.
        setLoopbackPort(0);
        ZTest::TearDown();
    }
};
} // namespace

TEST_F(HttpClientTest, ReturnsStatusBodyAndSendsHeaders)
{
    TestHttpServer server;
    CannedAnswer a;
    // The explicit length of 12 keeps the NUL and the five bytes after it. The body must come back
    // byte for byte, while the text check only looks at the prefix.
    a.body = QByteArray("h\xC3\xA9llo\0bytes", 12);
    server.answer("/doc", a);
    const HttpResponse r = get(server.url("/doc"), {{"Authorization", "Bearer abc"}, {"X-Extra", "1"}});
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, a.body);
    EXPECT_TRUE(r.text().startsWith(QStringLiteral("héllo")));
    ASSERT_EQ(server.requests().size(), 1);
    // Names are looked up in lower case because the server lowercases header names when it records
    // them.
    EXPECT_EQ(server.requests()[0].headers.value("authorization"), "Bearer abc");
    EXPECT_EQ(server.requests()[0].headers.value("x-extra"), "1");
}

TEST_F(HttpClientTest, HttpErrorStatusIsAnAnswerNotAFailure)
{
    TestHttpServer server;
    CannedAnswer a;
    a.status = 403;
    a.body = "denied";
    server.answer("/secret", a);
    const HttpResponse r = get(server.url("/secret"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.text(), "denied");
    // A 403 answer is not a transport failure: connectionFailed stays false, error stays empty,
    // and only ok() and the status report it.
    EXPECT_FALSE(r.connectionFailed);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionFailure)
{
    // Nothing listens on closedPort, so the connection is refused and no status line ever arrives,
    // leaving status at 0.
    const HttpResponse r = get(QStringLiteral("http://127.0.0.1:%1/x").arg(TestHttpServer::closedPort()));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.connectionFailed);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(HttpClientTest, BodyCutShortIsAConnectionFailure)
{
    TestHttpServer server;
    CannedAnswer a;
    a.body = QByteArray(50000, 'x');
    // Content-Length announces all 50000 bytes, but the socket is aborted after 1000. The short
    // body must count as a connection failure.
    a.cutAfter = 1000;
    server.answer("/cut", a);
    const HttpResponse r = get(server.url("/cut"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.connectionFailed);
}

TEST_F(HttpClientTest, SilentServerEndsAtTheTimeLimit)
{
    TestHttpServer server;
    CannedAnswer a;
    a.stall = true;
    server.answer("/slow", a);
    // A 300 ms limit against a server that never answers must set timedOut, not connectionFailed.
    const HttpResponse r = get(server.url("/slow"), {}, 300);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.connectionFailed);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(HttpClientTest, InvalidUrlFailsWithoutThrowing)
{
    const HttpResponse r = get(QStringLiteral("not a url"));
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(HttpClientTest, StorageHostGoesToTheLoopbackServer)
{
    TestHttpServer server;
    CannedAnswer a;
    a.body = "object bytes";
    server.answer("/v0/b/bucket/o/notes%2Fa.pdf", a);
    // With the port set, an https URL on the storage host is expected to reach this plain-HTTP
    // server, with the encoded %2F and the query kept verbatim.
    setLoopbackPort(server.port());
    const HttpResponse r =
        get(QStringLiteral("https://") + config().storageHost + QStringLiteral("/v0/b/bucket/o/notes%2Fa.pdf?alt=media"));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "object bytes");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/v0/b/bucket/o/notes%2Fa.pdf?alt=media");
}
