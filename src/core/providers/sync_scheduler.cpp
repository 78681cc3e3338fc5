#include "core/providers/sync_scheduler.h"

#include "core/providers/sync_controller_node.h"

namespace dravik {

namespace {

// Hands every request to the sync controller, creating it on the first write if nothing
// has touched it yet.
class ControllerScheduler final : public SyncScheduler {
public:
    explicit ControllerScheduler(Ref ref)
        : ref_(std::move(ref))
    {
    }
    void scheduleSync() override
    {
        // A write finishing while the container goes: the run is over, nothing to push.
        if (!ref_.mounted())
            return;
        ref_.controller(syncControllerProvider).scheduleSync();
    }

private:
    Ref ref_;
};

} // namespace

std::shared_ptr<SyncScheduler> createSyncScheduler(Ref& ref)
{
    return std::make_shared<ControllerScheduler>(ref);
}

const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider(
    "syncSchedulerProvider", [](Ref& ref) { return createSyncScheduler(ref); });

} // namespace dravik
