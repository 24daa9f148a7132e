#pragma once

class QApplication;

namespace zv::ui {

// Gives buttons, labels and line edits without an accessible name the name
// of their visible text (or placeholder), and keeps it equal to the text as
// it changes. A name set by hand is left alone.
void installAccessibleNaming(QApplication& app);

} // namespace zv::ui
