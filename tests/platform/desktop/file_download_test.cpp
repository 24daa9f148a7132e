/*
 * Tests downloading a URL into a fixed target file through a local test HTTP server. The fixture
 * points target at a downloads folder under the per-test data root, and runs downloadFile
 * synchronously with QCoro::waitFor. A parameterised suite covers three failures: a 404, a refused
 * connection and a body that is cut off. Each failure runs both with and without an earlier copy
 * of the target. The suite checks that an earlier file stays intact and that no extra file is left
 * in the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCoroTask>

#include "platform/desktop/file_download.h"
#include "platform/desktop/storage_permission.h"
#include "platform/http/test_http_server.h"
#include "support/fixture.h"

using namespace zv;
using zv::test::CannedAnswer;
using zv::test::TestHttpServer;

namespace {
class FileDownloadTest : public zv::test::ZTest {
protected:
    void SetUp() override
    {
        ZTest::SetUp();
        folder = QDir(dataRoot()).filePath(QStringLiteral("downloads"));
        QDir().mkpath(folder);
        target = QDir(folder).filePath(QStringLiteral("ca_syllabus.pdf"));
    }
    void writeTarget(const QByteArray& bytes)
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readTarget()
    {
        QFile f(target);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed too, so a leftover dot-named partial file would be caught.
    QStringList filesInFolder() { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
    // progress receives the bytes received and the total; an empty function means no progress is
    // reported.
    DownloadResult download(const QString& url, std::function<void(qint64, qint64)> progress = {})
    {
        return QCoro::waitFor(downloadFile(QUrl(url), target, std::move(progress)));
    }

    QString folder, target;
};
} // namespace

TEST_F(FileDownloadTest, SavesTheBodyReplacingTheFileAndReportsProgress)
{
    TestHttpServer server;
    CannedAnswer a;
    // 300000 bytes, enough that progress may be reported in several steps.
    a.body = QByteArray(300000, 'p');
    server.answer("/syllabus.pdf", a);
    writeTarget("old contents");

    qint64 lastReceived = -1, lastTotal = -1;
    const DownloadResult r = download(server.url("/syllabus.pdf"), [&](qint64 received, qint64 total) {
        lastReceived = received;
        lastTotal = total;
    });
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.bytes, a.body.size());
    EXPECT_EQ(QFileInfo(r.path), QFileInfo(target));
    EXPECT_EQ(readTarget(), a.body);
    // The last progress call reports the full body size as both the received count and the total.
    EXPECT_EQ(lastReceived, a.body.size());
    EXPECT_EQ(lastTotal, a.body.size());
    // Only the target remains, which shows the old file was replaced rather than kept beside the
    // new one.
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("ca_syllabus.pdf")});
}

TEST_F(FileDownloadTest, CreatesAMissingFolder)
{
    TestHttpServer server;
    CannedAnswer a;
    a.body = "x";
    server.answer("/f", a);
    // Two missing folder levels must be created before the file can be written.
    target = QDir(folder).filePath(QStringLiteral("new/sub/file.bin"));
    const DownloadResult r = download(server.url("/f"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(readTarget(), "x");
}

// Every failure keeps the earlier file as it was and leaves nothing beside it.
struct FailureCase {
    const char* name;
    CannedAnswer answer;
    // When true, the download goes to a closed port instead of the server.
    bool refused;
    // The HTTP status expected in the result, which is 0 when no response arrives.
    int status;
    // Expected when the connection fails or breaks off, but not on an HTTP error status.
    bool connectionFailed;
};

class FileDownloadFailureTest : public FileDownloadTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FileDownloadFailureTest, LeavesNoHalfFile)
{
    const FailureCase& c = GetParam();
    TestHttpServer server;
    server.answer("/file.pdf", c.answer);
    const QString url = c.refused ? QStringLiteral("http://127.0.0.1:%1/file.pdf").arg(TestHttpServer::closedPort())
                                  : server.url("/file.pdf");
    for (bool withEarlierFile : {true, false}) {
        SCOPED_TRACE(withEarlierFile ? "earlier file" : "no earlier file");
        // Each pass starts from a known state, because the previous pass may have left the earlier
        // file behind.
        QFile::remove(target);
        if (withEarlierFile) writeTarget("earlier copy");
        const DownloadResult r = download(url);
        EXPECT_FALSE(r.ok) << r.bytes << " bytes, status " << r.status;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.connectionFailed, c.connectionFailed);
        if (withEarlierFile) {
            EXPECT_EQ(readTarget(), "earlier copy");
            EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("ca_syllabus.pdf")});
        } else {
            EXPECT_FALSE(QFile::exists(target));
            EXPECT_TRUE(filesInFolder().isEmpty()) << filesInFolder().join(',').toStdString();
        }
    }
}

static CannedAnswer notFound()
{
    CannedAnswer a;
    a.status = 404;
    a.body = "no such object";
    return a;
}
static CannedAnswer interrupted()
{
    CannedAnswer a;
    a.body = QByteArray(400000, 'z');
    // The server stops after 150000 of the 400000 bytes, so the response begins with status 200
    // but its body breaks off.
    a.cutAfter = 150000;
    return a;
}

// Each case is named after its name field in the generated test names.
INSTANTIATE_TEST_SUITE_P(, FileDownloadFailureTest,
                         ::testing::Values(FailureCase{"NotFound", notFound(), false, 404, false},
                                           FailureCase{"Refused", CannedAnswer{}, true, 0, true},
                                           FailureCase{"Interrupted", interrupted(), false, 200, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDownloadTest, StoragePermissionIsGrantedOnTheDesktop)
{
    // On the desktop, the permission request resolves to true.
    EXPECT_TRUE(QCoro::waitFor(requestStoragePermission()));
}
