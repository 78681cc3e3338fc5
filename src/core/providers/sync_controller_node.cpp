#include "core/providers/sync_controller_node.h"

#include "core/providers/background_work.h"
#include "core/providers/service_nodes.h"
#include "core/providers/store_nodes.h"
#include "core/sync/sync_engine.h"

#include <QPointer>

namespace dravik {

namespace {

QCoro::Task<std::optional<QString>> nothingToSync()
{
    co_return std::nullopt;
}

QCoro::Task<> nothingToDo()
{
    co_return;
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
    auto clock = node.read(clockProvider);
    const QPointer<BackgroundWork> work = node.read(backgroundWorkProvider).get();
    auto sync = std::make_shared<SyncController>(
        *engine, *clock, streamNetwork_, [work](QCoro::Task<> task) {
            // Once the run's background work is gone (shutdown), the task just runs out.
            if (work)
                work->start(std::move(task));
        });
    // Work still under way when the node goes may finish later; it no longer has a node
    // to tell. The controller is the context: the connections go with it.
    QObject::connect(
        sync.get(), &SyncController::stateChanged, sync.get(), [this, node](SyncStatus s) {
            if (node.mounted())
                setState(s);
        });
    QObject::connect(sync.get(), &SyncController::signedOutByServer, sync.get(), [node] {
        if (node.mounted())
            node.invalidate(authStateProvider);
    });
    sync->build();
    node.onDispose([sync] { sync->dispose(); });
    // The old controller (after an invalidation) goes before the engine it refers to.
    sync_ = std::move(sync);
    engine_ = std::move(engine);
    clock_ = std::move(clock);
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

QCoro::Task<> SyncControllerNode::handleUnauthorized()
{
    if (!sync_ || !ref().mounted())
        return nothingToDo();
    return sync_->handleUnauthorized();
}

const NotifierProvider<SyncControllerNode> syncControllerProvider("syncControllerProvider");

QCoro::Task<std::optional<QString>> foregroundSync(ProviderContainer& container)
{
    return container.controller(syncControllerProvider).syncNow();
}

} // namespace dravik
