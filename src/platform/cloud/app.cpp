/*
 * Owns the single Backend and loopback server of the process. initializeApp builds both from a
 * snapshot of config(), publishes them through Backend::setCurrent and setLoopbackPort, optionally
 * seeds an empty store, restores the saved session and then delivers the first auth state from the
 * event loop. shutdownApp undoes this in reverse. gGeneration is bumped by each start and each
 * shutdown, so the later steps of a start that was shut down in the meantime do nothing.
 */
#include "platform/cloud/app.h"

#include <QTimer>
#include <QUrl>

#include "platform/base/config.h"
#include "platform/base/log.h"
#include "platform/base/loopback.h"
#include "platform/cloud/auth.h"
#include "platform/cloud/backend.h"
#include "platform/cloud/errors.h"
#include "platform/cloud/messaging.h"
#include "platform/cloud/seed.h"
#include "platform/proxy/loopback_server.h"

namespace zv::cloud {
namespace {
std::unique_ptr<Backend> gBackend;
std::unique_ptr<proxy::LoopbackServer> gServer;
bool gStarting = false;
quint64 gGeneration = 0;
} // namespace

QCoro::Task<void> initializeApp()
{
    // A second call while a start is in progress returns at once, before the store is open,
    // instead of waiting for the first.
    if (gBackend || gStarting) co_return;
    gStarting = true;
    const AppConfig c = config();
    try {
        // Backend and server live only in locals until both are built. A throw from either leaves
        // the globals untouched and the flag cleared.
        auto backend = std::make_unique<Backend>(c.storeDir, c.installDir);
        proxy::ServerSettings s;
        s.databaseFile = backend->databaseFile();
        s.objectsDir = backend->objectsDir();
        s.tokenKey = backend->tokenKey();
        s.bucket = c.storageBucket;
        const QString proxyPath = QUrl(c.proxyUrl).path(QUrl::FullyEncoded);
        if (!proxyPath.isEmpty()) s.proxyPath = proxyPath;
        s.port = c.loopbackPort;
        auto server = std::make_unique<proxy::LoopbackServer>(s);
        // With loopbackPort 0 the server picks a free port; the chosen one is published for
        // loopbackUrl.
        setLoopbackPort(server->port());
        QObject::connect(backend.get(), &Backend::messageReceived, &Messaging::instance(), &Messaging::messageReceived);
        Backend::setCurrent(backend.get());
        gBackend = std::move(backend);
        gServer = std::move(server);
    } catch (const CloudError& e) {
        gStarting = false;
        zlog(QStringLiteral("cloud: cannot open the store: %1").arg(e.message));
        throw;
    }
    gStarting = false;
    // The auth state stays "unknown" during seeding and session restore; listeners learn the real
    // state only from the posted callback below.
    Auth::instance().resetState(std::nullopt, false);
    const quint64 gen = ++gGeneration;
    zlog(QStringLiteral("cloud: store open, loopback server on port %1").arg(gServer->port()));

    Backend* b = gBackend.get();
    // A seeding failure is logged and swallowed, so initialisation still succeeds with whatever
    // was written.
    if (c.seedOnStart && co_await b->needsSeed()) {
        try {
            const QString root = defaultContentRoot();
            auto seeding = seedContent(*b, root);
            co_await seeding;
        } catch (const std::exception& e) {
            zlog(QStringLiteral("cloud: seeding failed: %1").arg(QString::fromUtf8(e.what())));
        }
    }
    std::optional<User> user;
    try {
        // Skipped if shutdownApp ran while seeding was awaited.
        if (gen == gGeneration) user = co_await b->restoreSession();
    } catch (const CloudError& e) {
        zlog(QStringLiteral("cloud: cannot restore the session: %1").arg(e.message));
    }
    // The first state reaches listeners from the event loop.
    QTimer::singleShot(0, &Auth::instance(), [user, gen] {
        if (gen != gGeneration || !gBackend) return;
        Auth::instance().resetState(user, true);
        Q_EMIT Auth::instance().authStateChanged();
    });
}

void shutdownApp()
{
    // Invalidates every pending callback of an earlier start before anything is torn down.
    ++gGeneration;
    if (gBackend) QObject::disconnect(gBackend.get(), nullptr, &Messaging::instance(), nullptr);
    // The server goes first, then the port and the current pointer are cleared. Destroying the
    // Backend last runs its queued jobs before the database closes.
    gServer.reset();
    setLoopbackPort(0);
    Backend::setCurrent(nullptr);
    gBackend.reset();
    Auth::instance().resetState(std::nullopt, false);
}

bool isInitialized() { return gBackend != nullptr; }

} // namespace zv::cloud
