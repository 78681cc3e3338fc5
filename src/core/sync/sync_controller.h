#pragma once

#include "core/sync/network.h"
#include "core/sync/sync_status.h"
#include "core/utils/clock.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

class SyncEngine;
class SyncEventStream;

// Starts a task that nobody awaits. The owner of the run passes one that registers the
// task, so that shutdown waits for it.
using TaskStarter = std::function<void(QCoro::Task<>)>;

// Decides when the engine syncs and publishes the outcome as a SyncStatus: foreground syncs
// on request, a background sync one second after the last of a burst of writes, every 60
// seconds and on every live event; owns the event stream of the signed-in account; turns a
// 401 into a sign-out. Failures never escape: they end in a state.
class SyncController : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds periodicInterval{60'000};
    static constexpr std::chrono::milliseconds debounceDelay{1'000};

    // The engine and the clock must outlive the controller. `streamNetwork` makes the HTTP
    // client of each event-stream connection; `startTask` starts the syncs that timers and
    // live events ask for (by default they just run).
    SyncController(SyncEngine& engine, Clock& clock,
        NetworkFactory streamNetwork = defaultNetworkFactory(), TaskStarter startTask = {});
    ~SyncController() override;

    // The first state is idle. Starts the periodic timer and, once the current work is done,
    // opens the event stream if someone is signed in.
    void build();
    // Cancels the timers and stops the event stream.
    void dispose();

    SyncStatus state() const { return state_; }
    // Syncs that failed one after another since the last that went through (foreground and
    // background alike; a sign-out starts again from none), and why the last of them failed.
    int failuresInARow() const { return failuresInARow_; }
    const std::optional<SyncFailure>& lastFailure() const { return lastFailure_; }
    // Background failures this many in a row are shown, not only the foreground ones.
    static constexpr int kFailuresShown = 3;
    bool hasEventStream() const { return stream_ != nullptr; }

    // Foreground sync: what went wrong, or nothing (success, or not signed in).
    QCoro::Task<std::optional<QString>> syncNow();
    // A background sync one second from now, replacing a request that has not fired yet.
    void scheduleSync();
    // The person signs out: the stream stops and the state turns offline at once.
    void onSignedOut();
    // The server refused the token (a 401 met elsewhere): signs out as the controller's own
    // syncs do.
    QCoro::Task<> handleUnauthorized();

signals:
    // Every new state; a state set to the value it has is no change.
    void stateChanged(SyncStatus status);
    // The signed-in state changed under the person (a 401): whatever shows it is stale.
    void signedOutByServer();
    // A sync ended, whatever its outcome: what waits to be synced may have changed.
    void attemptEnded();

private:
    QCoro::Task<> _backgroundSync();
    // A live event: one background sync, or one more after the one it asked for before.
    void onChangeAnnounced();
    QCoro::Task<> _announcedSyncs();
    QCoro::Task<> _handleSignedOut();
    QCoro::Task<> _ensureStream();
    void start(QCoro::Task<> task);
    void setState(SyncStatus s);
    void noteOutcome(std::optional<SyncFailure> failure);
    void dropStream();

    SyncEngine& engine_;
    Clock& clock_;
    NetworkFactory streamNetwork_;
    TaskStarter startTask_;
    SyncStatus state_ = SyncStatus::idle;
    int failuresInARow_ = 0;
    std::optional<SyncFailure> lastFailure_;
    std::unique_ptr<TimerHandle> debounce_;
    std::unique_ptr<TimerHandle> periodic_;
    std::unique_ptr<SyncEventStream> stream_;
    std::optional<QString> streamToken_;
    bool disposed_ = false;
    // Live events ask for syncs through these two flags: at most the run in flight and one
    // more, whatever the server sends.
    bool announcedRunning_ = false;
    bool announcedPending_ = false;
};

} // namespace dravik
