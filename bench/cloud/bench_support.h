/*
 * Helpers for the cloud benchmarks. waitUntil spins the Qt event loop until a condition holds or a
 * time limit passes. run drives a QCoro task to its end from plain code, returning its value or
 * rethrowing its exception. ZV_BENCH_MAIN supplies a main that creates the Qt application before
 * running the registered benchmarks, which both helpers need because they process events.
 */
#pragma once
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <exception>
#include <functional>
#include <optional>

namespace zv::bench {

// Checks cond before processing any events, so a condition that is already true returns at once.
// It returns false only when more than ms milliseconds (default 30000) pass with cond still false.
inline bool waitUntil(const std::function<bool()>& cond, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs a task to its end on the event loop and returns its value.
template <class T>
T run(QCoro::Task<T>&& task)
{
    // The wrapper coroutine fills these by reference. Catching inside it moves a task's exception
    // out to the caller of run.
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto body = [&]() -> QCoro::Task<void> {
            try {
                co_await task;
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        // r keeps the wrapper task alive while the loop waits, for up to 600000 ms.
        auto r = body();
        waitUntil([&] { return done; }, 600000);
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        auto body = [&]() -> QCoro::Task<void> {
            try {
                value = co_await task;
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto r = body();
        waitUntil([&] { return done; }, 600000);
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
}

} // namespace zv::bench

// Chooses offscreen only when QT_QPA_PLATFORM is unset or empty, so a caller's choice of platform
// wins.
#define ZV_BENCH_MAIN()                                                                                                \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");                   \
        QGuiApplication app(argc, argv);                                                                               \
        ::benchmark::Initialize(&argc, argv);                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                         \
        ::benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                      \
    }
