#pragma once

#include "core/sync/network.h"
#include "core/sync/sync_status.h"
#include "core/utils/clock.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

class SyncEngine;
class SyncEventStream;

// Decides when the engine syncs and publishes the outcome as a SyncStatus: foreground syncs
// on request, a background sync one second after the last of a burst of writes, every 60
// seconds and on every live event; owns the event stream of the signed-in account; turns a
// 401 into a sign-out. Failures never escape: they end in a state.
class SyncController {
public:
    static constexpr std::chrono::milliseconds periodicInterval{60'000};
    static constexpr std::chrono::milliseconds debounceDelay{1'000};

    // The engine must outlive the controller. `streamNetwork` makes the HTTP client of each
    // event-stream connection.
    explicit SyncController(
        SyncEngine& engine, NetworkFactory streamNetwork = defaultNetworkFactory());
    ~SyncController();
    SyncController(const SyncController&) = delete;
    SyncController& operator=(const SyncController&) = delete;

    // Called with every new state; a state set to the value it has is no change.
    void setOnStateChanged(std::function<void(SyncStatus)> listener);
    // Called where the signed-in state changed under the person (a 401): the owner
    // invalidates whatever shows it.
    void setOnSignedOutByServer(std::function<void()> listener);

    // The first state is idle. Starts the periodic timer and, once the current work is done,
    // opens the event stream if someone is signed in.
    void build();
    // Cancels the timers and stops the event stream.
    void dispose();

    SyncStatus state() const { return state_; }
    bool hasEventStream() const { return stream_ != nullptr; }

    // Foreground sync: what went wrong, or nothing (success, or not signed in).
    QCoro::Task<std::optional<QString>> syncNow();
    // A background sync one second from now, replacing a request that has not fired yet.
    void scheduleSync();
    // The person signs out: the stream stops and the state turns offline at once.
    void onSignedOut();

private:
    QCoro::Task<> _backgroundSync();
    QCoro::Task<> _handleSignedOut();
    QCoro::Task<> _ensureStream();
    void setState(SyncStatus s);
    void dropStream();
    // Runs `action` later on the event loop, unless the controller is gone by then.
    std::function<void()> guarded(std::function<void()> action);

    SyncEngine& engine_;
    NetworkFactory streamNetwork_;
    SyncStatus state_ = SyncStatus::idle;
    std::function<void(SyncStatus)> onStateChanged_;
    std::function<void()> onSignedOutByServer_;
    std::unique_ptr<TimerHandle> debounce_;
    std::unique_ptr<TimerHandle> periodic_;
    std::unique_ptr<SyncEventStream> stream_;
    std::optional<QString> streamToken_;
    bool disposed_ = false;
    // Cleared on destruction; coroutines still waiting check it before touching members.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace dravik
