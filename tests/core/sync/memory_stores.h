/*
 * Backs the SecretStore interface with a plain map that tests may fill and read directly; its
 * coroutines await nothing, and a missing key reads as nullopt while a stored empty string stays
 * an empty string.
 */
#pragma once

#include "core/sync/secret_store.h"

#include <QMap>

namespace dravik::test {

// A credential store in memory.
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
