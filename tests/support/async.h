#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <qcoro/qcorotask.h>

namespace dravik::test {

// Spins the event loop until `pred` holds or `timeout` passes; returns whether it held.
template <typename Pred>
bool waitUntil(Pred pred, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs a task to completion on the current event loop and returns its result; an
// exception thrown by the task is rethrown here. Fails loudly on timeout.
template <typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    bool done = false;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        auto runner = [&]() -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto r = runner();
        if (!waitUntil([&] { return done; }, timeout))
            throw std::runtime_error("task timed out");
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = [&]() -> QCoro::Task<> {
            try {
                result.emplace(co_await std::move(task));
            } catch (...) {
                error = std::current_exception();
            }
            done = true;
        };
        auto r = runner();
        if (!waitUntil([&] { return done; }, timeout))
            throw std::runtime_error("task timed out");
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

} // namespace dravik::test
