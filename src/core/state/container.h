#pragma once

// `ProviderContainer`: holds the state of every node for one run of the interface. Its
// rules are described in core/state/state.h.

#include "core/state/element.h"
#include "core/state/ref.h"
#include "core/state/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dravik {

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
    // counts as watched: it is kept up to date and, if auto-disposed, kept alive. Once the
    // container is gone the subscription is no longer active.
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

} // namespace dravik
