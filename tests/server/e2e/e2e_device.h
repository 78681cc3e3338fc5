#pragma once

#include "core/db/database.h"
#include "core/sync/memory_stores.h"
#include "core/sync/sync_engine.h"
#include "harness/server_harness.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <string>

namespace dravik::test {

// One device: its own store file, secret store and sync engine.
struct Device {
    Device(const QString& file, Clock& clock)
        : db(file, clock)
        , engine(db, secrets, clock)
    {
    }
    ~Device() { engine.dispose(); }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    AppDatabase db;
    MemorySecretStore secrets;
    SyncEngine engine;
};

// Signs `device` in at `url` as `email` with the code the server wrote to `mailLog`, then has
// the server at `database` forget the code it sent: the next device signs in at once, where one
// code a minute is the server's own rule.
inline void signIn(Device& device, const QString& url, const std::string& mailLog,
    const std::string& database, const char* email)
{
    const QString address = QString::fromLatin1(email);
    await(device.engine.setServerOverride(url));
    await(device.engine.requestCode(address));
    const std::optional<std::string> code = server::test::codeFromMailLog(mailLog, email);
    ASSERT_TRUE(code);
    await(device.engine.verifyCode(address, QString::fromStdString(*code)));
    server::test::sql(database, "DELETE FROM code_sends");
}

} // namespace dravik::test
