#pragma once

// The node kinds whose declaration gives a computation: `Provider` (computed),
// `FutureProvider` (asynchronous computed), `StreamProvider` (follows a `Source`) and
// `StateProvider` (mutable, with the computation giving its first value).

#include "core/state/node_kind.h"
#include "core/state/ref.h"
#include "core/state/source.h"
#include "core/state/typed_element.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace dravik {

// Computed node: a synchronous function of other nodes.
template <typename T> class ComputedElement : public TypedElement<T> {
public:
    using Fn = std::function<T(Ref&)>;

    ComputedElement(
        ContainerCore* c, const ProviderBase* p, Fn fn, NotifyRule rule = NotifyRule::whenNotEqual)
        : TypedElement<T>(c, p, rule)
        , fn_(std::move(fn))
    {
    }

protected:
    void build() override
    {
        Ref ref(this);
        this->setFrom([&] { return fn_(ref); });
    }

private:
    Fn fn_;
};

template <typename T> class Provider final : public NodeKind<ComputedElement<T>> {
public:
    using NodeKind<ComputedElement<T>>::NodeKind;

    Override overrideWithValue(T v) const
    {
        return this->overrideWith([v](Ref&) { return v; });
    }
};

// Asynchronous computed node: one task per computation. The function takes its `Ref` by
// value, since the coroutine outlives the call.
template <typename T> class FutureElement final : public AsyncElement<T> {
public:
    using Fn = std::function<QCoro::Task<T>(Ref)>;

    FutureElement(ContainerCore* c, const ProviderBase* p, Fn fn)
        : AsyncElement<T>(c, p)
        , fn_(std::move(fn))
    {
    }

protected:
    void build() override
    {
        this->runAsync([this] { return fn_(Ref(this)); });
    }

private:
    Fn fn_;
};

template <typename T> class FutureProvider final : public NodeKind<FutureElement<T>> {
public:
    using NodeKind<FutureElement<T>>::NodeKind;
};

// Stream node: subscribes the source its computation returns; loading until the first
// value. A new computation cancels the old subscription.
template <typename T> class StreamElement final : public AsyncElement<T> {
public:
    using Fn = std::function<Source<T>(Ref&)>;

    StreamElement(ContainerCore* c, const ProviderBase* p, Fn fn)
        : AsyncElement<T>(c, p)
        , fn_(std::move(fn))
    {
    }

protected:
    void build() override
    {
        const auto token = this->beginLoading();
        Ref ref(this);
        std::optional<Source<T>> source;
        try {
            source.emplace(fn_(ref));
        } catch (...) {
            this->settle(token, AsyncValue<T>::error(std::current_exception()));
            return;
        }
        std::weak_ptr<ElementBase> weak = this->weak_from_this();
        auto sub = std::make_shared<Subscription>();
        ref.onDispose([sub] { sub->cancel(); });
        *sub = source->subscribe(
            [weak, token](T v) {
                if (auto e = weak.lock())
                    static_cast<StreamElement&>(*e).settle(
                        token, AsyncValue<T>::data(std::move(v)));
            },
            [weak, token](std::exception_ptr x) {
                if (auto e = weak.lock())
                    static_cast<StreamElement&>(*e).settle(token, AsyncValue<T>::error(x));
            });
    }

private:
    Fn fn_;
};

template <typename T> class StreamProvider final : public NodeKind<StreamElement<T>> {
public:
    using NodeKind<StreamElement<T>>::NodeKind;
};

// The setter of a mutable node.
template <typename T> class StateController {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual T get() const = 0;
        virtual void set(T v) = 0;
    };
    explicit StateController(std::weak_ptr<ElementBase> e)
        : e_(std::move(e))
    {
    }
    T state() const { return host().get(); }
    void set(T v) const { host().set(std::move(v)); }
    template <typename F> void update(F f) const { set(f(state())); }

private:
    Host& host() const
    {
        auto e = e_.lock();
        if (!e || e->isDisposed())
            throw StateError("The mutable node is disposed");
        return dynamic_cast<Host&>(*e);
    }
    std::weak_ptr<ElementBase> e_;
};

// Mutable node: its computation gives the initial value; the setter replaces it. Watchers
// hear of a new value unless it is the same one.
template <typename T>
class StateElement final : public ComputedElement<T>, public StateController<T>::Host {
public:
    StateElement(ContainerCore* c, const ProviderBase* p, typename ComputedElement<T>::Fn fn)
        : ComputedElement<T>(c, p, std::move(fn), NotifyRule::whenNotIdentical)
    {
    }
    StateController<T> controller() { return StateController<T>(this->weak_from_this()); }
    T get() const override { return this->current(); }
    void set(T v) override
    {
        ContainerCore::Batch batch(this->core());
        this->ensureFresh();
        this->setValue(std::move(v));
    }
};

template <typename T> class StateProvider final : public NodeKind<StateElement<T>> {
public:
    using NodeKind<StateElement<T>>::NodeKind;
};

} // namespace dravik
