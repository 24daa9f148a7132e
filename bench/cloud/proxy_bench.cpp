// A 5 MB PDF through the loopback proxy, next to a plain copy of its file.
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "bench_support.h"
#include "platform/base/config.h"
#include "platform/base/loopback.h"
#include "platform/cloud/app.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/internal/values.h"
#include "platform/cloud/storage.h"

using namespace zv::cloud;
using zv::bench::run;
using zv::bench::waitUntil;

namespace {
// The space in this path must be percent-encoded when it goes into the proxy query.
const QString kPath = QStringLiteral("notes/Big note.pdf");

// Built once, through the static in setup(), by whichever benchmark runs first. It points the
// config at a temporary data root with no seeding, signs up a user and keeps its ID token. It then
// uploads a fake PDF grown from "N 0 obj << >> endobj" lines, where N is the current length, until
// it reaches at least 5 MiB.
struct Setup {
    QTemporaryDir dir;
    QString token;
    Setup()
    {
        zv::AppConfig c = zv::AppConfig::forDataRoot(dir.path());
        c.seedOnStart = false;
        zv::setConfig(c);
        run(initializeApp());
        run(Auth::instance().createUserWithEmailAndPassword("bench@example.com", "secret123"));
        token = run(Auth::instance().idToken());
        QByteArray pdf("%PDF-1.4\n");
        while (pdf.size() < 5 * 1024 * 1024) pdf += QByteArray::number(pdf.size()) + " 0 obj << >> endobj\n";
        run(Storage::instance().ref(kPath).putData(pdf, QStringLiteral("application/pdf")));
    }
};
Setup& setup()
{
    static Setup s;
    return s;
}
} // namespace

// Each iteration sends an authorised GET through loopbackUrl and waits up to the default 30 s.
// Throughput counts a nominal 5 MiB per iteration.
static void BM_Proxy5MBPdf(benchmark::State& state)
{
    Setup& s = setup();
    QNetworkAccessManager nam;
    QUrl url(zv::config().proxyUrl);
    // toPercentEncoding also encodes '/' and the space, and StrictMode keeps the encoded query
    // unchanged.
    url.setQuery("path=" + QString::fromLatin1(QUrl::toPercentEncoding(kPath)), QUrl::StrictMode);
    for (auto _ : state) {
        QNetworkRequest req(zv::loopbackUrl(url));
        req.setRawHeader("Authorization", "Bearer " + s.token.toLatin1());
        QNetworkReply* r = nam.get(req);
        waitUntil([r] { return r->isFinished(); });
        const QByteArray body = r->readAll();
        if (body.size() < 5 * 1024 * 1024) state.SkipWithError("short reply");
        r->deleteLater();
    }
    state.SetBytesProcessed(state.iterations() * 5 * 1024 * 1024);
}
BENCHMARK(BM_Proxy5MBPdf)->Unit(benchmark::kMillisecond);

// Copies the object's stored file directly as a baseline. The target is removed first because
// QFile::copy does not overwrite an existing file.
static void BM_FileCopy5MBPdf(benchmark::State& state)
{
    Setup& s = setup();
    const QString source = detail::objectFileName(zv::config().storeDir + "/objects", kPath);
    const QString target = s.dir.filePath("copy.pdf");
    for (auto _ : state) {
        QFile::remove(target);
        if (!QFile::copy(source, target)) state.SkipWithError("copy failed");
    }
    state.SetBytesProcessed(state.iterations() * 5 * 1024 * 1024);
}
BENCHMARK(BM_FileCopy5MBPdf)->Unit(benchmark::kMillisecond);

ZV_BENCH_MAIN()
