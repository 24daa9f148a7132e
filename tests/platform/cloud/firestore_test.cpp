/*
 * Tests the Firestore layer over the local store. It covers typed values, write ordering and field
 * transforms, and the rules for set, merge, update and remove. It also covers generated ids and
 * path checks, size and type limits, ordered queries with limits, and document and query
 * listeners. Further tests cover two backends sharing one store directory, and how a damaged,
 * foreign, unopened or locked store file is handled. Most tests use the CloudTest fixture and the
 * db() singleton; the StoreFile tests build a Backend directly in a temporary directory or run
 * with none open. Listener events arrive later through the event loop, so tests poll with waitFor
 * or pump before counting. A Waiting event is expected before the first Data or Error event.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "support/cloud_fixture.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/internal/db.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::test::awaitTask;
using zv::test::CloudTest;
using zv::test::errorCodeOf;
using zv::test::waitFor;

namespace {
// Shorthand for the singleton Firestore the fixture sets up.
Firestore& db() { return Firestore::instance(); }
// Reads a document synchronously; a missing document gives a snapshot whose exists() is false.
DocumentSnapshot getDoc(const QString& path) { return awaitTask(db().doc(path).get()); }
// Document ids of a query result, in the order the snapshot lists them.
QStringList ids(const QuerySnapshot& s)
{
    QStringList out;
    for (const auto& d : s.docs()) out.append(d.id());
    return out;
}
} // namespace

class FirestoreTest : public CloudTest {};

TEST_F(FirestoreTest, ValuesKeepMissingNullAndTypeApart)
{
    const QDateTime when = QDateTime(QDate(2027, 2, 4), QTime(9, 30), Qt::UTC);
    // One field per supported type, plus nullValue() for an explicit null and a digit string that
    // must stay a string.
    QVariantMap data{{"text", QString("x")}, {"count", 3}, {"ratio", 1.5}, {"flag", true}, {"nothing", nullValue()},
                     {"when", when}, {"list", QVariantList{1, QString("two")}}, {"map", QVariantMap{{"k", QString("v")}}},
                     {"wrongType", QString("12")}};
    awaitTask(db().doc("things/a").set(data));
    const DocumentSnapshot s = getDoc("things/a");
    ASSERT_TRUE(s.exists());
    EXPECT_EQ(s.id(), "a");
    EXPECT_EQ(s.get("text").metaType().id(), QMetaType::QString);
    // Integers come back as LongLong whatever type they were written with.
    EXPECT_EQ(s.get("count").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(s.get("count").toLongLong(), 3);
    EXPECT_EQ(s.get("ratio").metaType().id(), QMetaType::Double);
    EXPECT_EQ(s.get("flag").metaType().id(), QMetaType::Bool);
    // An explicit null is present and reads as null. An absent field reads as an invalid QVariant,
    // which isNull does not count as null.
    EXPECT_TRUE(s.has("nothing"));
    EXPECT_TRUE(isNull(s.get("nothing")));
    EXPECT_FALSE(s.has("absent"));
    EXPECT_FALSE(s.get("absent").isValid());
    EXPECT_FALSE(isNull(s.get("absent")));
    EXPECT_EQ(s.get("when").toDateTime(), when);
    // Times keep the UTC time spec.
    EXPECT_EQ(s.get("when").toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(s.get("list").toList().size(), 2);
    // A dotted name reaches into a nested map.
    EXPECT_EQ(s.get("map.k").toString(), "v");
    EXPECT_EQ(s.get("wrongType").metaType().id(), QMetaType::QString); // never coerced

    const DocumentSnapshot missing = getDoc("things/none");
    EXPECT_FALSE(missing.exists());
    // A missing document has empty data.
    EXPECT_TRUE(missing.data().isEmpty());
}

TEST_F(FirestoreTest, WritesApplyInIssueOrder)
{
    const DocumentReference ref = db().doc("counters/c");
    awaitTask(ref.set({{"n", 0}, {"tags", QVariantList{"a"}}, {"keep", "k"}}));
    // Issue many writes without waiting in between; each applies in turn.
    std::vector<QCoro::Task<void>> tasks;
    // All 40 increments are issued before any is awaited; a total of 40 shows none was lost.
    for (int i = 0; i < 40; ++i) tasks.push_back(ref.update({{"n", FieldValue::increment(qint64(1))}}));
    // A merging set with arrayUnion adds b and c; a is already present.
    tasks.push_back(ref.set({{"tags", FieldValue::arrayUnion({"b", "c", "a"})}}, true));
    // Then c is removed, and serverTimestamp writes a time value.
    tasks.push_back(ref.set({{"tags", FieldValue::arrayRemove({"c"})}, {"at", FieldValue::serverTimestamp()}}, true));
    // deleteField drops keep; increment on the missing ratio starts from zero, giving 0.5.
    tasks.push_back(ref.update({{"keep", FieldValue::deleteField()}, {"ratio", FieldValue::increment(0.5)}}));
    // Two merges on the same field: the last one issued wins, leaving 2.
    tasks.push_back(ref.set({{"last", 1}}, true));
    tasks.push_back(ref.set({{"last", 2}}, true));
    for (auto& t : tasks) awaitTask(std::move(t));
    const DocumentSnapshot s = getDoc("counters/c");
    EXPECT_EQ(s.get("n").toLongLong(), 40);
    // Worked: [a] union [b, c, a] gives [a, b, c], and removing c leaves [a, b].
    EXPECT_EQ(s.get("tags").toStringList(), (QStringList{"a", "b"}));
    EXPECT_FALSE(s.has("keep"));
    EXPECT_DOUBLE_EQ(s.get("ratio").toDouble(), 0.5);
    EXPECT_EQ(s.get("at").metaType().id(), QMetaType::QDateTime);
    EXPECT_EQ(s.get("last").toLongLong(), 2);
}

TEST_F(FirestoreTest, SetMergeUpdateAndRemove)
{
    const DocumentReference ref = db().doc("users/u1");
    awaitTask(ref.set({{"name", "A"}, {"stats", QVariantMap{{"a", 1}, {"b", 2}}}}));
    awaitTask(ref.set({{"stats", QVariantMap{{"b", 3}}}}, true)); // merge keeps stats.a
    // Stored integers come back as qint64, so the expected map uses that type.
    EXPECT_EQ(getDoc("users/u1").get("stats").toMap(), (QVariantMap{{"a", qint64(1)}, {"b", qint64(3)}}));
    // A dotted key in update sets one nested field and leaves the others.
    awaitTask(ref.update({{"stats.c", 4}}));
    EXPECT_EQ(getDoc("users/u1").get("stats.c").toLongLong(), 4);
    awaitTask(ref.update({{"stats", QVariantMap{{"z", 1}}}})); // update replaces the field
    EXPECT_EQ(getDoc("users/u1").get("stats").toMap().keys(), QStringList{"z"});
    awaitTask(ref.set({{"only", true}})); // set without merge replaces everything
    EXPECT_EQ(getDoc("users/u1").data().keys(), QStringList{"only"});
    // Increment and union on missing fields start from nothing.
    awaitTask(ref.set({{"n", FieldValue::increment(qint64(5))}, {"l", FieldValue::arrayUnion({1})}}, true));
    EXPECT_EQ(getDoc("users/u1").get("n").toLongLong(), 5);
    EXPECT_EQ(getDoc("users/u1").get("l").toList().size(), 1);

    // update on a missing document fails with not-found and does not create it.
    EXPECT_EQ(errorCodeOf(db().doc("users/missing").update({{"a", 1}})), "not-found");
    EXPECT_FALSE(getDoc("users/missing").exists());
    awaitTask(ref.remove());
    EXPECT_FALSE(getDoc("users/u1").exists());
    EXPECT_EQ(errorCodeOf(ref.remove()), ""); // deleting a missing document is fine
}

TEST_F(FirestoreTest, AddSubcollectionsAndNames)
{
    // add generates a 20-character id under the collection path.
    const DocumentReference a = awaitTask(db().collection("users/u1/sessions").add({{"m", 1}}));
    EXPECT_EQ(a.id().size(), 20);
    EXPECT_EQ(a.path(), "users/u1/sessions/" + a.id());
    // Adding through doc().collection() reaches the same collection and gives a fresh id.
    const DocumentReference b = awaitTask(db().doc("users/u1").collection("sessions").add({{"m", 2}}));
    EXPECT_NE(a.id(), b.id());
    EXPECT_FALSE(getDoc("users/u1").exists()); // a subcollection does not create its parent
    // The sessions collection lists both documents, while users stays empty.
    EXPECT_EQ(awaitTask(db().collection("users/u1/sessions").get()).size(), 2);
    EXPECT_EQ(awaitTask(db().collection("users").get()).size(), 0);

    // Ids with "%" and "?" are kept as they are.
    awaitTask(db().doc("notes/50% off?").set({{"x", 1}}));
    EXPECT_TRUE(getDoc("notes/50% off?").exists());
    EXPECT_EQ(ids(awaitTask(db().collection("notes").get())), QStringList{"50% off?"});

    // Refused paths: a bare collection, too many segments, dot segments, an empty segment, a
    // leading slash and the empty path.
    for (const char* bad : {"notes", "notes/a/b", "notes/..", "notes/.", "notes//x", "/notes/a", ""})
        EXPECT_EQ(errorCodeOf(db().doc(bad).set({{"x", 1}})), "invalid-argument") << bad;
    // A document path used as a collection is refused.
    EXPECT_EQ(errorCodeOf(db().collection("a/b").get()), "invalid-argument");
}

TEST_F(FirestoreTest, BadValuesAreRefusedAndStoredDataStays)
{
    const DocumentReference ref = db().doc("things/big");
    awaitTask(ref.set({{"v", 1}}));
    // A 2 MiB string is refused, as are nested lists, QUrl values and an empty field name. None of
    // these failed sets changes the stored {v: 1}.
    EXPECT_EQ(errorCodeOf(ref.set({{"blob", QString(2 * 1024 * 1024, 'x')}})), "invalid-argument");
    EXPECT_EQ(errorCodeOf(ref.set({{"nested", QVariantList{QVariantList{1}}}})), "invalid-argument");
    EXPECT_EQ(errorCodeOf(ref.set({{"url", QUrl("https://x")}})), "invalid-argument");
    EXPECT_EQ(errorCodeOf(ref.set({{"", 1}})), "invalid-argument");
    EXPECT_EQ(getDoc("things/big").data(), (QVariantMap{{"v", qint64(1)}}));
    // Binary bytes and control characters round-trip.
    const QByteArray bin("\x00\x01\xff\x7f", 4);
    // Bytes come back as a QByteArray, and control and quote characters survive unchanged.
    awaitTask(ref.set({{"bin", bin}, {"ctl", QString::fromUtf8("a\x01\nb\"\\")}}));
    EXPECT_EQ(getDoc("things/big").get("bin").toByteArray(), bin);
    EXPECT_EQ(getDoc("things/big").get("ctl").toString(), QString::fromUtf8("a\x01\nb\"\\"));
}

TEST_F(FirestoreTest, OrderedAndUnorderedQueries)
{
    auto col = db().collection("items");
    awaitTask(col.doc("c").set({{"rank", 2}}));
    awaitTask(col.doc("a").set({{"rank", 3}}));
    awaitTask(col.doc("b").set({{"rank", 1}}));
    awaitTask(col.doc("d").set({{"other", 1}}));
    awaitTask(col.doc("e").set({{"rank", 1.5}}));
    // An unordered get lists documents by id.
    EXPECT_EQ(ids(awaitTask(col.get())), (QStringList{"a", "b", "c", "d", "e"}));
    // orderBy leaves out d, which has no rank, and compares ints and doubles by value: 1, 1.5, 2,
    // 3.
    EXPECT_EQ(ids(awaitTask(col.orderBy("rank").get())), (QStringList{"b", "e", "c", "a"}));
    EXPECT_EQ(ids(awaitTask(col.orderBy("rank", true).get())), (QStringList{"a", "c", "e", "b"}));
    // limit applies after ordering.
    EXPECT_EQ(ids(awaitTask(col.orderBy("rank", true).limit(2).get())), (QStringList{"a", "c"}));
    // Without an order, limit takes the first document by id.
    EXPECT_EQ(ids(awaitTask(col.limit(1).get())), QStringList{"a"});
}

TEST_F(FirestoreTest, DocumentListenerWaitsThenDeliversChanges)
{
    const DocumentReference ref = db().doc("live/one");
    QList<DocumentEvent> events;
    // The registration controls the listener; no event is delivered inside listen() itself.
    ListenerRegistration reg = ref.listen([&](const DocumentEvent& e) { events.append(e); });
    EXPECT_TRUE(events.isEmpty()); // never inside listen()
    EXPECT_TRUE(reg.active());
    // The first event is Waiting, then Data for the still-missing document.
    ASSERT_TRUE(waitFor([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[0].state, SnapshotState::Waiting);
    EXPECT_EQ(events[1].state, SnapshotState::Data);
    EXPECT_FALSE(events[1].value.exists());
    awaitTask(ref.set({{"v", 1}}));
    ASSERT_TRUE(waitFor([&] { return events.size() >= 3; }));
    EXPECT_EQ(events[2].value.get("v").toLongLong(), 1);
    awaitTask(db().doc("live/other").set({{"v", 1}})); // other documents do not notify
    awaitTask(ref.set({{"v", 1}})); // an unchanged document does not notify
    // pump lets any pending notifications arrive before the count is checked.
    zv::test::pump(300);
    EXPECT_EQ(events.size(), 3);
    reg.cancel();
    EXPECT_FALSE(reg.active());
    // After cancel, further writes deliver nothing.
    awaitTask(ref.set({{"v", 2}}));
    zv::test::pump(300);
    EXPECT_EQ(events.size(), 3);
}

TEST_F(FirestoreTest, SeveralQueryListenersAndCancel)
{
    auto col = db().collection("feed");
    QList<QStringList> first, second;
    // Two identical listeners each receive their own events, sorted by "at" in descending order.
    auto r1 = col.orderBy("at", true).listen([&](const QueryEvent& e) {
        if (e.state == SnapshotState::Data) first.append(ids(e.value));
    });
    auto r2 = col.orderBy("at", true).listen([&](const QueryEvent& e) {
        if (e.state == SnapshotState::Data) second.append(ids(e.value));
    });
    ASSERT_TRUE(waitFor([&] { return first.size() == 1 && second.size() == 1; }));
    // The first Data snapshot of the empty collection has no ids.
    EXPECT_TRUE(first[0].isEmpty());
    awaitTask(col.doc("x").set({{"at", 1}}));
    awaitTask(col.doc("y").set({{"at", 2}}));
    // y has at=2, so it comes before x.
    ASSERT_TRUE(waitFor([&] { return !first.isEmpty() && first.last() == QStringList({"y", "x"}); }));
    ASSERT_TRUE(waitFor([&] { return !second.isEmpty() && second.last() == QStringList({"y", "x"}); }));
    r1.cancel();
    const auto before = first.size();
    awaitTask(col.doc("x").remove());
    // The removal reaches the second listener only.
    ASSERT_TRUE(waitFor([&] { return second.last() == QStringList({"y"}); }));
    zv::test::pump(200);
    EXPECT_EQ(first.size(), before);
    // Moving the registration keeps the listener; destroying it cancels.
    {
        ListenerRegistration moved = std::move(r2);
        EXPECT_TRUE(moved.active());
        // The moved-from registration is inactive; leaving the block destroys moved and cancels
        // the listener.
        EXPECT_FALSE(r2.active());
    }
    const auto seen = second.size();
    awaitTask(col.doc("z").set({{"at", 3}}));
    zv::test::pump(300);
    // After the registration is destroyed, writing z produces no event.
    EXPECT_EQ(second.size(), seen);
}

TEST_F(FirestoreTest, ListenerOnBadPathReportsError)
{
    QList<QueryEvent> events;
    // "a/b" is a document path, so the listener reports Waiting and then an Error event with
    // invalid-argument.
    auto reg = db().collection("a/b").listen([&](const QueryEvent& e) { events.append(e); });
    ASSERT_TRUE(waitFor([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[0].state, SnapshotState::Waiting);
    EXPECT_EQ(events[1].state, SnapshotState::Error);
    EXPECT_EQ(events[1].error, "invalid-argument");
}

TEST_F(FirestoreTest, TwoBackendsOnOneStoreSeeEachOthersWrites)
{
    // A second program on the same data directory, with its own installation.
    QTemporaryDir otherInstall;
    // Same store directory as the fixture, but a separate installation directory.
    Backend other(zv::config().storeDir, otherInstall.path());
    Firestore otherDb(&other);

    QList<QueryEvent> seenThere;
    auto reg = otherDb.collection("shared").orderBy("n").listen([&](const QueryEvent& e) { seenThere.append(e); });
    QList<DocumentEvent> seenHere;
    auto reg2 = db().doc("shared/b").listen([&](const DocumentEvent& e) { seenHere.append(e); });
    // Both listeners must first deliver Waiting and their initial Data.
    ASSERT_TRUE(waitFor([&] { return seenThere.size() >= 2 && seenHere.size() >= 2; }));

    awaitTask(db().doc("shared/a").set({{"n", 1}}));
    // Allows up to 3 seconds for a write through one backend to show up on the other.
    ASSERT_TRUE(waitFor([&] { return seenThere.last().value.size() == 1; }, 3000));
    EXPECT_EQ(seenThere.last().value.docs()[0].get("n").toLongLong(), 1);

    awaitTask(otherDb.doc("shared/b").set({{"n", 2}}));
    ASSERT_TRUE(waitFor([&] { return seenHere.last().value.exists(); }, 3000));
    EXPECT_EQ(seenHere.last().value.get("n").toLongLong(), 2);
    EXPECT_EQ(awaitTask(otherDb.collection("shared").get()).size(), 2);
}

TEST(StoreFile, DamagedOrForeignDatabaseIsRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("store");
    QDir().mkpath(store);
    // 8192 'Z' bytes are not a valid database, and they must be left byte-identical.
    const QByteArray garbage(8192, 'Z');
    {
        QFile f(store + "/store.db");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    zv::LogCapture log;
    try {
        // Construction must throw CloudError with data-loss; reaching FAIL means the store opened.
        Backend b(store, dir.filePath("install"));
        FAIL() << "opened a damaged store";
    } catch (const CloudError& e) {
        EXPECT_EQ(e.code, "data-loss");
    }
    // The failure is logged with a message mentioning the store.
    EXPECT_TRUE(log.contains("store"));
    QFile f(store + "/store.db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), garbage);
}

TEST(StoreFile, ForeignDatabaseIsRefused)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("store");
    {
        // Someone else's SQLite file where the store should be.
        QDir().mkpath(store);
        // A valid SQLite file holding one unrelated table.
        zv::cloud::detail::Db foreign(store + "/store.db");
        foreign.exec("CREATE TABLE contacts(name TEXT)");
    }
    try {
        Backend b(store, dir.filePath("install"));
        FAIL() << "opened a foreign database";
    } catch (const CloudError& e) {
        // The file is readable but is not a store, so the code is failed-precondition rather than
        // data-loss.
        EXPECT_EQ(e.code, "failed-precondition");
    }
    zv::cloud::detail::Db check(store + "/store.db");
    auto s = check.prepare("SELECT count(*) FROM sqlite_master");
    ASSERT_TRUE(s.step());
    // sqlite_master still holds only the contacts table, so the Backend added nothing.
    EXPECT_EQ(s.int64(0), 1); // nothing added
}

TEST(StoreFile, TasksFailCleanlyWhenTheStoreIsNotOpen)
{
    // No fixture runs here, so no store is open and each service's task fails with unavailable.
    EXPECT_EQ(errorCodeOf(Firestore::instance().doc("a/b").get()), "unavailable");
    EXPECT_EQ(errorCodeOf(Storage::instance().ref("a").getData(10)), "unavailable");
    EXPECT_EQ(errorCodeOf(Auth::instance().signInWithEmailAndPassword("a@b.co", "123456")), "unavailable");
}

TEST_F(FirestoreTest, LockedStoreGivesAClearErrorAndKeepsData)
{
    awaitTask(db().doc("things/kept").set({{"v", 1}}));
    // Another program holds the write lock past the busy timeout.
    zv::cloud::detail::Db other(zv::config().storeDir + "/store.db");
    // The exclusive transaction keeps the lock on the second connection until ROLLBACK.
    other.exec("BEGIN EXCLUSIVE");
    // The write gives up with unavailable.
    EXPECT_EQ(errorCodeOf(db().doc("things/kept").set({{"v", 2}})), "unavailable");
    other.exec("ROLLBACK");
    // The refused write left the earlier value.
    EXPECT_EQ(getDoc("things/kept").get("v").toLongLong(), 1);
    // Once the lock is released, writes succeed again.
    awaitTask(db().doc("things/kept").set({{"v", 3}}));
    EXPECT_EQ(getDoc("things/kept").get("v").toLongLong(), 3);
}
