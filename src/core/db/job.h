#pragma once

#include "core/db/table_set.h"
#include "core/db/watch_query.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace dravik::detail {

// Awaiting this runs `job` on the store's worker; the awaiting coroutine resumes on the UI
// thread with the job's result or its exception. When the job succeeds, the watchers of
// `touched` are notified before the caller resumes.
template <typename R> class JobAwaiter {
    using Stored = std::conditional_t<std::is_void_v<R>, bool, R>;

    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
    };

public:
    JobAwaiter(
        std::shared_ptr<StoreCore> core, std::function<R(SqlConnection&)> job, Written touched)
        : core_(std::move(core))
        , job_(std::move(job))
        , touched_(std::move(touched))
        , state_(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        std::weak_ptr<StoreCore> weakCore = core_;
        core_->worker.post(
            [state = state_, job = std::move(job_)](SqlConnection& db) {
                if constexpr (std::is_void_v<R>) {
                    job(db);
                    state->value.emplace(true);
                } else {
                    state->value.emplace(job(db));
                }
            },
            [state = state_, weakCore, touched = touched_, awaiting](std::exception_ptr error) {
                state->error = error;
                if (!error && touched)
                    if (auto core = weakCore.lock())
                        core->notify(touched);
                awaiting.resume();
            });
        core_.reset();
    }

    R await_resume()
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<R>)
            return std::move(*state_->value);
    }

private:
    std::shared_ptr<StoreCore> core_;
    std::function<R(SqlConnection&)> job_;
    Written touched_;
    std::shared_ptr<State> state_;
};

} // namespace dravik::detail
