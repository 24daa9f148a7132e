#pragma once

class QWidget;

namespace zv {

// Asks the platform to keep the window out of screenshots and recordings.
// Linux has no such facility: a no-op that logs one line, once per run.
void blockScreenCapture(QWidget* window);

} // namespace zv
