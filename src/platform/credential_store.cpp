#include "platform/credential_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <stdexcept>

namespace dravik {

namespace {

// Errors that mean "there is no keychain to talk to", as opposed to a refusal.
bool keychainMissing(QKeychain::Error e)
{
    return e == QKeychain::NoBackendAvailable || e == QKeychain::NotImplemented
        || e == QKeychain::OtherError;
}

std::runtime_error keychainError(const QString& what, const QKeychain::Job& job)
{
    // The job's text names the key at most, never the secret.
    return std::runtime_error((what + QStringLiteral(": ") + job.errorString()).toStdString());
}

} // namespace

// --- memory ----------------------------------------------------------------------------------

QCoro::Task<std::optional<QString>> MemoryCredentialStore::read(QString key)
{
    if (fail)
        throw std::runtime_error("credential store unavailable");
    auto it = secrets.constFind(key);
    if (it == secrets.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> MemoryCredentialStore::write(QString key, QString value)
{
    if (fail)
        throw std::runtime_error("credential store unavailable");
    secrets.insert(key, value);
    co_return;
}

QCoro::Task<> MemoryCredentialStore::remove(QString key)
{
    if (fail)
        throw std::runtime_error("credential store unavailable");
    secrets.remove(key);
    co_return;
}

// --- keychain --------------------------------------------------------------------------------

KeychainCredentialStore::KeychainCredentialStore(QString service)
    : service_(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key)
{
    if (!usingMemory_) {
        QKeychain::ReadPasswordJob job(service_);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        if (job.error() == QKeychain::NoError)
            co_return job.textData();
        if (job.error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        if (!keychainMissing(job.error()))
            throw keychainError(QStringLiteral("Reading the credential store failed"), job);
        usingMemory_ = true;
    }
    co_return co_await memory_.read(key);
}

QCoro::Task<> KeychainCredentialStore::write(QString key, QString value)
{
    if (!usingMemory_) {
        QKeychain::WritePasswordJob job(service_);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        job.setTextData(value);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        if (job.error() == QKeychain::NoError)
            co_return;
        if (!keychainMissing(job.error()))
            throw keychainError(QStringLiteral("Writing the credential store failed"), job);
        usingMemory_ = true;
    }
    co_await memory_.write(key, value);
}

QCoro::Task<> KeychainCredentialStore::remove(QString key)
{
    if (!usingMemory_) {
        QKeychain::DeletePasswordJob job(service_);
        job.setAutoDelete(false);
        job.setInsecureFallback(false);
        job.setKey(key);
        job.start();
        co_await qCoro(&job, &QKeychain::Job::finished);
        if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound)
            co_return;
        if (!keychainMissing(job.error()))
            throw keychainError(QStringLiteral("Removing from the credential store failed"), job);
        usingMemory_ = true;
    }
    co_await memory_.remove(key);
}

} // namespace dravik
