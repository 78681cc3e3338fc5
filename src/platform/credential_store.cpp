/*
 * Stores secrets in the system keychain and turns to memory when there is none. A
 * KeychainCredentialStore operation asks its backend first; QtKeychainBackend runs one QtKeychain
 * job for it, and replyOf sorts the outcome into a KeychainError. Success ends the call, as does a
 * missing entry for reads and removals; a missing keychain sets usingMemory_ and passes the same
 * call to the memory store; other failures throw. The flag is not cleared again, so later
 * operations go straight to memory.
 */
#include "platform/credential_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace dravik {

namespace {

// Only these mean "there is no keychain to talk to"; every other failure is a refusal or a
// fault of a keychain that is there.
bool keychainMissing(KeychainError e)
{
    return e == KeychainError::noBackend || e == KeychainError::notImplemented;
}

CredentialStoreError keychainError(const QString& what, const KeychainReply& reply)
{
    return CredentialStoreError((what + QStringLiteral(": ") + reply.errorString).toStdString());
}

// OtherError leaves the switch for the last line, as does a value the switch does not list, so it
// starts out as a failure, which replyOf may still turn into a missing keychain.
KeychainError kindOf(QKeychain::Error e)
{
    switch (e) {
    case QKeychain::NoError:
        return KeychainError::none;
    case QKeychain::EntryNotFound:
        return KeychainError::entryNotFound;
    case QKeychain::NoBackendAvailable:
        return KeychainError::noBackend;
    case QKeychain::NotImplemented:
        return KeychainError::notImplemented;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainError::accessDenied;
    case QKeychain::CouldNotDeleteEntry:
        return KeychainError::couldNotDelete;
    case QKeychain::OtherError:
        break;
    }
    return KeychainError::other;
}

template <typename Job> void prepare(Job& job, const QString& key)
{
    // The jobs are locals of the coroutines below, so they must not delete themselves.
    job.setAutoDelete(false);
    // Keeps QtKeychain from writing the secret to plain settings when it finds no keychain.
    job.setInsecureFallback(false);
    job.setKey(key);
}

// Whether a keychain service is there to answer. On Linux QtKeychain reports a session
// without D-Bus, or without a secret service on it, as a plain OtherError; that is a missing
// keychain, not a refusal. Asked after the failed call, so only a service running now counts:
// one D-Bus could start was started by the call, and a service file alone (KWallet's, with no
// daemon that starts, while the Secret Service is named by none) is no keychain.
bool keychainServiceReachable()
{
#if defined(Q_OS_LINUX)
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QStringList names{QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("org.kde.kwalletd5"), QStringLiteral("org.kde.kwalletd6"),
        QStringLiteral("org.kde.kwalletd")};
    // One running service is enough, whichever it is.
    for (const QString& name : names)
        if (bus.interface()->isServiceRegistered(name))
            return true;
    return false;
#else
    // Elsewhere an OtherError is left as it is and ends in a CredentialStoreError.
    return true;
#endif
}

KeychainReply replyOf(const QKeychain::Job& job)
{
    KeychainError kind = kindOf(job.error());
    // Only the vague kind is looked into again: on a headless Linux machine OtherError becomes
    // other, no service is found, and noBackend lets memory take over, while accessDenied stays a
    // refusal.
    if (kind == KeychainError::other && !keychainServiceReachable())
        kind = KeychainError::noBackend;
    return KeychainReply{kind, {}, job.errorString()};
}

class QtKeychainBackend final : public KeychainBackend {
public:
    QCoro::Task<KeychainReply> read(QString service, QString key) override
    {
        QKeychain::ReadPasswordJob job(service);
        prepare(job, key);
        job.start();
        // The job lives in the coroutine frame, so it lasts until finished arrives; its results
        // are read only after that.
        co_await qCoro(&job, &QKeychain::Job::finished);
        KeychainReply reply = replyOf(job);
        // A failed job leaves the text empty, so callers must look at the error first.
        if (reply.error == KeychainError::none)
            reply.text = job.textData();
        co_return reply;
    }
    QCoro::Task<KeychainReply> write(QString service, QString key, QString value) override
    {
        QKeychain::WritePasswordJob job(service);
        prepare(job, key);
        job.setTextData(value);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        co_return replyOf(job);
    }
    QCoro::Task<KeychainReply> remove(QString service, QString key) override
    {
        QKeychain::DeletePasswordJob job(service);
        prepare(job, key);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        co_return replyOf(job);
    }
};

} // namespace

std::unique_ptr<KeychainBackend> systemKeychain()
{
    return std::make_unique<QtKeychainBackend>();
}

// --- memory ----------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    // Thrown inside a coroutine, so the caller meets it when awaiting the task and not at the
    // call.
    if (fail)
        throw CredentialStoreError("credential store unavailable");
    auto it = secrets.constFind(key);
    // An absent key gives nullopt, which differs from a stored empty text.
    if (it == secrets.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value)
{
    if (fail)
        throw CredentialStoreError("credential store unavailable");
    secrets.insert(key, value);
    // Makes the function a coroutine; nothing else in it does.
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key)
{
    if (fail)
        throw CredentialStoreError("credential store unavailable");
    secrets.remove(key);
    co_return;
}

// --- keychain --------------------------------------------------------------------------------

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : KeychainCredentialStore(std::move(service), systemKeychain())
{
}

KeychainCredentialStore::KeychainCredentialStore(
    QString service, std::unique_ptr<KeychainBackend> backend)
    : service_(std::move(service))
    , backend_(std::move(backend))
{
}

KeychainCredentialStore::~KeychainCredentialStore() = default;

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (!usingMemory_) {
        const KeychainReply reply = co_await backend_->read(service_, key);
        if (reply.error == KeychainError::none)
            co_return reply.text;
        if (reply.error == KeychainError::entryNotFound)
            co_return std::nullopt;
        if (!keychainMissing(reply.error))
            throw keychainError(QStringLiteral("Reading the credential store failed"), reply);
        // Set before memory is used and then kept, so that later reads look where later writes go.
        usingMemory_ = true;
    }
    co_return co_await memory_.read(key);
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value)
{
    if (!usingMemory_) {
        const KeychainReply reply = co_await backend_->write(service_, key, value);
        if (reply.error == KeychainError::none)
            co_return;
        if (!keychainMissing(reply.error))
            throw keychainError(QStringLiteral("Writing the credential store failed"), reply);
        usingMemory_ = true;
    }
    // Reached with the same key and value when the keychain proved missing, so the secret of the
    // failed call is kept too.
    co_await memory_.write(key, value);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    if (!usingMemory_) {
        const KeychainReply reply = co_await backend_->remove(service_, key);
        // An entry that was never there counts as removed, just as the memory store treats it.
        if (reply.error == KeychainError::none || reply.error == KeychainError::entryNotFound)
            co_return;
        if (!keychainMissing(reply.error))
            throw keychainError(QStringLiteral("Removing from the credential store failed"), reply);
        usingMemory_ = true;
    }
    co_await memory_.remove(key);
}

} // namespace dravik
