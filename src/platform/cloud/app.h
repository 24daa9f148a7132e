#pragma once
#include <QCoroTask>

namespace zv::cloud {

// Opens the embedded store at config().storeDir, starts the loopback HTTP
// server (and tells zv::setLoopbackPort), restores this installation's
// session and seeds the sample content into an empty store when
// config().seedOnStart. Throws CloudError when the store cannot be opened.
QCoro::Task<void> initializeApp();
// Stops the server and closes the store; the singletons go back to "not
// initialised" (tasks then fail with "unavailable").
void shutdownApp();
bool isInitialized();

} // namespace zv::cloud
