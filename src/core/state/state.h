#pragma once

// The state container: named nodes declared once as global constants, one container that
// holds their states, and the handle (`Ref`) through which computations and controllers
// reach other nodes.
//
//   inline const auto counterProvider = StateProvider<int>("counterProvider",
//       [](Ref&) { return 0; });
//   inline const auto doubledProvider = Provider<int>("doubledProvider",
//       [](Ref& ref) { return 2 * ref.watch(counterProvider); });
//
//   ProviderContainer c;
//   c.read(doubledProvider);                 // 0, both nodes created now
//   c.controller(counterProvider).set(4);    // doubledProvider is computed again: 8
//
// Kinds: `Provider` (computed), `FutureProvider` (asynchronous computed, a QCoro task),
// `StreamProvider` (subscribes a `Source`), `StateProvider` (mutable), and controller nodes
// `AsyncNotifierProvider` (an `AsyncController`) and `NotifierProvider` (a `Controller`).
// Asynchronous kinds hold an `AsyncValue`.
//
// Rules kept by the container:
// - a node has no state until first read or watched; every node then stays until the
//   container goes, except nodes declared with `Lifetime::autoDispose`, which go as soon as
//   nothing watches or listens to them;
// - a computation's watches are collected anew on each run;
// - watchers are told of a change: for computed nodes when the new value is not equal to
//   the old one; for mutable nodes and plain controllers when it is not the same value
//   (for value types: scalars and shared pointers compare, anything else always counts as
//   new); for asynchronous nodes on every new state except loading to loading;
// - invalidation runs the on-dispose hooks at once; the node is computed again before its
//   next read, and right away when anything watches it;
// - only the newest run of an asynchronous computation sets the state; a controller's own
//   `setState` also supersedes a run still in flight;
// - the error of a computed node is raised again to whoever reads or watches it;
// - disposing the container runs every on-dispose hook, watchers before what they watch.
//
// Everything runs on the thread of the event loop that owns the container. A coroutine that
// keeps its `Ref` (take it by value) may outlive its node: operations on it then raise
// `StateError`, and results it produces are dropped.

#include "core/state/async_value.h"
#include "core/state/element.h"
#include "core/state/source.h"

#include <qcoro/qcorotask.h>

#include <concepts>
#include <optional>
#include <type_traits>

namespace dravik {

enum class Lifetime { keepAlive, autoDispose };

template <typename P>
concept NodeDeclaration = std::derived_from<P, ProviderBase> && requires
{
    typename P::Element;
    typename P::Value;
};

class ProviderSubscription;

// A node computation's or controller's view of the graph.
class Ref {
public:
    Ref() = default;
    explicit Ref(ElementBase* self)
        : self_(self->weak_from_this())
        , generation_(self->generation())
    {
    }

