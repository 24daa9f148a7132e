#include "ui/async.h"

#include <QCoroTimer>
#include <QTimer>

#include "ui/hooks.h"

namespace zv::ui {
namespace {
QCoro::Task<void> guarded(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaughtAsync(std::current_exception());
    }
}
} // namespace

void fireAndForget(QCoro::Task<void>&& task)
{
    // The guarded coroutine owns the task; dropping its handle detaches it.
    [[maybe_unused]] auto detached = guarded(std::move(task));
}

QCoro::Task<void> sleepFor(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace zv::ui
