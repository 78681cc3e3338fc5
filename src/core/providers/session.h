#pragma once

#include "core/state/state.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

class QJSEngine;
class QQmlEngine;

namespace dravik {

class BackgroundWork;
class Clock;
class CredentialStore;
class Preferences;

// What a run is given from outside: the platform's services, or a test's fakes.
struct SessionServices {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<CredentialStore> credentials;
    // The folder of the store file; empty when the platform has none.
    QString documentsFolder;
    // The application's own data folder, for the store's snapshots; empty: none are taken.
    QString appDataFolder;
};

// The owner of one run: its services, the state container that holds them as nodes (with the
// store, which `dbProvider` creates in it) and the run's background work.
//
// Views reach it through their QML engine: the host attaches the session to the engine before
// it loads anything, and every view model that engine creates finds it there; C++ code and
// tests hand it to view models directly. Shutdown (at the latest the destructor) lets the
// background work still under way finish, within a bound, and then disposes the container.
class Session : public QObject {
    Q_OBJECT

public:
    // How long shutdown waits for background work.
    static constexpr std::chrono::milliseconds shutdownLimit{3000};

    // A service left empty makes its node fail when read. `overrides` replace further nodes
    // (tests, the screenshot renderer).
    explicit Session(
        SessionServices services, std::vector<Override> overrides = {}, QObject* parent = nullptr);
    ~Session() override;

    ProviderContainer& container() { return *container_; }
    // The run's clock (read through its node: a session without one fails here).
    Clock& clock();
    BackgroundWork& background() { return *background_; }
    // Starts `task` as background work of this run (see BackgroundWork).
    void startBackground(QCoro::Task<> task);

    // Runs the event loop until no background task runs or `limit` has passed, then disposes
    // the container. Later calls do nothing.
    void shutdown(std::chrono::milliseconds limit = shutdownLimit);

    // Makes this the session of `engine`: view models the engine creates find it. The
    // session must outlive the engine's views (the engine drops it when the session goes).
    void attach(QQmlEngine& engine);
    // The session attached to `engine`, or null.
    static Session* of(const QJSEngine* engine);
    // The session of the engine that created `viewModel`. When there is none, the engine
    // reports a QML warning naming the view model and what it misses, and the result is null.
    static Session* require(QObject* viewModel);
    // For a singleton made by `engine`: the session, or null after throwing a QML error that
    // names `typeName`.
    static Session* requireFor(QQmlEngine* engine, const char* typeName);

private:
    SessionServices services_;
    std::unique_ptr<ProviderContainer> container_;
    std::shared_ptr<BackgroundWork> background_;
    std::vector<QPointer<QQmlEngine>> engines_;
    bool shutDown_ = false;
};

} // namespace dravik
