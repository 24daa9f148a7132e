#pragma once
#include <QString>

namespace zv::app::services {

// This installation's device identifier: made once (a random UUID) and kept
// in config().installDir, so each installation has its own and keeps it
// across restarts. The sign-in records it; the session guard compares it.
QString installationDeviceId();

} // namespace zv::app::services