    // The node's current value (asynchronous nodes: their state); this run depends on it.
    template <NodeDeclaration P> typename P::Value watch(const P& p) const;
    // The node's current value, without depending on it.
    template <NodeDeclaration P> typename P::Value read(const P& p) const;
    // The controller of a controller node, or the setter of a mutable node.
    template <NodeDeclaration P> decltype(auto) controller(const P& p) const;
    // Calls `onChange(previous, next)` on every notified change until this run ends.
    template <NodeDeclaration P, typename F> void listen(const P& p, F onChange) const;
    void invalidate(const ProviderBase& p) const;
    void invalidateSelf() const;
    // Runs `hook` when the state this run produced is discarded or the container goes.
    void onDispose(std::function<void()> hook) const;
    // False once the node is gone.
    bool mounted() const;

private:
    std::shared_ptr<ElementBase> lock() const;
    std::weak_ptr<ElementBase> self_;
    std::uint64_t generation_ = 0;
};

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
    struct Listener {
        std::function<void(const std::optional<V>&, const V&)> onChange;
        std::function<void(std::exception_ptr)> onError;
        bool active = true;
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
        std::optional<V> prev = std::move(value_);
        const bool hadError = error_ != nullptr;
        value_ = std::move(next);
        error_ = nullptr;
        bool notify = force_ || !prev || hadError || differs(*prev, *value_);
        if constexpr (detail::IsAsyncValue<V>::value) {
            if (prev && prev->isLoading() && value_->isLoading())
                notify = false;
        }
        force_ = false;
        if (!notify)
            return;
        changed();
        for (const auto& l : listeners_) {
            if (!l->onChange)
                continue;
            core().enqueueCall([l, prev, cur = *value_] {
                if (l->active)
                    l->onChange(prev, cur);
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
    std::uint64_t beginLoading()
    {
        ++token_;
        setKeepingData(AsyncValue<T>::loading());
        return token_;
    }

    void runTask(std::uint64_t token, QCoro::Task<T> task)
    {
        detail::finishAsync<T>(this->weak_from_this(), token, std::move(task));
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

// --- node kinds ----------------------------------------------------------------------------

// Computed node: a synchronous function of other nodes.
template <typename T> class Provider final : public ProviderBase {
public:
    using Value = T;
    using Fn = std::function<T(Ref&)>;

    class Element final : public TypedElement<T> {
    public:
        Element(ContainerCore* c, const ProviderBase* p, Fn fn)
            : TypedElement<T>(c, p, NotifyRule::whenNotEqual)
            , fn_(std::move(fn))
        {
        }

    protected:
        void build() override
        {
            Ref ref(this);
            std::optional<T> v;
            try {
                v.emplace(fn_(ref));
            } catch (...) {
                this->setError(std::current_exception());
                return;
            }
            this->setValue(std::move(*v));
        }

    private:
        Fn fn_;
    };

    Provider(QString name, Fn fn, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , fn_(std::move(fn))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, fn_);
    }
    Override overrideWith(Fn fn) const
    {
        return {
            this, [this, fn](ContainerCore* c) { return std::make_shared<Element>(c, this, fn); }};
    }
    Override overrideWithValue(T v) const
    {
        return overrideWith([v](Ref&) { return v; });
    }

private:
    Fn fn_;
};

// Asynchronous computed node: one task per computation. The function takes its `Ref` by
// value, since the coroutine outlives the call.
template <typename T> class FutureProvider final : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Fn = std::function<QCoro::Task<T>(Ref)>;

    class Element final : public AsyncElement<T> {
    public:
        Element(ContainerCore* c, const ProviderBase* p, Fn fn)
            : AsyncElement<T>(c, p)
            , fn_(std::move(fn))
        {
        }

    protected:
        void build() override
        {
            const auto token = this->beginLoading();
            std::optional<QCoro::Task<T>> task;
            try {
                task.emplace(fn_(Ref(this)));
            } catch (...) {
                this->settle(token, AsyncValue<T>::error(std::current_exception()));
                return;
            }
            this->runTask(token, std::move(*task));
        }

    private:
        Fn fn_;
    };

    FutureProvider(QString name, Fn fn, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , fn_(std::move(fn))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, fn_);
    }
    Override overrideWith(Fn fn) const
    {
        return {
            this, [this, fn](ContainerCore* c) { return std::make_shared<Element>(c, this, fn); }};
    }

private:
    Fn fn_;
};

// Stream node: subscribes the source its computation returns; loading until the first
// value. A new computation cancels the old subscription.
template <typename T> class StreamProvider final : public ProviderBase {
public:
    using Value = AsyncValue<T>;
    using Fn = std::function<Source<T>(Ref&)>;

    class Element final : public AsyncElement<T> {
    public:
        Element(ContainerCore* c, const ProviderBase* p, Fn fn)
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
            auto sub = std::make_shared<SourceSubscription>();
            ref.onDispose([sub] { sub->cancel(); });
            *sub = source->subscribe(
                [weak, token](T v) {
                    if (auto e = weak.lock())
                        static_cast<Element&>(*e).settle(token, AsyncValue<T>::data(std::move(v)));
                },
                [weak, token](std::exception_ptr x) {
                    if (auto e = weak.lock())
                        static_cast<Element&>(*e).settle(token, AsyncValue<T>::error(x));
                });
        }

    private:
        Fn fn_;
    };

    StreamProvider(QString name, Fn fn, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , fn_(std::move(fn))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, fn_);
    }
    Override overrideWith(Fn fn) const
    {
        return {
            this, [this, fn](ContainerCore* c) { return std::make_shared<Element>(c, this, fn); }};
    }

private:
    Fn fn_;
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

// Mutable node: its computation gives the initial value; the setter replaces it.
template <typename T> class StateProvider final : public ProviderBase {
public:
    using Value = T;
    using Fn = std::function<T(Ref&)>;

    class Element final : public TypedElement<T>, public StateController<T>::Host {
    public:
        Element(ContainerCore* c, const ProviderBase* p, Fn fn)
            : TypedElement<T>(c, p, NotifyRule::whenNotIdentical)
            , fn_(std::move(fn))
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

    protected:
        void build() override
        {
            Ref ref(this);
            std::optional<T> v;
            try {
                v.emplace(fn_(ref));
            } catch (...) {
                this->setError(std::current_exception());
                return;
            }
            this->setValue(std::move(*v));
        }

    private:
        Fn fn_;
    };

    StateProvider(QString name, Fn fn, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , fn_(std::move(fn))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, fn_);
    }
    Override overrideWith(Fn fn) const
    {
        return {
            this, [this, fn](ContainerCore* c) { return std::make_shared<Element>(c, this, fn); }};
    }

private:
    Fn fn_;
};

namespace detail {
struct ControllerAccess;
}

// Base of controllers with asynchronous state. `build` gives the first state; operations
// set the state directly (`setState`, `setData`) or invalidate the node so `build` runs
// again. The object stays the same across rebuilds.
template <typename T> class AsyncController {
public:
    using StateType = T;
    virtual ~AsyncController() = default;
    virtual QCoro::Task<T> build() = 0;

    AsyncValue<T> state() const { return element_->current(); }

protected:
    // The node's handle; `build` watches through it, operations read.
    const Ref& ref() const { return ref_; }
    void setState(AsyncValue<T> next) { element_->setDirect(std::move(next)); }
    void setData(T value) { setState(AsyncValue<T>::data(std::move(value))); }
    void invalidateSelf() const { ref_.invalidateSelf(); }

private:
    friend struct detail::ControllerAccess;
    AsyncElement<T>* element_ = nullptr;
    Ref ref_;
};

// The plain-state element behind a `Controller`.
template <typename T> class PlainElement : public TypedElement<T> {
public:
    using TypedElement<T>::TypedElement;
    void setDirect(T v)
    {
        if (this->isDisposed())
            throw StateError(this->provider().name().toStdString() + " is disposed");
        ContainerCore::Batch batch(this->core());
        this->setValue(std::move(v));
    }
};

// Base of controllers with plain state: a synchronous `build` and a plain value.
template <typename T> class Controller {
public:
    using StateType = T;
    virtual ~Controller() = default;
    virtual T build() = 0;

    T state() const { return element_->current(); }

protected:
    const Ref& ref() const { return ref_; }
    void setState(T next) { element_->setDirect(std::move(next)); }
    void invalidateSelf() const { ref_.invalidateSelf(); }

private:
    friend struct detail::ControllerAccess;
    PlainElement<T>* element_ = nullptr;
    Ref ref_;
};

namespace detail {
struct ControllerAccess {
    template <typename C, typename E> static void attach(C& c, E* element) { c.element_ = element; }
    template <typename C> static void setRef(C& c, Ref ref) { c.ref_ = std::move(ref); }
};
} // namespace detail

// Controller node with asynchronous state; the controller is created on first use.
template <typename C> class AsyncNotifierProvider final : public ProviderBase {
public:
    using T = typename C::StateType;
    using Value = AsyncValue<T>;
    using Factory = std::function<std::unique_ptr<C>()>;

    class Element final : public AsyncElement<T> {
    public:
        Element(ContainerCore* c, const ProviderBase* p, const Factory& f)
            : AsyncElement<T>(c, p)
            , controller_(f())
        {
            detail::ControllerAccess::attach(static_cast<AsyncController<T>&>(*controller_),
                static_cast<AsyncElement<T>*>(this));
        }
        C& controller() { return *controller_; }

    protected:
        void build() override
        {
            const auto token = this->beginLoading();
            detail::ControllerAccess::setRef(
                static_cast<AsyncController<T>&>(*controller_), Ref(this));
            std::optional<QCoro::Task<T>> task;
            try {
                task.emplace(controller_->build());
            } catch (...) {
                this->settle(token, AsyncValue<T>::error(std::current_exception()));
                return;
            }
            this->runTask(token, std::move(*task));
        }

    private:
        std::unique_ptr<C> controller_;
    };

    explicit AsyncNotifierProvider(
        QString name, Factory factory = [] { return std::make_unique<C>(); },
        Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , factory_(std::move(factory))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, factory_);
    }
    Override overrideWith(Factory f) const
    {
        return {
            this, [this, f](ContainerCore* c) { return std::make_shared<Element>(c, this, f); }};
    }

private:
    Factory factory_;
};

