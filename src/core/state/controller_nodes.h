#pragma once

// Controller nodes: the node's state is kept by an object of the application's own class,
// created on first use and kept across rebuilds. `AsyncNotifierProvider` holds an
// `AsyncController` (asynchronous state), `NotifierProvider` a `Controller` (plain state).

#include "core/state/node_kind.h"
#include "core/state/ref.h"
#include "core/state/typed_element.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace dravik {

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

template <typename C>
class AsyncNotifierElement final : public AsyncElement<typename C::StateType> {
    using T = typename C::StateType;

public:
    using Fn = std::function<std::unique_ptr<C>()>;

    AsyncNotifierElement(ContainerCore* c, const ProviderBase* p, const Fn& factory)
        : AsyncElement<T>(c, p)
        , controller_(factory())
    {
        detail::ControllerAccess::attach(
            static_cast<AsyncController<T>&>(*controller_), static_cast<AsyncElement<T>*>(this));
    }
    C& controller() { return *controller_; }

protected:
    void build() override
    {
        this->runAsync([this] {
            detail::ControllerAccess::setRef(
                static_cast<AsyncController<T>&>(*controller_), Ref(this));
            return controller_->build();
        });
    }

private:
    std::unique_ptr<C> controller_;
};

template <typename C> class NotifierElement final : public PlainElement<typename C::StateType> {
    using T = typename C::StateType;

public:
    using Fn = std::function<std::unique_ptr<C>()>;

    NotifierElement(ContainerCore* c, const ProviderBase* p, const Fn& factory)
        : PlainElement<T>(c, p, NotifyRule::whenNotIdentical)
        , controller_(factory())
    {
        detail::ControllerAccess::attach(
            static_cast<Controller<T>&>(*controller_), static_cast<PlainElement<T>*>(this));
    }
    C& controller() { return *controller_; }

protected:
    void build() override
    {
        detail::ControllerAccess::setRef(static_cast<Controller<T>&>(*controller_), Ref(this));
        this->setFrom([this] { return controller_->build(); });
    }

private:
    std::unique_ptr<C> controller_;
};

// Controller node with asynchronous state; the controller is created on first use.
template <typename C> class AsyncNotifierProvider final : public NodeKind<AsyncNotifierElement<C>> {
public:
    using Factory = typename AsyncNotifierElement<C>::Fn;

    explicit AsyncNotifierProvider(
        QString name, Factory factory = [] { return std::make_unique<C>(); },
        Lifetime lifetime = Lifetime::keepAlive)
        : NodeKind<AsyncNotifierElement<C>>(std::move(name), std::move(factory), lifetime)
    {
    }
};

// Controller node with plain state.
template <typename C> class NotifierProvider final : public NodeKind<NotifierElement<C>> {
public:
    using Factory = typename NotifierElement<C>::Fn;

    explicit NotifierProvider(
        QString name, Factory factory = [] { return std::make_unique<C>(); },
        Lifetime lifetime = Lifetime::keepAlive)
        : NodeKind<NotifierElement<C>>(std::move(name), std::move(factory), lifetime)
    {
    }
};

} // namespace dravik
