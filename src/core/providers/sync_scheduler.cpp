#include "core/providers/sync_scheduler.h"

namespace dravik {

namespace {

class UnconnectedScheduler final : public SyncScheduler {
public:
    void scheduleSync() override { }
};

} // namespace

// SEAM: the sync controller connects here, e.g. by returning a scheduler whose
// scheduleSync() calls ref.read(syncControllerProvider-controller).scheduleSync().
std::shared_ptr<SyncScheduler> createSyncScheduler(Ref&)
{
    return std::make_shared<UnconnectedScheduler>();
}

const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider(
    "syncSchedulerProvider", [](Ref& ref) { return createSyncScheduler(ref); });

} // namespace dravik
