/*
 * Lets a coroutine await a blocking call without holding up its own executor. The callable travels
 * to a pool thread, and its value or exception travels back in a handler posted to the executor of
 * the waiting coroutine, which then returns or throws. The pool is held by reference, so it must
 * outlive the call.
 */
#pragma once

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <exception>
#include <type_traits>
#include <variant>

namespace dravik::server {

// Runs blocking work (a database query, an SMTP exchange) on the worker pool and resumes
// the caller on its own executor; an exception thrown by `f` reaches the caller.
template <typename F>
boost::asio::awaitable<std::invoke_result_t<F&>> offload(boost::asio::thread_pool& pool, F f)
{
    namespace asio = boost::asio;
    using R = std::invoke_result_t<F&>;
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    auto initiation = [&pool](auto handler, F fn) {
        auto work = [handler = std::move(handler), fn = std::move(fn)]() mutable {
            std::exception_ptr error;
            // Built before the call, so a non-void result type must be default-constructible; on
            // an exception this empty value goes along unused.
            Stored result{};
            try {
                if constexpr (std::is_void_v<R>)
                    fn();
                else
                    result = fn();
            } catch (...) {
                error = std::current_exception();
            }
            // Fetched before the handler is moved into the next lambda, because a moved-from
            // handler could no longer supply it.
            auto ex = asio::get_associated_executor(handler);
            auto done
                = [handler = std::move(handler), error, result = std::move(result)]() mutable {
                      std::move(handler)(error, std::move(result));
                  };
            asio::post(ex, std::move(done));
        };
        asio::post(pool, std::move(work));
    };
    auto op
        = asio::async_initiate<const asio::use_awaitable_t<>&, void(std::exception_ptr, Stored)>(
            std::move(initiation), asio::use_awaitable, std::move(f));
    // A non-null exception pointer is rethrown here, inside the caller's coroutine.
    Stored result = co_await std::move(op);
    if constexpr (!std::is_void_v<R>)
        co_return result;
}

} // namespace dravik::server
