#include "core/sync/sync_engine.h"

#include "core/sync/sync_keys.h"

#include <QRegularExpression>

namespace dravik {

SyncEngine::SyncEngine(SyncStore& store, SecretStore& secrets)
    : store_(store)
    , secrets_(secrets)
{
}

SyncEngine::~SyncEngine() = default;

QString SyncEngine::defaultServerUrl()
{
    return QStringLiteral(DRAVIK_DEFAULT_SERVER_URL);
}

QCoro::Task<std::optional<QString>> SyncEngine::_readToken()
{
    std::optional<QString> token = co_await secrets_.read(sync_keys::token);
    if (token && !token->isEmpty())
        co_return token;
    std::optional<QString> legacy = co_await store_.getValue(sync_keys::token);
    if (!legacy || legacy->isEmpty())
        co_return std::nullopt;
    co_await secrets_.write(sync_keys::token, *legacy);
    co_await store_.deleteValue(sync_keys::token);
    co_return legacy;
}

QCoro::Task<std::optional<SyncCredentials>> SyncEngine::credentials()
{
    std::optional<QString> server = co_await store_.getValue(sync_keys::serverUrl);
    if (!server || server->isEmpty())
        co_return std::nullopt;
    std::optional<QString> token = co_await _readToken();
    if (!token)
        co_return std::nullopt;
    co_return SyncCredentials{*server, *token};
}

QCoro::Task<bool> SyncEngine::isConfigured()
{
    std::optional<QString> token = co_await _readToken();
    co_return token.has_value();
}

QCoro::Task<QString> SyncEngine::serverUrl()
{
    std::optional<QString> override = co_await store_.getValue(sync_keys::serverOverride);
    if (override && !override->isEmpty())
        co_return *override;
    co_return defaultServerUrl();
}

QCoro::Task<std::optional<QString>> SyncEngine::email()
{
    co_return co_await store_.getValue(sync_keys::email);
}

QCoro::Task<> SyncEngine::setServerOverride(QString text)
{
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    const QString cleaned = text.trimmed().remove(trailingSlashes);
    if (cleaned.isEmpty())
        co_await store_.deleteValue(sync_keys::serverOverride);
    else
        co_await store_.setValue(sync_keys::serverOverride, cleaned);
}

QCoro::Task<> SyncEngine::logout()
{
    co_await secrets_.remove(sync_keys::token);
    co_await store_.deleteValue(sync_keys::token);
    co_await store_.deleteValue(sync_keys::email);
    co_await store_.deleteValue(sync_keys::cursor);
}

} // namespace dravik
