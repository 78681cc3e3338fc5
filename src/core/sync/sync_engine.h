#pragma once

#include "core/db/remote_rows.h"
#include "core/sync/api_client.h"
#include "core/sync/network.h"
#include "core/sync/secret_store.h"

#include <dravik/protocol/limits.h>

#include <QHash>
#include <QObject>
#include <QString>

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace dravik {

class AppDatabase;
class Clock;
struct SyncAnswer;

// Where and as whom to sync: the address the account signed in on and its bearer token.
struct SyncCredentials {
    QString server;
    QString token;

    bool operator==(const SyncCredentials&) const = default;
};

// One row as a request pushed it: its change time and its JSON form.
struct PushedRow {
    std::int64_t updatedAtMs = 0;
    QByteArray json;
};

// The rows one request pushed, by id: what a refusal in its answer can name. A refusal holds
// only while the row is still the version pushed: an edit made meanwhile, even one stamped in
// the same millisecond, is a version the server has not judged.
struct PushedVersions {
    QHash<QString, PushedRow> tags;
    QHash<QString, PushedRow> expenses;
    QHash<QString, PushedRow> wishlist;

    const QHash<QString, PushedRow>& of(SyncedTable table) const;
};

// The client side of synchronisation: the sign-in state (token in the secure credential
// store, the rest in the store's key-value table), the sign-in exchanges and the sync.
// One engine serves the whole run; it has no timers of its own and holds no lock: at most
// one sync runs at a time, and requests made meanwhile cause one more run after it.
class SyncEngine : public QObject {
    Q_OBJECT

public:
    // A push goes out in requests of at most this many rows and (roughly) bytes, well under
    // what a server takes in one request by default, so that a first sync of a large store is
    // not refused for ever.
    static constexpr int kPushRowsPerRequest = 1000;
    static constexpr qsizetype kPushBytesPerRequest = qsizetype(1) << 20;
    static_assert(std::size_t(kPushRowsPerRequest) <= protocol::kDefaultMaxPushRows);
    static_assert(std::size_t(kPushBytesPerRequest) < protocol::kDefaultMaxBodyBytes);
    // A pull is asked again while the answer says "more" and its cursor moved forward, at
    // most this many times in one sync (10,000 full pages of protocol::kPullPageRows:
    // 50,000,000 rows), so that a server that says so for ever cannot hold the sync in a loop;
    // the next sync goes on from there.
    static constexpr int kMaxPullPages = 10'000;

    // The store, the credential store and the clock must outlive the engine.
    SyncEngine(AppDatabase& db, SecretStore& secrets, Clock& clock,
        NetworkFactory network = defaultNetworkFactory());
    ~SyncEngine() override;

    // The build's default server: HTTPS, no path, no trailing slash.
    static QString defaultServerUrl();

    // Present only when the account's server address and a non-empty token are stored.
    QCoro::Task<std::optional<SyncCredentials>> credentials();
    // Whether a non-empty token is held.
    QCoro::Task<bool> isConfigured();
    // The address for the next sign-in: the override typed in settings, else the default.
    QCoro::Task<QString> serverUrl();
    QCoro::Task<std::optional<QString>> email();
    // Stores the address trimmed and without trailing slashes; an empty result removes it.
    QCoro::Task<> setServerOverride(QString text);

    // Asks the server in force for a sign-in code; the address goes out as typed.
    QCoro::Task<> requestCode(QString email);
    // Trades the code for a token and stores the sign-in; true when a new account was made.
    QCoro::Task<bool> verifyCode(QString email, QString code);
    // Runs a sync, or joins the one in flight; completes when that drain is over and fails
    // with its error. Signed out, it completes at once and sends nothing.
    QCoro::Task<> syncNow();
    // Whether a sync is in flight.
    bool isSyncing() const { return flight_ != nullptr; }
    // Moves on at every sign-in and sign-out: a sync whose count changed while it ran
    // speaks for credentials that are gone, so its outcome says nothing.
    std::uint64_t signInEpoch() const { return signInEpoch_; }
    // Forgets the token, e-mail and cursor. Server addresses and every row stay. A sign-out
    // marker goes first, so that a token the credential store fails to delete no longer
    // counts; that failure is then raised, after the rest is done.
    QCoro::Task<> logout();
    // Closes the HTTP client; later exchanges fail.
    void dispose();

    // The conflict rule: the received row loses only to a pending local row that is
    // strictly newer.
    static bool _remoteWins(
        std::int64_t remoteUpdatedAtMs, const std::optional<LocalRowState>& local);
    // The apply step on the store's worker, inside the caller's transaction: every received
    // row under the conflict rule, then the cursor (the answer's, else `sentCursor`), which
    // it returns. The pushed rows the answer names as refused are noted (with their reason, cut
    // to kMaxRefusalText characters) and left pending; the next pages pass over them until
    // they change.
    static std::int64_t applyAnswer(RemoteRows& store, const SyncAnswer& answer,
        std::int64_t sentCursor, const PushedVersions& pushed = {});
    // The same, only while the store still holds the sign-in the exchange started with (its
    // server, its cursor, no sign-out since); nothing otherwise.
    static std::optional<std::int64_t> applyAnswerFor(RemoteRows& store, const SyncAnswer& answer,
        std::int64_t sentCursor, const QString& server, const PushedVersions& pushed = {});

    static constexpr qsizetype kMaxRefusalText = 300;

private:
    struct Flight {
        bool done = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct FlightAwaiter;

    // Where the next request of a push goes on: a table (tags, expenses, wishlist) and the
    // last id sent from it.
    struct PushPosition {
        int table = 0;
        QString afterId;
        bool done() const { return table >= 3; }
    };

    QCoro::Task<std::optional<QString>> _readToken();
    QCoro::Task<> _drain(std::shared_ptr<Flight> flight);
    QCoro::Task<> _syncOnce();
    // The pending rows of the next request, in table order, read fresh from the store.
    QCoro::Task<SyncChanges> _nextBatch(PushPosition& position);
    QNetworkAccessManager& http();

    AppDatabase& db_;
    SecretStore& secrets_;
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> http_;
    std::shared_ptr<Flight> flight_;
    bool rerun_ = false;
    // Counts sign-ins and sign-outs: an exchange applies its answer only while the count is
    // the one it started with.
    std::uint64_t signInEpoch_ = 0;
};

} // namespace dravik
