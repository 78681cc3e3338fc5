#pragma once

// Running a store task to its end from a benchmark's loop, without the window side that
// bench_support.h brings along.

#include <QEventLoop>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

namespace dravik::bench {

// Runs `task` on the event loop until it finishes; its exception is rethrown here.
template <typename T> T runTask(QCoro::Task<T> task)
{
    std::optional<T> out;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto body = [&]() -> QCoro::Task<> {
        try {
            out.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto t = body();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    return std::move(*out);
}

} // namespace dravik::bench
