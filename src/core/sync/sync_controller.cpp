/*
 * Runs syncs as coroutines and turns how they end into a state, a failure count and signals.
 * Timers and stream events lead to _backgroundSync, a direct request to syncNow; both ask the
 * engine whether it is configured, run its sync and hand a 401 to _handleSignedOut. _ensureStream
 * opens or replaces the event stream, whose announcements feed back into background syncs. After a
 * suspension the controller may be gone or the sign-in changed, so members are used again only
 * behind a check.
 */
#include "core/sync/sync_controller.h"

#include "core/sync/api_exception.h"
#include "core/sync/event_stream.h"
#include "core/sync/sync_engine.h"

#include <QPointer>

namespace dravik {

SyncController::SyncController(
    SyncEngine& engine, Clock& clock, NetworkFactory streamNetwork, TaskStarter startTask)
    : engine_(engine)
    , clock_(clock)
    , streamNetwork_(std::move(streamNetwork))
    , startTask_(std::move(startTask))
{
}

SyncController::~SyncController()
{
    dispose();
}

// QCoro tasks run eagerly, so the one passed here has already reached its first suspension or its
// end. Without a starter only the handle is dropped, and the coroutine carries on by itself.
void SyncController::start(QCoro::Task<> task)
{
    if (startTask_)
        startTask_(std::move(task));
}

void SyncController::build()
{
    state_ = SyncStatus::idle;
    disposed_ = false;
    // The timer handles are members: their callbacks cannot outlive the controller.
    periodic_ = clock_.periodic(periodicInterval, [this] { start(_backgroundSync()); });
    // The queued call waits for the event loop, so dispose can come first; the flag then keeps the
    // stream from being opened.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!disposed_)
                start(_ensureStream());
        },
        Qt::QueuedConnection);
}

void SyncController::dispose()
{
    // An _ensureStream suspended on the credentials finds this set when it resumes and opens no
    // stream. A sync in flight is not cancelled, but _announcedSyncs does not follow it with
    // another.
    disposed_ = true;
    debounce_.reset();
    periodic_.reset();
    dropStream();
}

void SyncController::setState(SyncStatus s)
{
    if (s == state_)
        return;
    state_ = s;
    emit stateChanged(s);
}

// Two failures and then a success take the count through 1, 2 and 0.
void SyncController::noteOutcome(std::optional<SyncFailure> failure)
{
    if (failure) {
        ++failuresInARow_;
        lastFailure_ = std::move(failure);
    } else {
        failuresInARow_ = 0;
        lastFailure_.reset();
    }
    // Emitted after the count is updated. Callers set the state first, so a stateChanged slot
    // still sees the count from before this attempt.
    emit attemptEnded();
}

void SyncController::dropStream()
{
    if (stream_)
        stream_->stop();
    stream_.reset();
    streamToken_.reset();
}

QCoro::Task<std::optional<QString>> SyncController::syncNow()
{
    const QPointer<SyncController> self(this);
    // A sign-in or sign-out while this runs sets the state itself; what this sync then
    // ends in speaks for credentials that are gone and sets nothing.
    const std::uint64_t epoch = engine_.signInEpoch();
    // The pointer is tested first because engine_ is reached through this, which dangles once the
    // controller is destroyed.
    const auto current = [&self, this, epoch] { return self && engine_.signInEpoch() == epoch; };
    std::optional<QString> result;
    std::optional<SyncFailure> failure;
    // A catch handler cannot contain co_await, so the handlers only record what happened and the
    // sign-out is awaited below them.
    bool signedOutByServer = false;
    try {
        const bool configured = co_await engine_.isConfigured();
        if (!current())
            co_return std::nullopt;
        if (!configured) {
            setState(SyncStatus::offline);
            co_return std::nullopt;
        }
        // Failing to read the credentials ends _ensureStream quietly, so the sync still goes ahead
        // without a new stream.
        co_await _ensureStream();
        if (!current())
            co_return std::nullopt;
        setState(SyncStatus::syncing);
        co_await engine_.syncNow();
        if (current()) {
            setState(SyncStatus::ok);
            noteOutcome(std::nullopt);
        }
        co_return std::nullopt;
    } catch (const ApiException& e) {
        failure = syncFailureOf(std::current_exception());
        if (e.status() == 401) {
            signedOutByServer = true;
            result = e.message();
        } else {
            result = e.toString();
        }
    } catch (const std::exception& e) {
        failure = syncFailureOf(std::current_exception());
        result = QString::fromUtf8(e.what());
    } catch (...) {
        failure = syncFailureOf(std::current_exception());
        result = QStringLiteral("unknown error");
    }
    // Not even a 401 counts then: it would sign out whoever signed in since.
    if (!current())
        co_return result;
    if (signedOutByServer) {
        co_await _handleSignedOut();
    } else {
        setState(SyncStatus::error);
        noteOutcome(std::move(failure));
    }
    co_return result;
}

