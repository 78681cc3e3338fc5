#pragma once

// The one way view models follow state nodes.
//
// A view model keeps a `StateScope` as its last member (or as a child) and watches the nodes
// it shows through it; the callback reads the nodes again and emits the view model's own
// change signals:
//
//   scope_.watch(container, todayProvider, [this] { emit todayChanged(); });
//
// The subscriptions close when the scope goes, so nothing reaches a view model that is gone,
// whichever of the two (view model or container) goes first. A scope only listens: the
// nodes it watches stay alive exactly as long as it does (auto-disposed ones included).

#include "core/state/state.h"

#include <QObject>

#include <functional>
#include <vector>

namespace dravik {

class StateScope : public QObject {
    Q_OBJECT

public:
    explicit StateScope(QObject* parent = nullptr);
    ~StateScope() override;

    // Calls `onChange` after every notified change of `p` (errors included).
    template <NodeDeclaration P>
    void watch(ProviderContainer& c, const P& p, std::function<void()> onChange)
    {
        using V = typename P::Value;
        subs_.push_back(c.listen(
            p, [onChange](const std::optional<V>&, const V&) { onChange(); }, false,
            [onChange](std::exception_ptr) { onChange(); }));
    }
    // Closes every subscription.
    void clear();

private:
    std::vector<ProviderSubscription> subs_;
};

// `read(container)`, or `fallback` when the read throws (a node that failed before it ever
// had a value): screens show that instead of an error.
// GCC 12 at -O3 takes the move of an empty std::optional fallback out of the handler for a
// read of its value (a known false -Wmaybe-uninitialized); nothing else is silenced here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <typename T, typename Read> T readOr(ProviderContainer& container, T fallback, Read read)
{
    try {
        return read(container);
    } catch (...) {
        return fallback;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// The last data of the async node `p`, kept through its reloads and errors, or `fallback`
// while it never had any (or when the read throws): the value rule of the screens.
template <NodeDeclaration P, typename T>
T lastValue(ProviderContainer& container, const P& p, T fallback)
{
    return readOr(container, fallback, [&p, &fallback](ProviderContainer& c) {
        auto data = c.read(p).valueOrNull();
        return data ? std::move(*data) : fallback;
    });
}

} // namespace dravik
