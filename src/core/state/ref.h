#pragma once

// `Ref`: what a node's computation or controller holds to reach other nodes. Also the two
// steps every operation starts with, shared with the container: find a node's element
// brought up to date, and add a listener to it.

#include "core/state/element.h"
#include "core/state/subscription.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>

namespace dravik {

template <typename P>
concept NodeDeclaration = std::derived_from<P, ProviderBase> && requires
{
    typename P::Element;
    typename P::Value;
};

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
    ProviderSubscription sub(e.addListener(onChange, onError));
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
