#pragma once

#include "core/state/state.h"

#include <memory>

namespace dravik {

// The one way writers (sheets, tiles, the materializer) ask for a sync after a local
// write: `ref.read(syncSchedulerProvider)->scheduleSync()`. The sync controller's
// debounced `scheduleSync` answers it once connected in `createSyncScheduler`.
class SyncScheduler {
public:
    virtual ~SyncScheduler() = default;
    virtual void scheduleSync() = 0;
};

// Builds the scheduler for the node below. Until the sync controller is connected there, a
// call asks for nothing (the next start, resume or periodic sync pushes the writes).
std::shared_ptr<SyncScheduler> createSyncScheduler(Ref& ref);

extern const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider;

} // namespace dravik
