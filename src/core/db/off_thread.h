#pragma once

#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace dravik::detail {

// Awaiting this runs `work` on a thread of its own (for slow reads of files other than the
// store, which must not hold up the store's worker); the awaiting coroutine resumes on its
// own thread, through its event loop, with the result or the exception.
template <typename R> class OffThread {
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;
    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
    };

public:
    explicit OffThread(std::function<R()> work)
        : work_(std::move(work))
        , state_(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto context = std::make_shared<QObject>();
        std::thread([work = std::move(work_), state = state_, context, awaiting]() mutable {
            try {
                if constexpr (std::is_void_v<R>) {
                    work();
                    state->value.emplace(true);
                } else {
                    state->value.emplace(work());
                }
            } catch (...) {
                state->error = std::current_exception();
            }
            work = nullptr;
            // The context is moved into the event, so it goes on its own thread.
            QObject* target = context.get();
            QMetaObject::invokeMethod(
                target, [context = std::move(context), awaiting] { awaiting.resume(); },
                Qt::QueuedConnection);
        }).detach();
    }

    R await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*state_->value);
    }

private:
    std::function<R()> work_;
    std::shared_ptr<State> state_;
};

} // namespace dravik::detail