QCoro::Task<> SyncController::_backgroundSync()
{
    const QPointer<SyncController> self(this);
    const std::uint64_t epoch = engine_.signInEpoch();
    const auto current = [&self, this, epoch] { return self && engine_.signInEpoch() == epoch; };
    bool signedOutByServer = false;
    std::optional<SyncFailure> failure;
    try {
        if (!co_await engine_.isConfigured())
            co_return;
        if (!current())
            co_return;
        co_await engine_.syncNow();
        // A sync dropped by a sign-out must not undo the offline state it set.
        if (current()) {
            setState(SyncStatus::ok);
            noteOutcome(std::nullopt);
        }
        co_return;
    } catch (const ApiException& e) {
        signedOutByServer = e.status() == 401;
        failure = syncFailureOf(std::current_exception());
    } catch (...) {
        // Background failures leave the state as it was; only their count and reason are
        // kept, so that one lasting past a few attempts can be shown.
        failure = syncFailureOf(std::current_exception());
    }
    if (!current())
        co_return;
    if (signedOutByServer)
        co_await _handleSignedOut();
    else
        noteOutcome(std::move(failure));
}

void SyncController::onChangeAnnounced()
{
    if (announcedRunning_) {
        announcedPending_ = true;
        return;
    }
    // Set before the coroutine is created: it may finish without suspending and clear the flag
    // itself, and setting it afterwards would block later announcements for good.
    announcedRunning_ = true;
    start(_announcedSyncs());
}

QCoro::Task<> SyncController::_announcedSyncs()
{
    const QPointer<SyncController> self(this);
    do {
        // Cleared before the sync, so an announcement during it is kept. Three arriving in one run
        // set the flag three times but cause a single further run.
        announcedPending_ = false;
        co_await _backgroundSync();
    } while (self && announcedPending_ && !disposed_);
    if (self)
        announcedRunning_ = false;
}

// Replacing the handle cancels the shot still waiting: writes at 0, 400 and 900 ms give one sync
// at 1900 ms.
void SyncController::scheduleSync()
{
    debounce_ = clock_.singleShot(debounceDelay, [this] { start(_backgroundSync()); });
}

void SyncController::onSignedOut()
{
    dropStream();
    // Reset before the state changes, so stateChanged slots already see no failures.
    failuresInARow_ = 0;
    lastFailure_.reset();
    setState(SyncStatus::offline);
}

QCoro::Task<> SyncController::handleUnauthorized()
{
    co_await _handleSignedOut();
}

QCoro::Task<> SyncController::_handleSignedOut()
{
    const QPointer<SyncController> self(this);
    // The stream stops before the logout is awaited, so it announces nothing while that is
    // pending.
    dropStream();
    try {
        co_await engine_.logout();
    } catch (...) {
        // Signed out all the same as far as this run is concerned.
    }
    if (!self)
        co_return;
    failuresInARow_ = 0;
    lastFailure_.reset();
    setState(SyncStatus::offline);
    emit signedOutByServer();
}

QCoro::Task<> SyncController::_ensureStream()
{
    const QPointer<SyncController> self(this);
    std::optional<SyncCredentials> creds;
    try {
        creds = co_await engine_.credentials();
    } catch (...) {
        co_return;
    }
    if (!self || disposed_)
        co_return;
    if (!creds) {
        dropStream();
        co_return;
    }
    // An unchanged token keeps the open connection, which makes this cheap to call before every
    // foreground sync.
    if (stream_ && streamToken_ == creds->token)
        co_return;
    // Also clears streamToken_, so the new token has to be stored after it.
    dropStream();
    streamToken_ = creds->token;
    stream_
        = std::make_unique<SyncEventStream>(creds->server, creds->token, clock_, streamNetwork_);
    // Tied to this controller: nothing arrives once it is gone.
    connect(
        stream_.get(), &SyncEventStream::changeAnnounced, this, &SyncController::onChangeAnnounced);
    connect(
        stream_.get(), &SyncEventStream::unauthorized, this, [this] { start(_handleSignedOut()); });
    // Started only once both signals are connected, so none is missed.
    stream_->start();
}

} // namespace dravik
