#pragma once
#include <QCoroTask>

namespace zv::ui {

// Runs work that nobody awaits. An exception that escapes it reaches the
// uncaught-async hook instead of being lost or ending the process.
void fireAndForget(QCoro::Task<void>&& task);

template <class T>
void fireAndForget(QCoro::Task<T>&& task)
{
    fireAndForget([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await std::move(t); }(std::move(task)));
}

// Resumes after ms on the event loop.
QCoro::Task<void> sleepFor(int ms);

} // namespace zv::ui
