#pragma once

// The typed layer over `ElementBase`: an element holding a value (or an error), the rule
// that decides when watchers hear of a new value, its listeners, and the common part of the
// asynchronous kinds.

#include "core/state/async_value.h"
#include "core/state/element.h"
#include "core/utils/subscription.h"

#include <qcoro/qcorotask.h>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace dravik {

enum class NotifyRule { whenNotEqual, whenNotIdentical, everyStateButLoadingToLoading };

namespace detail {

template <typename V> struct IdentityComparable : std::bool_constant<std::is_scalar_v<V>> {
};
template <typename X> struct IdentityComparable<std::shared_ptr<X>> : std::true_type {
};

template <typename V> struct IsAsyncValue : std::false_type {
};
template <typename T> struct IsAsyncValue<AsyncValue<T>> : std::true_type {
};

} // namespace detail

// An element holding a value of type V (for asynchronous kinds V is an AsyncValue).
template <typename V> class TypedElement : public ElementBase {
public:
    using Value = V;

    // One `listen`; the subscription handle holds it as its link.
    struct Listener final : Subscription::Link {
        std::weak_ptr<ElementBase> element;
        std::function<void(const std::optional<V>&, const V&)> onChange;
        std::function<void(std::exception_ptr)> onError;
        bool active = true;

        void cancel() override
        {
            if (auto e = element.lock(); e && !e->isDisposed())
                e->removeListener(this);
        }
        bool live() const override { return !element.expired(); }
    };

    TypedElement(ContainerCore* c, const ProviderBase* p, NotifyRule rule)
        : ElementBase(c, p)
        , rule_(rule)
    {
    }

    // The state; a stored error is raised.
    V current() const
    {
        if (error_)
            std::rethrow_exception(error_);
        if (!value_)
            throw StateError(provider().name().toStdString() + " has no state yet");
        return *value_;
    }
    std::exception_ptr storedError() const { return error_; }

    std::shared_ptr<Listener> addListener(
        std::function<void(const std::optional<V>&, const V&)> onChange,
        std::function<void(std::exception_ptr)> onError)
    {
        auto l = std::make_shared<Listener>();
        l->element = weak_from_this();
        l->onChange = std::move(onChange);
        l->onError = std::move(onError);
        listeners_.push_back(l);
        listenerAdded();
        return l;
    }
    void removeListener(const void* entry) override
    {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->get() == entry) {
                (*it)->active = false;
                listeners_.erase(it);
                listenerRemoved();
                return;
            }
        }
    }

protected:
    const std::optional<V>& stored() const { return value_; }

    void setValue(V next)
    {
        bool notify = force_ || !value_ || error_ != nullptr || differs(*value_, next);
        if constexpr (detail::IsAsyncValue<V>::value) {
            if (value_ && value_->isLoading() && next.isLoading())
                notify = false;
        }
        error_ = nullptr;
        force_ = false;
        if (!notify) {
            value_ = std::move(next);
            return;
        }
        // One copy of the previous state for all listeners' calls. Copying the optional into
        // each call makes GCC 12 at -O3 warn that its value may be uninitialized.
        auto prev
            = std::make_shared<const std::optional<V>>(std::exchange(value_, std::move(next)));
        changed();
        for (const auto& l : listeners_) {
            if (!l->onChange)
                continue;
            core().enqueueCall([l, prev, cur = *value_] {
                if (l->active)
                    l->onChange(*prev, cur);
            });
        }
    }

    void setError(std::exception_ptr e)
    {
        value_.reset();
        error_ = e;
        force_ = false;
        changed();
        for (const auto& l : listeners_) {
            if (!l->onError)
                continue;
            core().enqueueCall([l, e] {
                if (l->active)
                    l->onError(e);
            });
        }
    }

    // The state becomes what `compute` returns, or the error it raises.
    template <typename F> void setFrom(F&& compute)
    {
        std::optional<V> v;
        try {
            v.emplace(compute());
        } catch (...) {
            setError(std::current_exception());
            return;
        }
        setValue(std::move(*v));
    }

    void discard() override { force_ = true; }

private:
    bool differs(const V& a, const V& b) const
    {
        switch (rule_) {
        case NotifyRule::whenNotEqual:
            if constexpr (std::equality_comparable<V>)
                return !(a == b);
            else
                return true;
        case NotifyRule::whenNotIdentical:
            if constexpr (detail::IdentityComparable<V>::value)
                return a != b;
            else
                return true;
        case NotifyRule::everyStateButLoadingToLoading:
            if constexpr (detail::IsAsyncValue<V>::value)
                return !(a.isLoading() && b.isLoading());
            else
                return true;
        }
        return true;
    }

    NotifyRule rule_;
    std::optional<V> value_;
    std::exception_ptr error_;
    bool force_ = false;
    std::vector<std::shared_ptr<Listener>> listeners_;
};

template <typename T> class AsyncElement;

namespace detail {

// Awaits one run and hands its result to the element, if that run is still the newest.
template <typename T>
QCoro::Task<> finishAsync(std::weak_ptr<ElementBase> weak, std::uint64_t token, QCoro::Task<T> task)
{
    std::optional<AsyncValue<T>> out;
    try {
        out.emplace(AsyncValue<T>::data(co_await std::move(task)));
    } catch (...) {
        out.emplace(AsyncValue<T>::error(std::current_exception()));
    }
    if (auto e = weak.lock())
        static_cast<AsyncElement<T>&>(*e).settle(token, std::move(*out));
}

} // namespace detail

// Common part of the asynchronous kinds: loading keeps the last data, stale runs drop out.
template <typename T> class AsyncElement : public TypedElement<AsyncValue<T>> {
public:
    AsyncElement(ContainerCore* c, const ProviderBase* p)
        : TypedElement<AsyncValue<T>>(c, p, NotifyRule::everyStateButLoadingToLoading)
    {
    }

    // The result of run `token`; ignored when a newer run or a direct state took over.
    void settle(std::uint64_t token, AsyncValue<T> next)
    {
        if (token != token_ || this->isDisposed())
            return;
        ContainerCore::Batch batch(this->core());
        setKeepingData(std::move(next));
    }

    // A state set by the node's own controller; supersedes a run in flight.
    void setDirect(AsyncValue<T> next)
    {
        if (this->isDisposed())
            throw StateError(this->provider().name().toStdString() + " is disposed");
        ++token_;
        ContainerCore::Batch batch(this->core());
        setKeepingData(std::move(next));
    }

protected:
    // Starts a run: loading now, later what `makeTask`'s task gives, if still the newest.
    template <typename F> void runAsync(F&& makeTask)
    {
        const auto token = beginLoading();
        std::optional<QCoro::Task<T>> task;
        try {
            task.emplace(makeTask());
        } catch (...) {
            settle(token, AsyncValue<T>::error(std::current_exception()));
            return;
        }
        detail::finishAsync<T>(this->weak_from_this(), token, std::move(*task));
    }

    std::uint64_t beginLoading()
    {
        ++token_;
        setKeepingData(AsyncValue<T>::loading());
        return token_;
    }

    // An invalidated run is superseded at once, even before the node is computed again.
    void discard() override
    {
        ++token_;
        TypedElement<AsyncValue<T>>::discard();
    }

private:
    void setKeepingData(AsyncValue<T> next)
    {
        const auto& prev = this->stored();
        this->setValue(prev ? next.withPrevious(*prev) : std::move(next));
    }

    std::uint64_t token_ = 0;
};

} // namespace dravik
