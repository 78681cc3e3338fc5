#pragma once

// The nodes that hold the store and the sync engine, and whether someone is signed in. The
// sync controller's node is in sync_controller_node.h.

#include "core/db/database.h"
#include "core/providers/service_nodes.h"
#include "core/state/state.h"
#include "core/sync/secret_store.h"
#include "core/sync/sync_engine.h"
#include "platform/credential_store.h"

#include <memory>

namespace dravik {

// Adapts the run's credential store to what the sync engine asks of one.
class CredentialSecretStore final : public SecretStore {
public:
    explicit CredentialSecretStore(std::shared_ptr<CredentialStore> store)
        : store_(std::move(store))
    {
    }
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        return store_->read(std::move(key));
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        return store_->write(std::move(key), std::move(value));
    }
    QCoro::Task<> remove(QString key) override { return store_->remove(std::move(key)); }

private:
    std::shared_ptr<CredentialStore> store_;
};

// Wraps a query of the store as a source for stream nodes; the subscription lives as long
// as the node's current computation.
template <typename T> Source<T> sourceOf(WatchQuery<T> query)
{
    return Source<T>(
        [query](typename Source<T>::DataFn onData, typename Source<T>::ErrorFn onError) {
            auto sub = std::make_shared<Subscription>(
                query.subscribe([onData](const T& v) { onData(v); }, onError));
            return SourceSubscription([sub] { sub->cancel(); });
        });
}

// The store on "tallo.sqlite" in the documents folder; closed when the container goes.
inline const auto dbProvider = Provider<std::shared_ptr<AppDatabase>>("dbProvider", [](Ref& ref) {
    auto clock = ref.watch(clockProvider);
    const QString folder = ref.watch(documentsFolderProvider);
    // The store stamps its writes on the clock; the deleter keeps the clock until it is gone.
    std::shared_ptr<AppDatabase> db(
        AppDatabase::inFolder(folder, *clock).release(), [clock](AppDatabase* d) { delete d; });
    ref.onDispose([db] { db->close(); });
    return db;
});

// The one sync engine, with a new HTTP client; its client is closed when the node goes.
inline const auto syncEngineProvider = Provider<std::shared_ptr<SyncEngine>>(
    "syncEngineProvider", [](Ref& ref) {
        auto db = ref.watch(dbProvider);
        auto clock = ref.watch(clockProvider);
        auto secrets = std::make_shared<CredentialSecretStore>(ref.watch(credentialStoreProvider));
        // The engine refers to all three; the deleter keeps them until it is gone.
        std::shared_ptr<SyncEngine> engine(new SyncEngine(*db, *secrets, *clock),
            [db, secrets, clock](SyncEngine* e) { delete e; });
        ref.onDispose([engine] { engine->dispose(); });
        return engine;
    });

// Whether a sign-in token is stored. Not recomputed by itself: whoever signs in or out
// invalidates it.
inline const auto authStateProvider
    = FutureProvider<bool>("authStateProvider", [](Ref ref) -> QCoro::Task<bool> {
          auto engine = ref.watch(syncEngineProvider);
          co_return co_await engine->isConfigured();
      });

} // namespace dravik
