/*
 * Exercises openPdfSecurely end to end against the CloudTest fixture. Helpers upload a generated
 * PDF, ask storage for its download URL, and run the secure fetch to completion by waiting on each
 * coroutine task. The tests expect a signed-out user to get nothing, and a download URL and the
 * plain object path to reach the same object and write one file into the temporary directory. They
 * also check that percent signs, question marks and spaces in names survive encoding, that
 * failures log a reason and leave no file, and that local names cannot leave the private folder.
 * The Long form logs its steps, and the Short form is expected to log nothing.
 */
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "kinds/open_pdf.h"
#include "platform/cloud/seed.h"
#include "platform/cloud/storage.h"
#include "platform/dirs/directories.h"
#include "support/cloud_fixture.h"

using namespace zv;
using namespace zv::kinds;

class OpenPdf : public test::CloudTest {
protected:
    // Uploads a generated PDF with the PDF content type and returns its bytes, so a test can
    // compare the downloaded file against them.
    QByteArray put(const QString& path)
    {
        // Named arguments only: g++ 12 destroys some temporaries of coroutine calls twice.
        const QByteArray pdf = cloud::generatePdf(path, QStringLiteral("sample"));
        const auto ref = cloud::Storage::instance().ref(path);
        const QString type = QStringLiteral("application/pdf");
        auto task = ref.putData(pdf, type);
        QCoro::waitFor(std::move(task));
        return pdf;
    }
    // Returns the download URL that storage issues for the path; tests pass it to fetch as a
    // location instead of the plain path.
    QString urlOf(const QString& path)
    {
        const auto ref = cloud::Storage::instance().ref(path);
        auto task = ref.getDownloadURL();
        return QCoro::waitFor(std::move(task));
    }
    // Runs openPdfSecurely to completion. An empty optional means failure, and otherwise the value
    // is the local file path. The default Long form writes the log lines the tests search for.
    std::optional<QString> fetch(const QString& location, const QString& name, PdfFetchForm form = PdfFetchForm::Long)
    {
        const PdfFetchOptions options{form};
        auto task = openPdfSecurely(location, name, options);
        return QCoro::waitFor(std::move(task));
    }
};

TEST_F(OpenPdf, SignedOutYieldsNothing)
{
    // No createUser call here, so no user is signed in.
    EXPECT_FALSE(fetch("CA_Notes/a.pdf", "a"));
    EXPECT_TRUE(log().contains("openPdfSecurely: User is not logged in. Cannot access PDF."));
}

TEST_F(OpenPdf, DownloadUrlAndPlainPathReachTheSameObjectAndWriteOneFile)
{
    createUser();
    const QByteArray pdf = put("CA_solved_pastpapers/2024/3.pdf");
    const QString url = urlOf("CA_solved_pastpapers/2024/3.pdf");
    // The URL carries the whole path as one encoded component, with each slash as %2F.
    ASSERT_TRUE(url.contains("CA_solved_pastpapers%2F2024%2F3.pdf"));
    const auto a = fetch(url, "CA_2024_-_Question_3");
    ASSERT_TRUE(a);
    // The local file is the given name plus ".pdf", placed directly in the temporary directory.
    EXPECT_EQ(*a, temporaryDirectory() + "/CA_2024_-_Question_3.pdf");
    QFile f(*a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pdf);
    EXPECT_TRUE(log().contains("openPdfSecurely: Extracted Firebase Storage Path for PDF: CA_solved_pastpapers/2024/3.pdf"));
    // The encoded object path is passed as a query parameter, and the log records that request.
    EXPECT_TRUE(log().contains("?path=CA_solved_pastpapers%2F2024%2F3.pdf"));
    // No log line may contain the URL's token parameter; the failing line is printed.
    for (const auto& line : log().lines()) EXPECT_FALSE(line.contains("token=")) << line.toStdString();
    // The short form writes nothing to the log.
    log().clear();
    // The plain path reaches the same object and reuses the same file name, so the directory
    // listing below still holds only one file.
    EXPECT_TRUE(fetch("CA_solved_pastpapers/2024/3.pdf", "CA_2024_-_Question_3", PdfFetchForm::Short));
    EXPECT_TRUE(log().lines().isEmpty());
    // Nothing is left beside the file (the write is atomic).
    EXPECT_EQ(QDir(temporaryDirectory()).entryList(QDir::Files), QStringList{"CA_2024_-_Question_3.pdf"});
}

TEST_F(OpenPdf, NamesWithPercentQuestionMarkAndSpacesSurvive)
{
    createUser();
    put("CA_Notes/100% sure? yes.pdf");
    const QString url = urlOf("CA_Notes/100% sure? yes.pdf");
    EXPECT_TRUE(fetch(url, "odd"));
    EXPECT_TRUE(log().contains("openPdfSecurely: Extracted Firebase Storage Path for PDF: CA_Notes/100% sure? yes.pdf"));
    // Worked encoding: "/" becomes %2F, "%" becomes %25, each space becomes %20 and "?" becomes
    // %3F.
    EXPECT_TRUE(log().contains("?path=CA_Notes%2F100%25%20sure%3F%20yes.pdf"));
    EXPECT_TRUE(fetch("CA_Notes/100% sure? yes.pdf", "odd2"));
}

TEST_F(OpenPdf, FailuresYieldNothingAndWriteNoFile)
{
    createUser();
    const QString host = config().storageHost;
    // A storage-host URL with no object segment yields no path, so the fetch stops before any
    // request is attempted.
    EXPECT_FALSE(fetch("https://" + host + "/v0/b/bucket/o", "x"));
    EXPECT_TRUE(log().contains("openPdfSecurely: Could not extract Firebase Storage path from URL: "));
    EXPECT_FALSE(log().contains("Attempting to fetch"));
    // An empty location gets past extraction but is then rejected as an empty path.
    EXPECT_FALSE(fetch("", "x"));
    EXPECT_TRUE(log().contains("openPdfSecurely: Firebase Storage path for PDF is empty after extraction."));
    // An object that was never uploaded makes the request fail with status 404, and no file is
    // written.
    EXPECT_FALSE(fetch("CA_Notes/missing.pdf", "missing"));
    EXPECT_TRUE(log().contains("openPdfSecurely: HTTP Error fetching PDF from Cloud Function: Status 404"));
    EXPECT_FALSE(QFileInfo::exists(temporaryDirectory() + "/missing.pdf"));
    // The Short form fails the same way.
    EXPECT_FALSE(fetch("CA_Notes/missing.pdf", "missing", PdfFetchForm::Short));
}

TEST_F(OpenPdf, LocalNamesNeverLeaveThePrivateFolder)
{
    createUser();
    put("CA_Notes/a.pdf");
    // The "../" segments in the name do not move the file out of the temporary directory.
    const auto p = fetch("CA_Notes/a.pdf", "../../escape");
    ASSERT_TRUE(p);
    EXPECT_EQ(QFileInfo(*p).absolutePath(), QFileInfo(temporaryDirectory()).absoluteFilePath());
}
