#include "core/sync/sync_engine.h"
#include "memory_stores.h"
#include "qstring_printer.h"
#include "support/async.h"

#include <gtest/gtest.h>

using namespace dravik;
using dravik::test::await;

namespace {

class SignInState : public ::testing::Test {
protected:
    test::MemorySyncStore store;
    test::MemorySecretStore secrets;
    SyncEngine engine{store, secrets};
};

} // namespace

TEST_F(SignInState, NothingStoredMeansSignedOutOnTheDefaultServer)
{
    EXPECT_FALSE(await(engine.isConfigured()));
    EXPECT_EQ(await(engine.credentials()), std::nullopt);
    EXPECT_EQ(await(engine.email()), std::nullopt);
    EXPECT_EQ(await(engine.serverUrl()), SyncEngine::defaultServerUrl());
    EXPECT_TRUE(SyncEngine::defaultServerUrl().startsWith("https://"));
    EXPECT_FALSE(SyncEngine::defaultServerUrl().endsWith("/"));
}

TEST_F(SignInState, TokenFromTheCredentialStoreAndServerFromTheStore)
{
    secrets.entries["sync.token"] = "tok";
    EXPECT_TRUE(await(engine.isConfigured()));
    // No account address yet: no credentials, although a token is held.
    EXPECT_EQ(await(engine.credentials()), std::nullopt);
    store.values["sync.server_url"] = "https://a.example";
    EXPECT_EQ(await(engine.credentials()), (SyncCredentials{"https://a.example", "tok"}));
}

TEST_F(SignInState, EmptyTokenOrEmptyServerIsNotSignedIn)
{
    secrets.entries["sync.token"] = "";
    store.values["sync.server_url"] = "https://a.example";
    EXPECT_FALSE(await(engine.isConfigured()));
    EXPECT_EQ(await(engine.credentials()), std::nullopt);
    secrets.entries["sync.token"] = "tok";
    store.values["sync.server_url"] = "";
    EXPECT_EQ(await(engine.credentials()), std::nullopt);
}

TEST_F(SignInState, LegacyTokenInTheTableMovesToTheCredentialStoreOnce)
{
    store.values["sync.token"] = "old-token";
    store.values["sync.server_url"] = "https://a.example";
    EXPECT_TRUE(await(engine.isConfigured()));
    EXPECT_EQ(secrets.entries.value("sync.token"), "old-token");
    EXPECT_FALSE(store.values.contains("sync.token"));
    EXPECT_EQ(await(engine.credentials()), (SyncCredentials{"https://a.example", "old-token"}));
}

TEST_F(SignInState, CredentialStoreWinsOverALeftoverTableValue)
{
    secrets.entries["sync.token"] = "new";
    store.values["sync.token"] = "old";
    EXPECT_TRUE(await(engine.isConfigured()));
    EXPECT_EQ(secrets.entries.value("sync.token"), "new");
    // The leftover stays until sign-out removes it.
    EXPECT_EQ(store.values.value("sync.token"), "old");
    await(engine.logout());
    EXPECT_FALSE(store.values.contains("sync.token"));
    EXPECT_FALSE(await(engine.isConfigured()));
}

TEST_F(SignInState, ServerOverrideIsTrimmedOfSpacesAndTrailingSlashes)
{
    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    const Case cases[] = {
        {"  https://my.example/sync//  ", "https://my.example/sync"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"  ///  ", std::nullopt},
        {"", std::nullopt},
        {"not a url", "not a url"},
    };
    for (const Case& c : cases) {
        store.values["sync.server_override"] = "previous";
        await(engine.setServerOverride(c.typed));
        if (c.stored) {
            EXPECT_EQ(store.values.value("sync.server_override"), *c.stored)
                << c.typed.toStdString();
            EXPECT_EQ(await(engine.serverUrl()), *c.stored);
        } else {
            EXPECT_FALSE(store.values.contains("sync.server_override")) << c.typed.toStdString();
            EXPECT_EQ(await(engine.serverUrl()), SyncEngine::defaultServerUrl());
        }
    }
}

TEST_F(SignInState, LogoutForgetsTokenEmailAndCursorButKeepsAddresses)
{
    secrets.entries["sync.token"] = "tok";
    store.values["sync.server_url"] = "https://a.example";
    store.values["sync.server_override"] = "https://b.example";
    store.values["sync.email"] = "me@example.com";
    store.values["sync.cursor"] = "42";
    store.values["budget.RUB"] = "100";
    await(engine.logout());
    EXPECT_FALSE(secrets.entries.contains("sync.token"));
    EXPECT_FALSE(store.values.contains("sync.email"));
    EXPECT_FALSE(store.values.contains("sync.cursor"));
    EXPECT_EQ(store.values.value("sync.server_url"), "https://a.example");
    EXPECT_EQ(store.values.value("sync.server_override"), "https://b.example");
    EXPECT_EQ(store.values.value("budget.RUB"), "100");
    EXPECT_FALSE(await(engine.isConfigured()));
    EXPECT_EQ(await(engine.email()), std::nullopt);
}
