#pragma once
// Tests against the real embedded backend: SetUp opens the store in the
// test's fresh data directory (no sample content) and starts the loopback
// server; TearDown closes both.
#include <QCoroTask>

#include "support/fixture.h"
#include "platform/cloud/auth.h"

namespace zv::test {

class CloudTest : public ZTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates an account (signing this installation in) and returns it.
    cloud::User createUser(const QString& email = QStringLiteral("candidate@example.com"),
                           const QString& password = QStringLiteral("secret123"));
    cloud::User signIn(const QString& email = QStringLiteral("candidate@example.com"),
                       const QString& password = QStringLiteral("secret123"));
    void signOut();
};

// Runs a task to its end and returns the error code it threw ("" on
// success). QCoro::waitFor never returns when the task throws; these do.
template <class T>
QString errorCodeOf(QCoro::Task<T>&& task);
// Like QCoro::waitFor, but rethrows what the task threw.
template <class T>
T awaitTask(QCoro::Task<T>&& task);

} // namespace zv::test

#include <exception>
#include <optional>

#include "platform/cloud/errors.h"

template <class T>
T zv::test::awaitTask(QCoro::Task<T>&& task)
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto run = [&]() -> QCoro::Task<void> {
            try {
                co_await task;
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto r = run();
        waitFor([&] { return done; }, 120000);
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                value = co_await task;
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto r = run();
        waitFor([&] { return done; }, 120000);
        if (error) std::rethrow_exception(error);
        if (!value) throw std::runtime_error("task did not finish");
        return std::move(*value);
    }
}

template <class T>
QString zv::test::errorCodeOf(QCoro::Task<T>&& task)
{
    try {
        awaitTask(std::move(task));
    } catch (const cloud::CloudError& e) {
        return e.code;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}
