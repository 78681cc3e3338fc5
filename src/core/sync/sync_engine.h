#pragma once

#include "core/sync/secret_store.h"
#include "core/sync/sync_store.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace dravik {

// Where and as whom to sync: the address the account signed in on and its bearer token.
struct SyncCredentials {
    QString server;
    QString token;

    bool operator==(const SyncCredentials&) const = default;
};

// The client side of synchronisation: the sign-in state (token in the secure credential
// store, the rest in the store's key-value table), the sign-in exchanges and the sync.
// One engine serves the whole run; it has no timers of its own.
class SyncEngine {
public:
    SyncEngine(SyncStore& store, SecretStore& secrets);
    ~SyncEngine();
    SyncEngine(const SyncEngine&) = delete;
    SyncEngine& operator=(const SyncEngine&) = delete;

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
    // Forgets the token, e-mail and cursor. Server addresses and every row stay.
    QCoro::Task<> logout();

private:
    // The token from the credential store, moving a value left in the key-value table by
    // an older version over to it first.
    QCoro::Task<std::optional<QString>> _readToken();

    SyncStore& store_;
    SecretStore& secrets_;
};

} // namespace dravik
