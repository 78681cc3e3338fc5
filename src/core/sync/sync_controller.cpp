#include "core/sync/sync_controller.h"

#include "core/sync/api_exception.h"
#include "core/sync/event_stream.h"
#include "core/sync/sync_engine.h"

#include <QCoreApplication>

namespace dravik {

SyncController::SyncController(SyncEngine& engine, NetworkFactory streamNetwork)
    : engine_(engine)
    , streamNetwork_(std::move(streamNetwork))
{
}

SyncController::~SyncController()
{
    dispose();
    *alive_ = false;
}

void SyncController::setOnStateChanged(std::function<void(SyncStatus)> listener)
{
    onStateChanged_ = std::move(listener);
}

void SyncController::setOnSignedOutByServer(std::function<void()> listener)
{
    onSignedOutByServer_ = std::move(listener);
}

std::function<void()> SyncController::guarded(std::function<void()> action)
{
    std::weak_ptr<bool> alive = alive_;
    return [alive, action = std::move(action)] {
        const auto a = alive.lock();
        if (a && *a)
            action();
    };
}

void SyncController::build()
{
    state_ = SyncStatus::idle;
    disposed_ = false;
    periodic_ = clock().periodic(periodicInterval, guarded([this] { _backgroundSync(); }));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), guarded([this] { _ensureStream(); }), Qt::QueuedConnection);
}

void SyncController::dispose()
{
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
    if (onStateChanged_)
        onStateChanged_(s);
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
    const std::shared_ptr<bool> alive = alive_;
    std::optional<QString> result;
    bool signedOutByServer = false;
    try {
        const bool configured = co_await engine_.isConfigured();
        if (!*alive)
            co_return std::nullopt;
        if (!configured) {
            setState(SyncStatus::offline);
            co_return std::nullopt;
        }
        co_await _ensureStream();
        if (!*alive)
            co_return std::nullopt;
        setState(SyncStatus::syncing);
        co_await engine_.syncNow();
        if (!*alive)
            co_return std::nullopt;
        setState(SyncStatus::ok);
        co_return std::nullopt;
    } catch (const ApiException& e) {
        if (e.status() == 401) {
            signedOutByServer = true;
            result = e.message();
        } else {
            result = e.toString();
        }
    } catch (const std::exception& e) {
        result = QString::fromUtf8(e.what());
    } catch (...) {
        result = QStringLiteral("unknown error");
    }
    if (!*alive)
        co_return result;
    if (signedOutByServer)
        co_await _handleSignedOut();
    else
        setState(SyncStatus::error);
    co_return result;
}

QCoro::Task<> SyncController::_backgroundSync()
{
    const std::shared_ptr<bool> alive = alive_;
    bool signedOutByServer = false;
    try {
        if (!co_await engine_.isConfigured())
            co_return;
        if (!*alive)
            co_return;
        co_await engine_.syncNow();
        if (*alive)
            setState(SyncStatus::ok);
    } catch (const ApiException& e) {
        signedOutByServer = e.status() == 401;
    } catch (...) {
        // Background failures leave the state as it was.
    }
    if (signedOutByServer && *alive)
        co_await _handleSignedOut();
}

void SyncController::scheduleSync()
{
    debounce_ = clock().singleShot(debounceDelay, guarded([this] { _backgroundSync(); }));
}

void SyncController::onSignedOut()
{
    dropStream();
    setState(SyncStatus::offline);
}

QCoro::Task<> SyncController::_handleSignedOut()
{
    const std::shared_ptr<bool> alive = alive_;
    dropStream();
    try {
        co_await engine_.logout();
    } catch (...) {
        // Signed out all the same as far as this run is concerned.
    }
    if (!*alive)
        co_return;
    setState(SyncStatus::offline);
    if (onSignedOutByServer_)
        onSignedOutByServer_();
}

QCoro::Task<> SyncController::_ensureStream()
{
    const std::shared_ptr<bool> alive = alive_;
    std::optional<SyncCredentials> creds;
    try {
        creds = co_await engine_.credentials();
    } catch (...) {
        co_return;
    }
    if (!*alive || disposed_)
        co_return;
    if (!creds) {
        dropStream();
        co_return;
    }
    if (stream_ && streamToken_ == creds->token)
        co_return;
    dropStream();
    streamToken_ = creds->token;
    stream_ = std::make_unique<SyncEventStream>(creds->server, creds->token,
        guarded([this] { _backgroundSync(); }), guarded([this] { _handleSignedOut(); }),
        streamNetwork_);
    stream_->start();
}

} // namespace dravik
