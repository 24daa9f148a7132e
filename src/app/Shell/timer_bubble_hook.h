#pragma once
#include <QWidget>
#include <functional>

namespace zv::app::shell {

// The dashboard's study-timer bubble comes from the time module, which sets
// the factory at start (a static initialiser in its own code). Without one,
// the dashboard shows no bubble.
using TimerBubbleFactory = std::function<QWidget*(QWidget* parent)>;
bool setTimerBubbleFactory(TimerBubbleFactory factory);
// A new bubble inside parent, or nullptr when no factory was set.
QWidget* createTimerBubble(QWidget* parent);

} // namespace zv::app::shell
