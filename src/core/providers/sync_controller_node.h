#pragma once

#include "core/state/state.h"
#include "core/sync/network.h"
#include "core/sync/sync_controller.h"
#include "core/sync/sync_status.h"

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

class Clock;
class SyncEngine;

// The node's side of the one `SyncController` of the run. The controller's status is the
// node's state, a sign-out forced by the server invalidates `authStateProvider`, the syncs
// that timers and live events start are background work of the run, and the timers and the
// event stream end with the node (so with the container).
class SyncControllerNode : public Controller<SyncStatus> {
public:
    explicit SyncControllerNode(NetworkFactory streamNetwork = defaultNetworkFactory());
    ~SyncControllerNode() override;

    // Creates the controller on the engine of `syncEngineProvider` (read, not watched: the
    // engine is the same for the whole run) and starts its timers; the state is `idle`.
    SyncStatus build() override;

    // Foreground sync: what went wrong, or nothing (success, or not signed in). Virtual so
    // that tests of the window can see the syncs it asks for.
    virtual QCoro::Task<std::optional<QString>> syncNow();
    // A background sync one second from now, replacing a request that has not fired yet.
    void scheduleSync();
    // The person signs out from the account card: the stream stops, the state turns offline.
    void onSignedOut();
    // A 401 met by other background work: signs out as the controller's own syncs do.
    QCoro::Task<> handleUnauthorized();

    // Null before the first build.
    SyncController* syncController() const { return sync_.get(); }

private:
    NetworkFactory streamNetwork_;
    // Declared before the controller, which refers to them, so they go last.
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<SyncEngine> engine_;
    std::shared_ptr<SyncController> sync_;
};

extern const NotifierProvider<SyncControllerNode> syncControllerProvider;

// The foreground sync the window asks for: the first one at start (after the materializer
// has run) and the one on every return to the foreground. The caller does not show the
// result; the status node shows the outcome. `container` must outlive only the call: the
// task itself ends quietly if the container goes while it waits.
QCoro::Task<std::optional<QString>> foregroundSync(ProviderContainer& container);

} // namespace dravik
