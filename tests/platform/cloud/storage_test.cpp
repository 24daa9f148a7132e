/*
 * Checks the object storage client: size-limited downloads, replacing an object, folder-style
 * listing, path validation, and the form of download URLs and their parsing back into references.
 * Each test works on references from the shared Storage instance. Every asynchronous call is
 * either awaited with awaitTask, or its failure code is read with errorCodeOf.
 */
#include <QFile>
#include <QTemporaryDir>

#include "support/cloud_fixture.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::CloudTest;
using zv::test::errorCodeOf;

class StorageTest : public CloudTest {
protected:
    Storage& st() { return Storage::instance(); }
};

TEST_F(StorageTest, GetDataHonoursTheSizeLimit)
{
    const QByteArray bytes(1000, 'p');
    awaitTask(st().ref("notes/a.pdf").putData(bytes));
    EXPECT_EQ(awaitTask(st().ref("notes/a.pdf").getData(1000)), bytes);
    // The limit is inclusive: exactly 1000 bytes pass, and a limit one byte lower fails.
    EXPECT_EQ(errorCodeOf(st().ref("notes/a.pdf").getData(999)), "download-size-exceeded");
    EXPECT_EQ(errorCodeOf(st().ref("notes/none.pdf").getData(1000)), "object-not-found");
}

TEST_F(StorageTest, PutFileReplacesAndListAllSplitsFolders)
{
    QTemporaryDir tmp;
    QFile f(tmp.filePath("x.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("first");
    f.close();
    const StorageReference pic = st().ref("feed/2026/x.pdf");
    awaitTask(pic.putFile(f.fileName()));
    const QString url1 = awaitTask(pic.getDownloadURL());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("second!");
    f.close();
    awaitTask(pic.putFile(f.fileName()));
    EXPECT_EQ(awaitTask(pic.getData(100)), "second!");
    // Replacing the contents keeps the download URL that was obtained before the replace.
    EXPECT_EQ(awaitTask(pic.getDownloadURL()), url1); // the URL stays valid
    // A local file that does not exist is reported as an invalid argument.
    EXPECT_EQ(errorCodeOf(pic.putFile(tmp.filePath("missing"))), "invalid-argument");

    awaitTask(st().ref("feed/a.png").putData("a"));
    awaitTask(st().ref("feed/b.png").putData("b"));
    awaitTask(st().ref("feed/2025/y.png").putData("y"));
    // feedback begins with the letters of feed but is a separate folder, so it must not appear
    // when feed is listed.
    awaitTask(st().ref("feedback/z.png").putData("z"));
    const ListResult r = awaitTask(st().ref("feed").listAll());
    QStringList items, prefixes;
    for (const auto& i : r.items) items.append(i.fullPath());
    for (const auto& p : r.prefixes) prefixes.append(p.fullPath());
    // items holds only direct children; deeper objects show up as their first sub-folder in
    // prefixes, in sorted order.
    EXPECT_EQ(items, (QStringList{"feed/a.png", "feed/b.png"}));
    EXPECT_EQ(prefixes, (QStringList{"feed/2025", "feed/2026"}));
    EXPECT_EQ(r.items[0].name(), "a.png");
    const ListResult root = awaitTask(st().ref().listAll());
    // At the top level, the folders created in this test are feed and feedback, hence two
    // prefixes.
    EXPECT_EQ(root.prefixes.size(), 2);

    awaitTask(st().ref("feed/a.png").remove());
    // Removing an object that is already gone fails with object-not-found.
    EXPECT_EQ(errorCodeOf(st().ref("feed/a.png").remove()), "object-not-found");
}

TEST_F(StorageTest, UnsafePathsAreRefused)
{
    // Parent steps, empty segments, backslashes and dot segments are each refused.
    for (const char* bad : {"../x", "a/../../x", "a//b", "a\\b", "./a", "a/."})
        EXPECT_EQ(errorCodeOf(st().ref(bad).putData("x")), "invalid-argument") << bad;
    // A path with an embedded NUL character is refused as well.
    EXPECT_EQ(errorCodeOf(st().ref(QString("a") + QChar(0) + "b").putData("x")), "invalid-argument");
}

TEST_F(StorageTest, DownloadUrlsHaveThePlatformFormAndRoundTrip)
{
    const QString name = "notes/50% of it? yes.pdf";
    awaitTask(st().ref(name).putData("%PDF"));
    const QString url = awaitTask(st().ref(name).getDownloadURL());
    // The full path is percent-encoded as one segment: a slash becomes %2F, a percent sign %25, a
    // space %20 and a question mark %3F.
    EXPECT_TRUE(url.startsWith("https://" + zv::config().storageHost + "/v0/b/" + zv::config().storageBucket
                               + "/o/notes%2F50%25%20of%20it%3F%20yes.pdf?alt=media&token="))
        << url.toStdString();
    const StorageReference back = st().refFromURL(url);
    EXPECT_EQ(back.fullPath(), name);
    EXPECT_EQ(awaitTask(back.getData(10)), "%PDF");
    EXPECT_EQ(st().refFromURL("gs://" + zv::config().storageBucket + "/feed/a.png").fullPath(), "feed/a.png");
    // A URL on a foreign host throws instead of returning a reference.
    EXPECT_THROW(st().refFromURL("https://example.com/x"), CloudError);
    EXPECT_EQ(st().ref("a/b/c.pdf").parent().fullPath(), "a/b");
    EXPECT_EQ(st().ref("a").child("b/c").fullPath(), "a/b/c");
}