// Controller node with plain state.
template <typename C> class NotifierProvider final : public ProviderBase {
public:
    using T = typename C::StateType;
    using Value = T;
    using Factory = std::function<std::unique_ptr<C>()>;

    class Element final : public PlainElement<T> {
    public:
        Element(ContainerCore* c, const ProviderBase* p, const Factory& f)
            : PlainElement<T>(c, p, NotifyRule::whenNotIdentical)
            , controller_(f())
        {
            detail::ControllerAccess::attach(
                static_cast<Controller<T>&>(*controller_), static_cast<PlainElement<T>*>(this));
        }
        C& controller() { return *controller_; }

    protected:
        void build() override
        {
            detail::ControllerAccess::setRef(static_cast<Controller<T>&>(*controller_), Ref(this));
            std::optional<T> v;
            try {
                v.emplace(controller_->build());
            } catch (...) {
                this->setError(std::current_exception());
                return;
            }
            this->setValue(std::move(*v));
        }

    private:
        std::unique_ptr<C> controller_;
    };

    explicit NotifierProvider(
        QString name, Factory factory = [] { return std::make_unique<C>(); },
        Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , factory_(std::move(factory))
    {
    }
    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const override
    {
        return std::make_shared<Element>(c, this, factory_);
    }
    Override overrideWith(Factory f) const
    {
        return {
            this, [this, f](ContainerCore* c) { return std::make_shared<Element>(c, this, f); }};
    }

private:
    Factory factory_;
};

// --- the container -------------------------------------------------------------------------

// Keeps a listener on a node until closed or destroyed.
class ProviderSubscription {
public:
    ProviderSubscription() = default;
    ProviderSubscription(std::weak_ptr<ElementBase> e, std::shared_ptr<void> entry)
        : element_(std::move(e))
        , entry_(std::move(entry))
    {
    }
    ProviderSubscription(ProviderSubscription&& o) noexcept = default;
    ProviderSubscription& operator=(ProviderSubscription&& o) noexcept
    {
        if (this != &o) {
            close();
            element_ = std::move(o.element_);
            entry_ = std::move(o.entry_);
        }
        return *this;
    }
    ~ProviderSubscription() { close(); }

    void close()
    {
        auto entry = std::exchange(entry_, nullptr);
        if (auto e = element_.lock(); e && entry && !e->isDisposed())
            e->removeListener(entry.get());
        element_.reset();
    }
    bool active() const { return entry_ != nullptr && !element_.expired(); }

private:
    std::weak_ptr<ElementBase> element_;
    std::shared_ptr<void> entry_;
};

namespace detail {

template <NodeDeclaration P> typename P::Element& freshElement(ContainerCore& core, const P& p)
{
    auto& e = core.elementFor(p);
    e.ensureFresh();
    return static_cast<typename P::Element&>(e);
}

template <NodeDeclaration P>
ProviderSubscription listenTo(ContainerCore& core, const P& p,
    std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> onChange,
    std::function<void(std::exception_ptr)> onError, bool fireImmediately)
{
    ContainerCore::Batch batch(core);
    auto& e = freshElement(core, p);
    auto entry = e.addListener(onChange, onError);
    ProviderSubscription sub(e.weak_from_this(), entry);
    if (fireImmediately) {
        if (auto err = e.storedError()) {
            if (onError)
                onError(err);
        } else if (onChange) {
            onChange(std::nullopt, e.current());
        }
    }
    return sub;
}

} // namespace detail

// Holds the state of every node; lives as long as the root of the interface.
class ProviderContainer {
public:
    explicit ProviderContainer(std::vector<Override> overrides = {})
        : core_(std::make_unique<ContainerCore>(std::move(overrides)))
    {
    }
    ~ProviderContainer() { dispose(); }
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <NodeDeclaration P> typename P::Value read(const P& p)
    {
        ContainerCore::Batch batch(*core_);
        auto& e = detail::freshElement(*core_, p);
        core_->scheduleAutoDisposeCheck(&e);
        return e.current();
    }

    template <NodeDeclaration P> decltype(auto) controller(const P& p)
    {
        ContainerCore::Batch batch(*core_);
        return detail::freshElement(*core_, p).controller();
    }

    // Calls `onChange(previous, next)` on every notified change (and `onError` when a
    // computed node fails) until the subscription is closed. While it is open the node
    // counts as watched: it is kept up to date and, if auto-disposed, kept alive.
    template <NodeDeclaration P>
    ProviderSubscription listen(const P& p,
        std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)>
            onChange,
        bool fireImmediately = false, std::function<void(std::exception_ptr)> onError = {})
    {
        return detail::listenTo(
            *core_, p, std::move(onChange), std::move(onError), fireImmediately);
    }

    void invalidate(const ProviderBase& p)
    {
        if (auto* e = core_->existing(p))
            e->invalidate();
    }

    // Whether the node currently has a state in this container.
    bool exists(const ProviderBase& p) const { return core_->existing(p) != nullptr; }

    void dispose() { core_->disposeAll(); }

private:
    std::unique_ptr<ContainerCore> core_;
};

