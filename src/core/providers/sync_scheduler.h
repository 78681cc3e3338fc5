#pragma once

#include "core/state/state.h"

#include <memory>

namespace dravik {

// The one way writers (sheets, tiles, the materializer) ask for a sync after a local
// write: `ref.read(syncSchedulerProvider)->scheduleSync()`. It reaches the debounced
// `scheduleSync` of the controller of `syncControllerProvider`; tests override the node.
class SyncScheduler {
public:
    virtual ~SyncScheduler() = default;
    virtual void scheduleSync() = 0;
};

// Builds the scheduler for the node below. Once the container is disposed a call asks for
// nothing.
std::shared_ptr<SyncScheduler> createSyncScheduler(Ref& ref);

extern const Provider<std::shared_ptr<SyncScheduler>> syncSchedulerProvider;

} // namespace dravik
