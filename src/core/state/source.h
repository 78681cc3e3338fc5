#pragma once

#include "core/state/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace dravik {

// A reactive source of values (a store query that emits again after every relevant write).
// Stream nodes subscribe to one and cancel the subscription when they are computed again.
template <typename T> class Source {
public:
    using DataFn = std::function<void(T)>;
    using ErrorFn = std::function<void(std::exception_ptr)>;
    using SubscribeFn = std::function<SourceSubscription(DataFn, ErrorFn)>;

    Source() = default;
    explicit Source(SubscribeFn subscribe)
        : subscribe_(std::move(subscribe))
    {
    }

    SourceSubscription subscribe(DataFn onData, ErrorFn onError) const
    {
        return subscribe_(std::move(onData), std::move(onError));
    }

    // Every value passed through `f`; an exception thrown by `f` becomes an error.
    template <typename F> auto map(F f) const -> Source<std::decay_t<std::invoke_result_t<F, T>>>
    {
        using U = std::decay_t<std::invoke_result_t<F, T>>;
        auto inner = subscribe_;
        return Source<U>(
            [inner, f](typename Source<U>::DataFn onData, typename Source<U>::ErrorFn onError) {
                return inner(
                    [f, onData, onError](T v) {
                        std::optional<U> out;
                        try {
                            out.emplace(f(std::move(v)));
                        } catch (...) {
                            onError(std::current_exception());
                            return;
                        }
                        onData(std::move(*out));
                    },
                    onError);
            });
    }

private:
    SubscribeFn subscribe_;
};

} // namespace dravik
