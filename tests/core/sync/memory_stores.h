#pragma once

#include "core/sync/secret_store.h"
#include "core/sync/sync_store.h"

#include <QMap>

namespace dravik::test {

// Key-value pairs and secrets kept in memory, for the sign-in state tests.
class MemorySyncStore : public SyncStore {
public:
    QMap<QString, QString> values;

    QCoro::Task<std::optional<QString>> getValue(QString key) override
    {
        if (!values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<> setValue(QString key, QString value) override
    {
        values.insert(key, value);
        co_return;
    }
    QCoro::Task<> deleteValue(QString key) override
    {
        values.remove(key);
        co_return;
    }
};

class MemorySecretStore : public SecretStore {
public:
    QMap<QString, QString> entries;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (!entries.contains(key))
            co_return std::nullopt;
        co_return entries.value(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        entries.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        entries.remove(key);
        co_return;
    }
};

} // namespace dravik::test
