#pragma once

#include "platform/keychain_backend.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace dravik {

// The credential store was there and refused or failed; the text is its own (never a secret).
class CredentialStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform's secure credential store: one secret text per key (the sign-in token).
// Secrets never go anywhere else in the clear: not to files, settings or logs.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Removing an absent key does nothing.
    virtual QCoro::Task<> remove(QString key) = 0;
};

// Secrets held in memory for the life of the object; never written anywhere.
class MemoryCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    QHash<QString, QString> secrets;
    // Makes every operation fail (tests of the callers' failure paths).
    bool fail = false;
};

// The system keychain through QtKeychain (Keychain on macOS, Secret Service on Linux).
// When there is no keychain service at all (a headless machine: QtKeychain reports no
// backend, or no implementation), it keeps the secrets in memory for the rest of the run
// instead: a sign-in then lasts until the application quits. A keychain that is there but
// refuses or fails (locked, access denied, its own error) is a CredentialStoreError;
// memory never takes over then, or a failed delete would pass for a done one.
// It never falls back to a plain-text file.
class KeychainCredentialStore final : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString service = QStringLiteral("Dravik Finance"));
    KeychainCredentialStore(QString service, std::unique_ptr<KeychainBackend> backend);
    ~KeychainCredentialStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> remove(QString key) override;

    // True once the keychain turned out to be unusable and memory took over.
    bool usingMemory() const { return usingMemory_; }

private:
    QString service_;
    std::unique_ptr<KeychainBackend> backend_;
    bool usingMemory_ = false;
    MemoryCredentialStore memory_;
};

} // namespace dravik
