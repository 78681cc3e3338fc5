/*
 * Checks how the engine works out whether someone is signed in, from a token in the credential
 * store and from addresses, email and cursor in the database's key-value table. Most tests write
 * those stored values directly and then ask the engine, so the answer must come from storage and
 * not from an earlier call. A token alone makes isConfigured() true, while credentials() also
 * needs a server address.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace dravik;
using dravik::test::await;

namespace {

class SignInState : public test::EngineTest { };

} // namespace

TEST_F(SignInState, NothingStoredMeansSignedOutOnTheDefaultServer)
{
    EXPECT_FALSE(await(engine->isConfigured()));
    EXPECT_EQ(await(engine->credentials()), std::nullopt);
    EXPECT_EQ(await(engine->email()), std::nullopt);
    EXPECT_EQ(await(engine->serverUrl()), SyncEngine::defaultServerUrl());
    // The default has the same shape that setServerOverride() gives a typed address: no slash at
    // the end.
    EXPECT_TRUE(SyncEngine::defaultServerUrl().startsWith("https://"));
    EXPECT_FALSE(SyncEngine::defaultServerUrl().endsWith("/"));
}

TEST_F(SignInState, TokenFromTheCredentialStoreAndServerFromTheStore)
{
    secrets.entries["sync.token"] = "tok";
    EXPECT_TRUE(await(engine->isConfigured()));
    // No account address yet: no credentials, although a token is held.
    EXPECT_EQ(await(engine->credentials()), std::nullopt);
    await(db->setValue("sync.server_url", "https://a.example"));
    EXPECT_EQ(await(engine->credentials()), (SyncCredentials{"https://a.example", "tok"}));
}

TEST_F(SignInState, EmptyTokenOrEmptyServerIsNotSignedIn)
{
    // Each half is emptied in turn while the other is valid, so neither check can hide behind the
    // other.
    secrets.entries["sync.token"] = "";
    await(db->setValue("sync.server_url", "https://a.example"));
    EXPECT_FALSE(await(engine->isConfigured()));
    EXPECT_EQ(await(engine->credentials()), std::nullopt);
    secrets.entries["sync.token"] = "tok";
    // serverUrl() falls back to the default server, but credentials() does not: an empty address
    // gives no credentials at all.
    await(db->setValue("sync.server_url", ""));
    EXPECT_EQ(await(engine->credentials()), std::nullopt);
}

TEST_F(SignInState, LegacyTokenInTheTableMovesToTheCredentialStoreOnce)
{
    await(db->setValue("sync.token", "old-token"));
    await(db->setValue("sync.server_url", "https://a.example"));
    // Asking the engine is enough to have the token moved; the two checks below look at both ends,
    // since a copy left in the table would still be a secret in the file.
    EXPECT_TRUE(await(engine->isConfigured()));
    EXPECT_EQ(secrets.entries.value("sync.token"), "old-token");
    EXPECT_EQ(value("sync.token"), std::nullopt);
    EXPECT_EQ(await(engine->credentials()), (SyncCredentials{"https://a.example", "old-token"}));
}

TEST_F(SignInState, CredentialStoreWinsOverALeftoverTableValue)
{
    secrets.entries["sync.token"] = "new";
    await(db->setValue("sync.token", "old"));
    EXPECT_TRUE(await(engine->isConfigured()));
    EXPECT_EQ(secrets.entries.value("sync.token"), "new");
    // The leftover stays until sign-out removes it.
    EXPECT_EQ(value("sync.token"), "old");
    // Sign-out has to clear the table row as well as the credential store, or the leftover could
    // be taken for a legacy token and moved in, as in the test above.
    await(engine->logout());
    EXPECT_EQ(value("sync.token"), std::nullopt);
    EXPECT_FALSE(await(engine->isConfigured()));
}

TEST_F(SignInState, ServerOverrideIsTrimmedOfSpacesAndTrailingSlashes)
{
    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    // Spaces go first, which exposes the slashes behind them: "  ///  " becomes "///" and then
    // nothing, and nothing means no override. Text that is no URL is stored as typed.
    const Case cases[] = {
        {"  https://my.example/sync//  ", "https://my.example/sync"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"  ///  ", std::nullopt},
        {"", std::nullopt},
        {"not a url", "not a url"},
    };
    for (const Case& c : cases) {
        // An earlier value is put in place so that an expected nullopt proves the row was removed,
        // not merely never written.
        await(db->setValue("sync.server_override", "previous"));
        await(engine->setServerOverride(c.typed));
        EXPECT_EQ(value("sync.server_override"), c.stored) << c.typed.toStdString();
        EXPECT_EQ(await(engine->serverUrl()), c.stored.value_or(SyncEngine::defaultServerUrl()));
    }
}

TEST_F(SignInState, LogoutForgetsTokenEmailAndCursorButKeepsAddresses)
{
    secrets.entries["sync.token"] = "tok";
    await(db->setValue("sync.server_url", "https://a.example"));
    await(db->setValue("sync.server_override", "https://b.example"));
    await(db->setValue("sync.email", "me@example.com"));
    await(db->setValue("sync.cursor", "42"));
    // A key that has nothing to do with sync, to show that sign-out removes chosen rows and not
    // the whole table.
    await(db->setValue("budget.RUB", "100"));
    await(engine->logout());
    EXPECT_FALSE(secrets.entries.contains("sync.token"));
    EXPECT_EQ(value("sync.email"), std::nullopt);
    EXPECT_EQ(value("sync.cursor"), std::nullopt);
    EXPECT_EQ(value("sync.server_url"), "https://a.example");
    EXPECT_EQ(value("sync.server_override"), "https://b.example");
    EXPECT_EQ(value("budget.RUB"), "100");
    EXPECT_FALSE(await(engine->isConfigured()));
    EXPECT_EQ(await(engine->email()), std::nullopt);
}
