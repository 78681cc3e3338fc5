#include "core/providers/sync_controller_node.h"

#include "core/providers/store_nodes.h"
#include "core/sync/sync_engine.h"

namespace dravik {

namespace {
QCoro::Task<std::optional<QString>> nothingToSync()
{
    co_return std::nullopt;
}
} // namespace

SyncControllerNode::SyncControllerNode(NetworkFactory streamNetwork)
    : streamNetwork_(std::move(streamNetwork))
{
}

SyncControllerNode::~SyncControllerNode() = default;

SyncStatus SyncControllerNode::build()
{
    const Ref node = ref();
    auto engine = node.read(syncEngineProvider);
    auto sync = std::make_shared<SyncController>(*engine, streamNetwork_);
    // Work still under way when the node goes may finish later; it no longer has a node
    // to tell.
    sync->setOnStateChanged([this, node](SyncStatus s) {
        if (node.mounted())
            setState(s);
    });
    sync->setOnSignedOutByServer([node] {
        if (node.mounted())
            node.invalidate(authStateProvider);
    });
    sync->build();
    node.onDispose([sync] { sync->dispose(); });
    // The old controller (after an invalidation) goes before the engine it refers to.
    sync_ = std::move(sync);
    engine_ = std::move(engine);
    return SyncStatus::idle;
}

QCoro::Task<std::optional<QString>> SyncControllerNode::syncNow()
{
    if (!sync_ || !ref().mounted())
        return nothingToSync();
    return sync_->syncNow();
}

void SyncControllerNode::scheduleSync()
{
    // A disposed controller must not arm a new timer.
    if (sync_ && ref().mounted())
        sync_->scheduleSync();
}

void SyncControllerNode::onSignedOut()
{
    if (sync_ && ref().mounted())
        sync_->onSignedOut();
}

const NotifierProvider<SyncControllerNode> syncControllerProvider("syncControllerProvider");

QCoro::Task<std::optional<QString>> foregroundSync(ProviderContainer& container)
{
    return container.controller(syncControllerProvider).syncNow();
}

} // namespace dravik