// --- Ref, defined now that the kinds are known ------------------------------------------

inline std::shared_ptr<ElementBase> Ref::lock() const
{
    auto e = self_.lock();
    if (!e || e->isDisposed())
        throw StateError("A node's handle was used after the node was disposed");
    return e;
}

template <NodeDeclaration P> typename P::Value Ref::watch(const P& p) const
{
    auto self = lock();
    ContainerCore::Batch batch(self->core());
    auto& e = detail::freshElement(self->core(), p);
    e.addDependent(self.get(), generation_);
    return e.current();
}

template <NodeDeclaration P> typename P::Value Ref::read(const P& p) const
{
    auto self = lock();
    ContainerCore::Batch batch(self->core());
    auto& e = detail::freshElement(self->core(), p);
    self->core().scheduleAutoDisposeCheck(&e);
    return e.current();
}

template <NodeDeclaration P> decltype(auto) Ref::controller(const P& p) const
{
    auto self = lock();
    ContainerCore::Batch batch(self->core());
    return detail::freshElement(self->core(), p).controller();
}

template <NodeDeclaration P, typename F> void Ref::listen(const P& p, F onChange) const
{
    auto self = lock();
    auto sub = std::make_shared<ProviderSubscription>(
        detail::listenTo(self->core(), p, std::move(onChange), {}, false));
    self->addDisposeHook(generation_, [sub] { sub->close(); });
}

inline void Ref::invalidate(const ProviderBase& p) const
{
    auto self = lock();
    if (auto* e = self->core().existing(p))
        e->invalidate();
}

inline void Ref::invalidateSelf() const
{
    if (auto e = self_.lock(); e && !e->isDisposed())
        e->invalidate();
}

inline void Ref::onDispose(std::function<void()> hook) const
{
    auto e = self_.lock();
    if (!e || e->isDisposed()) {
        hook();
        return;
    }
    e->addDisposeHook(generation_, std::move(hook));
}

inline bool Ref::mounted() const
{
    auto e = self_.lock();
    return e && !e->isDisposed();
}

} // namespace dravik
