// The document store with 10,000 documents in one collection.
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/firestore.h"

using namespace zv::cloud;
using zv::bench::run;
using zv::bench::waitUntil;

namespace {
constexpr int kDocs = 10000;

// Owns its own Backend and Firestore on a temporary directory, separate from the global config. It
// seeds ids n00000 to n09999 with "order" set to (i * 7919) % 10000. Because 7919 shares no factor
// with 10000, these values are a permutation of 0 to 9999 (i = 1 gives 7919, i = 2 gives 5838). An
// ordered query therefore must really sort.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Firestore> db;
    Store()
    {
        backend = std::make_unique<Backend>(dir.filePath("store"), dir.filePath("install"));
        db = std::make_unique<Firestore>(backend.get());
        QList<QPair<QString, QVariantMap>> docs;
        for (int i = 0; i < kDocs; ++i)
            docs.append({QStringLiteral("notes/n%1").arg(i, 5, 10, QLatin1Char('0')),
                         {{"title", QStringLiteral("Note %1").arg(i)}, {"order", (i * 7919) % kDocs}, {"text", QString(120, 'x')}}});
        run(backend->writeDocuments(docs));
    }
};

// Lazily built and shared by every benchmark here. Later benchmarks add a "rev" field to n00000
// and write documents under burst/.
Store& store()
{
    static Store s;
    return s;
}
} // namespace

// Cycles through every id, wrapping at kDocs. Each get is awaited in turn, so one iteration is one
// full lookup.
static void BM_GetById(benchmark::State& state)
{
    Store& s = store();
    int i = 0;
    for (auto _ : state) {
        const DocumentSnapshot d = run(s.db->doc(QStringLiteral("notes/n%1").arg(i++ % kDocs, 5, 10, QLatin1Char('0'))).get());
        benchmark::DoNotOptimize(d.exists());
    }
}
BENCHMARK(BM_GetById)->Unit(benchmark::kMicrosecond);

// A new listener each iteration; size stays -1 until the first Data event, so only the first
// snapshot is timed, and reg is released at the end of the iteration.
static void BM_OrderedLiveQueryFirstSnapshot(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) {
        int size = -1;
        auto reg = s.db->collection("notes").orderBy("order", true).listen([&](const QueryEvent& e) {
            if (e.state == SnapshotState::Data) size = e.value.size();
        });
        waitUntil([&] { return size >= 0; });
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_OrderedLiveQueryFirstSnapshot)->Unit(benchmark::kMillisecond);

// Listens on the ordered collection, then per iteration writes rev 1, 2, 3… to n00000 through
// writer and waits until the listener reports that value, so each iteration covers write plus
// delivery.
static void changeDelivery(benchmark::State& state, Firestore& writer)
{
    Store& s = store();
    qint64 seen = -1;
    auto reg = s.db->collection("notes").orderBy("order").listen([&](const QueryEvent& e) {
        if (e.state != SnapshotState::Data) return;
        for (const auto& d : e.value.docs())
            if (d.id() == QLatin1String("n00000")) seen = d.get("rev").toLongLong();
    });
    waitUntil([&] { return seen != -1 || true; });
    qint64 rev = 0;
    for (auto _ : state) {
        ++rev;
        run(writer.doc("notes/n00000").set({{"rev", rev}}, true));
        // Uses waitUntil's default 30 s; a delivery that never arrives makes this return false and
        // the loop continues.
        waitUntil([&] { return seen == rev; });
    }
}

// The writer is the listener's own Firestore.
static void BM_LiveQueryChangeSameProcess(benchmark::State& state) { changeDelivery(state, *store().db); }
BENCHMARK(BM_LiveQueryChangeSameProcess)->Unit(benchmark::kMillisecond);

// Another program on the same data directory: a second connection whose
// writes reach the listener through the store's change polling.
static void BM_LiveQueryChangeOtherConnection(benchmark::State& state)
{
    Store& s = store();
    QTemporaryDir install;
    // Shares the store directory but uses its own install directory; other and writer live until
    // this function returns.
    Backend other(s.backend->storeDir(), install.path());
    Firestore writer(&other);
    changeDelivery(state, writer);
}
BENCHMARK(BM_LiveQueryChangeOtherConnection)->Unit(benchmark::kMillisecond);

// Builds all 1000 set tasks before awaiting any of them. The ids wrap at 50, so each burst
// document receives 20 increments per iteration, and the counts keep growing across iterations.
static void BM_ThousandMergesInABurst(benchmark::State& state)
{
    Store& s = store();
    for (auto _ : state) {
        std::vector<QCoro::Task<void>> tasks;
        tasks.reserve(1000);
        for (int i = 0; i < 1000; ++i)
            tasks.push_back(s.db->doc(QStringLiteral("burst/b%1").arg(i % 50)).set({{"n", FieldValue::increment(qint64(1))}}, true));
        for (auto& t : tasks) run(std::move(t));
    }
}
BENCHMARK(BM_ThousandMergesInABurst)->Unit(benchmark::kMillisecond);

ZV_BENCH_MAIN()
