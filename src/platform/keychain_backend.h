#pragma once

#include <QString>

#include <memory>

#include <qcoro/qcorotask.h>

namespace dravik {

// What the system keychain answered to one operation, in the kinds that matter to us.
enum class KeychainError {
    none,
    entryNotFound,
    // There is no keychain to talk to on this machine (a headless session, no service).
    noBackend,
    notImplemented,
    // A keychain is there and said no, or failed: locked, access refused, its own fault.
    accessDenied,
    couldNotDelete,
    other,
};

struct KeychainReply {
    KeychainError error = KeychainError::none;
    QString text; // the secret, for a read
    QString errorString; // the keychain's own text; names the key at most, never the secret
};

// The system keychain's three operations (QtKeychain), behind a seam that tests replace to
// play a keychain that is missing, locked or failing.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;
    virtual QCoro::Task<KeychainReply> read(QString service, QString key) = 0;
    virtual QCoro::Task<KeychainReply> write(QString service, QString key, QString value) = 0;
    virtual QCoro::Task<KeychainReply> remove(QString service, QString key) = 0;
};

// The keychain through QtKeychain, without its plain-text fallback.
std::unique_ptr<KeychainBackend> systemKeychain();

} // namespace dravik
