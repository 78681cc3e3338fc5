#pragma once

#include "core/state/state_scope.h"

#include <QObject>

#include <functional>

namespace dravik {

// A view model that recomputes everything it shows from several nodes: the changes of one
// turn (a write touches many nodes at once) end in one call of `refresh` on the next turn.
// Kept as the view model's last member, like a `StateScope`: the subscriptions close and a
// queued call is dropped when it goes.
//
//   updates_.watch(c, monthExpensesProvider);
//   void Model::refresh() { updates_.markFresh(); ... }
class QueuedRefresh : public QObject {
    Q_OBJECT

public:
    explicit QueuedRefresh(std::function<void()> refresh, QObject* parent = nullptr);
    ~QueuedRefresh() override;

    // Queues a refresh after every notified change of `p` (errors included).
    template <NodeDeclaration P> void watch(ProviderContainer& c, const P& p)
    {
        scope_.watch(c, p, [this] { schedule(); });
    }
    // Queues one refresh unless one is already queued.
    void schedule();
    // The owner just refreshed: a queued refresh has nothing left to do.
    void markFresh() { queued_ = false; }
    bool queued() const { return queued_; }

private:
    std::function<void()> refresh_;
    bool queued_ = false;
    StateScope scope_;
};

} // namespace dravik
