// What Current Affairs users feel: the notes list on 10,000 notes (first
// list after the snapshot, one keystroke of filtering) and a 5 MB note PDF
// from tap to first page through the real proxy. Measured, not asserted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/CSS/CurrentAffairs/CurrentAffairs.h"
#include "platform/base/config.h"
#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/seed.h"
#include "platform/cloud/storage.h"
#include "ui/application.h"
#include "ui/navigator.h"

using namespace zv;

namespace {
// Runs pending events for at most 5 ms, so each pass of a wait loop returns quickly to its
// condition.
void pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); }

// Spins the event loop with no time limit until cond() is true, so a screen that never meets the
// condition stalls the whole run.
template <class F>
void until(F cond)
{
    while (!cond()) pump();
}

ui::Navigator* navigator()
{
    // Created on the first call and shared by all three benchmarks. The plain Screen pushed here
    // stays beneath every benchmark screen.
    static ui::Navigator* nav = [] {
        auto* n = new ui::Navigator;
        n->resize(430, 900);
        n->show();
        n->push(new ui::Screen);
        return n;
    }();
    return nav;
}

// Writes count documents under CA_Notes in one writeDocuments call and blocks until it ends. The
// index is zero-padded to five digits so title order matches index order. For example, i = 42
// gives "Current Affairs note 00042 on topic 42", since 42 % 97 = 42.
void seedNotes(int count)
{
    QList<QPair<QString, QVariantMap>> docs;
    for (int i = 0; i < count; ++i) {
        QVariantMap d;
        d.insert("title", QString("Current Affairs note %1 on topic %2").arg(i, 5, 10, QChar('0')).arg(i % 97));
        d.insert("pdfUrl", QString("CA_Notes/%1.pdf").arg(i));
        docs.append({QString("CA_Notes/n%1").arg(i), d});
    }
    auto task = cloud::Backend::require().writeDocuments(docs);
    QCoro::waitFor(std::move(task));
}

// Times pushing a fresh notes screen until its filter holds all rows, plus one forced repaint. The
// 10,000 must equal the count seedNotes writes in main, or the wait never ends. The pop runs with
// timing paused.
void BM_NotesFirstListAfterSnapshot(benchmark::State& state)
{
    for (auto _ : state) {
        auto* s = new app::current_affairs::CANotesScreen;
        navigator()->push(s);
        until([&] { return s->filter()->rowCount() == 10000; });
        s->listView()->viewport()->repaint();
        state.PauseTiming();
        navigator()->pop();
        pump();
        state.ResumeTiming();
    }
}

// The screen is built and filled once, outside timing. Each iteration flips the search text: every
// seeded title contains "topic ", while "topic 4" appears only in titles whose topic number starts
// with 4.
void BM_NotesOneKeystrokeOfFiltering(benchmark::State& state)
{
    auto* s = new app::current_affairs::CANotesScreen;
    navigator()->push(s);
    until([&] { return s->filter()->rowCount() == 10000; });
    auto* field = s->findChild<QLineEdit*>();
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        field->setText(narrow ? "topic 4" : "topic ");
        s->listView()->viewport()->repaint();
    }
    navigator()->pop();
    pump();
}

// Pads a generated PDF to exactly 5 * 1024 * 1024 bytes. The "\n%" starts a PDF comment line that
// holds the 'x' filler. The upload happens once, before the timed loop.
void BM_Note5MBPdfToFirstPage(benchmark::State& state)
{
    QByteArray pdf = cloud::generatePdf("Five megabytes", "A large note.", 3);
    pdf.append("\n%");
    pdf.append(QByteArray(5 * 1024 * 1024 - pdf.size(), 'x'));
    {
        const auto ref = cloud::Storage::instance().ref("CAQuotes/big.pdf");
        const QString type = "application/pdf";
        auto task = ref.putData(pdf, type);
        QCoro::waitFor(std::move(task));
    }
    for (auto _ : state) {
        auto* s = new app::current_affairs::CAQuotesDetailScreen("Big", "CAQuotes/big.pdf");
        navigator()->push(s);
        // Ends on either a loaded viewer or error text, so a failed load also finishes the
        // iteration.
        until([&] { return s->viewer()->isLoaded() || !s->errorText().isEmpty(); });
        s->viewer()->repaint();
        state.PauseTiming();
        navigator()->pop();
        pump();
        state.ResumeTiming();
    }
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    QTemporaryDir dir;
    AppConfig c = AppConfig::forDataRoot(dir.path());
    // No built-in seed data, so the store holds only what seedNotes writes.
    c.seedOnStart = false;
    setConfig(c);
    QCoro::waitFor(cloud::initializeApp());
    {
        auto task = cloud::Auth::instance().createUserWithEmailAndPassword("bench@example.com", "secret123");
        QCoro::waitFor(std::move(task));
    }
    seedNotes(10000);
    benchmark::RegisterBenchmark("CANotesScreen/first list after snapshot (10,000 notes)", BM_NotesFirstListAfterSnapshot)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("CANotesScreen/one keystroke of filtering (10,000 notes)", BM_NotesOneKeystrokeOfFiltering)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CAQuotesDetailScreen/5 MB PDF to first page via proxy", BM_Note5MBPdfToFirstPage)
        ->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cloud::shutdownApp();
    return 0;
}
