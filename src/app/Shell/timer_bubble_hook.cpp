/*
 * Holds one process-wide bubble factory; each set replaces the earlier one, and creation returns
 * nullptr until a factory is set.
 */
#include "app/Shell/timer_bubble_hook.h"

namespace zv::app::shell {
namespace {
TimerBubbleFactory& factory()
{
    static TimerBubbleFactory f;
    return f;
}
} // namespace

bool setTimerBubbleFactory(TimerBubbleFactory f)
{
    factory() = std::move(f);
    return true;
}

QWidget* createTimerBubble(QWidget* parent) { return factory() ? factory()(parent) : nullptr; }

} // namespace zv::app::shell
