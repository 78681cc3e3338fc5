#pragma once

// What every node kind shares. A kind is a `NodeKind` over its element type `E`, which
// names the node's value (`E::Value`) and the function a declaration passes (`E::Fn`: the
// computation, or a controller factory), and is made from (container, declaration, Fn).

#include "core/state/element.h"

#include <memory>
#include <utility>

namespace dravik {

enum class Lifetime { keepAlive, autoDispose };

template <typename E> class NodeKind : public ProviderBase {
public:
    using Element = E;
    using Value = typename E::Value;
    using Fn = typename E::Fn;

    NodeKind(QString name, Fn fn, Lifetime lifetime = Lifetime::keepAlive)
        : ProviderBase(std::move(name), lifetime == Lifetime::autoDispose)
        , fn_(std::move(fn))
    {
    }

    std::shared_ptr<ElementBase> createElement(ContainerCore* c) const final
    {
        return std::make_shared<E>(c, this, fn_);
    }

    // Makes the node from `fn` instead, in the container given this override.
    Override overrideWith(Fn fn) const
    {
        return {this, [this, f = std::move(fn)](ContainerCore* c) {
                    return std::make_shared<E>(c, this, f);
                }};
    }

private:
    Fn fn_;
};

} // namespace dravik
