/*
 * Exercises topic messaging between several program installations, and the loading of seed content
 * into the document store and object storage. Each asynchronous call is awaited with awaitTask.
 * Pushed messages are polled with waitFor until the expected count has arrived. The messaging test
 * builds two extra Backend instances, each with its own install folder beside the shared store, so
 * three independent subscribers can listen on topics. The seed tests write a manifest and
 * collection files into a temporary folder, run seedContent, and read the results back through
 * Firestore and Storage to check value types and generated files.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTemporaryDir>

#include "support/cloud_fixture.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/seed.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::CloudTest;
using zv::test::errorCodeOf;
using zv::test::waitFor;

class MessagingTest : public CloudTest {};

TEST_F(MessagingTest, TopicMessagesReachEverySubscribedProgram)
{
    // The token is fetched twice, and the second call must return the same value, so a token is
    // kept once it has been created.
    Messaging& m = Messaging::instance();
    const QString token = awaitTask(m.getToken());
    EXPECT_GE(token.size(), 32);
    EXPECT_EQ(awaitTask(m.getToken()), token);

    QTemporaryDir otherInstall, thirdInstall;
    // Each extra Backend shares the store folder but has its own install folder, and that is what
    // gives it a token distinct from m's.
    Backend other(zv::config().storeDir, otherInstall.path());
    Backend third(zv::config().storeDir, thirdInstall.path());
    EXPECT_NE(awaitTask(other.messagingToken()), token);

    QList<RemoteMessage> here, there, unsubscribed;
    QObject ctx;
    QObject::connect(&m, &Messaging::messageReceived, &ctx, [&](const RemoteMessage& r) { here.append(r); });
    QObject::connect(&other, &Backend::messageReceived, [&](const RemoteMessage& r) { there.append(r); });
    QObject::connect(&third, &Backend::messageReceived, [&](const RemoteMessage& r) { unsubscribed.append(r); });
    awaitTask(m.subscribeToTopic("daily_updates"));
    awaitTask(other.subscribe("daily_updates"));
    // third listens only on a different topic, so posts to daily_updates must never reach it.
    awaitTask(third.subscribe("weekly"));

    awaitTask(m.postToTopic("daily_updates", "New notes", "Economy notes are up", {{"screen", "notes"}}));
    // Delivery is asynchronous; both subscribers of the topic must receive the message within
    // three seconds.
    ASSERT_TRUE(waitFor([&] { return here.size() == 1 && there.size() == 1; }, 3000));
    EXPECT_EQ(here[0].title, "New notes");
    EXPECT_EQ(there[0].body, "Economy notes are up");
    EXPECT_TRUE(there[0].hasNotification);
    EXPECT_EQ(there[0].data.value("screen").toString(), "notes");

    awaitTask(other.unsubscribe("daily_updates"));
    // The sender is no longer subscribed, yet its post must still reach m, the remaining
    // subscriber.
    awaitTask(other.postMessage("daily_updates", "Second", "b", {}));
    ASSERT_TRUE(waitFor([&] { return here.size() == 2; }, 3000));
    // Extra event-loop time lets any late delivery to other arrive before its count is checked.
    zv::test::pump(400);
    EXPECT_EQ(there.size(), 1);
    EXPECT_TRUE(unsubscribed.isEmpty());
    // A topic name containing a space and an exclamation mark is refused with invalid-argument.
    EXPECT_EQ(errorCodeOf(m.subscribeToTopic("bad topic!")), "invalid-argument");
}

class SeedTest : public CloudTest {};

namespace {
// Creates the parent folders first, so that nested paths such as storage/manifest.json can be
// written into an empty temporary folder.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST_F(SeedTest, LoadsDocumentsAndGeneratedObjects)
{
    QTemporaryDir content;
    // Five manifest entries: a two-page PDF, a 300 by 400 image and a JSON object to generate,
    // plus two entries whose path or source contains parent-directory steps.
    writeFile(content.filePath("storage/manifest.json"), R"({"objects": [
        {"path": "notes/Economy.pdf", "kind": "pdf", "title": "Economy of Pakistan", "text": "Sample text.", "pages": 2},
        {"path": "covers/economy.png", "kind": "image", "title": "Economy", "width": 300, "height": 400, "color": "#2E7D32"},
        {"path": "daily_mcq.json", "kind": "json", "data": {"question": "Q?"}},
        {"path": "bad/../x", "kind": "pdf"},
        {"path": "x", "kind": "file", "source": "../../etc/passwd"}
    ]})");
    // One document b1 with a subcollection holding c1, two documents in all; the $-prefixed
    // wrapper objects and the $downloadURL: string prefix ask for typed values.
    writeFile(content.filePath("collections/Library.json"), R"({"documents": {
        "b1": {"title": "Book", "pages": 120, "rating": 4.5, "whole": {"$double": 3}, "none": null,
               "added": {"$timestamp": "2026-01-05T10:00:00Z"}, "url": "$downloadURL:notes/Economy.pdf",
               "$collections": {"chapters": {"c1": {"n": 1}}}}
    }})");
    writeFile(content.filePath("collections/broken.json"), "{ not json");

    const SeedReport r = awaitTask(seedContent(*Backend::current(), content.path()));
    // Three of the five manifest entries are stored; the two with parent-directory steps are not.
    EXPECT_EQ(r.objects, 3);
    EXPECT_EQ(r.documents, 2);
    // Three problems are expected: the two rejected manifest entries and the collection file that
    // is not valid JSON.
    EXPECT_EQ(r.problems.size(), 3) << r.problems.join("\n").toStdString();

    const DocumentSnapshot b = awaitTask(Firestore::instance().doc("Library/b1").get());
    // A plain JSON integer is stored as a 64-bit integer, while the $double wrapper keeps 3 as a
    // double.
    EXPECT_EQ(b.get("pages").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(b.get("rating").metaType().id(), QMetaType::Double);
    EXPECT_EQ(b.get("whole").metaType().id(), QMetaType::Double);
    EXPECT_TRUE(isNull(b.get("none")));
    EXPECT_EQ(b.get("added").toDateTime(), QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC));
    // The seeded URL string resolves back to the object path it named.
    EXPECT_EQ(Storage::instance().refFromURL(b.get("url").toString()).fullPath(), "notes/Economy.pdf");
    EXPECT_TRUE(awaitTask(Firestore::instance().doc("Library/b1/chapters/c1").get()).exists());

    // 10 << 20 sets a download limit of 10 × 1,048,576 = 10,485,760 bytes.
    const QByteArray pdf = awaitTask(Storage::instance().ref("notes/Economy.pdf").getData(10 << 20));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The generated PDF opens and shows its own title.
    QBuffer buf;
    buf.setData(pdf);
    buf.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buf);
    ASSERT_EQ(doc.status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.getAllText(0).text().simplified().contains("Economy of Pakistan"));
    QImage img;
    ASSERT_TRUE(img.loadFromData(awaitTask(Storage::instance().ref("covers/economy.png").getData(10 << 20))));
    EXPECT_EQ(img.size(), QSize(300, 400));
    // Once seeding has run, the backend no longer reports that a seed is needed.
    EXPECT_FALSE(awaitTask(Backend::current()->needsSeed()));
}

TEST_F(SeedTest, BundledContentSeedsCleanly)
{
    // A fresh fixture starts unseeded.
    EXPECT_TRUE(awaitTask(Backend::current()->needsSeed()));
    const SeedReport r = awaitTask(seedContent(*Backend::current(), defaultContentRoot()));
    EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join("\n").toStdString();
    EXPECT_GT(r.documents + r.objects, 0);
}
