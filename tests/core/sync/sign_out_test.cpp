// Secrets and sign-out: a keychain that is there but fails, a sign-out that cannot delete
// the token, an exchange that outlives its sign-in, and the legacy token left in the file.
#include "core/sync/sync_errors.h"
#include "engine_fixture.h"
#include "platform/credential_store.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace dravik;
using dravik::test::await;
using dravik::test::waitUntil;

namespace {

// A keychain whose every operation answers with the kind of failure set for it.
class ScriptedKeychain final : public KeychainBackend {
public:
    KeychainError failure = KeychainError::none;
    QMap<QString, QString> entries;
    int calls = 0;

    QCoro::Task<KeychainReply> read(QString, QString key) override
    {
        ++calls;
        if (failure != KeychainError::none)
            co_return KeychainReply{failure, {}, QStringLiteral("keychain says no")};
        if (!entries.contains(key))
            co_return KeychainReply{KeychainError::entryNotFound, {}, {}};
        co_return KeychainReply{KeychainError::none, entries.value(key), {}};
    }
    QCoro::Task<KeychainReply> write(QString, QString key, QString value) override
    {
        ++calls;
        if (failure != KeychainError::none)
            co_return KeychainReply{failure, {}, QStringLiteral("keychain says no")};
        entries.insert(key, value);
        co_return KeychainReply{};
    }
    QCoro::Task<KeychainReply> remove(QString, QString key) override
    {
        ++calls;
        if (failure != KeychainError::none)
            co_return KeychainReply{failure, {}, QStringLiteral("keychain says no")};
        entries.remove(key);
        co_return KeychainReply{};
    }
};

// A credential store whose deletes fail, as a locked keychain's do.
class UndeletableSecrets final : public test::MemorySecretStore {
public:
    QCoro::Task<> remove(QString) override
    {
        throw std::runtime_error("Removing from the credential store failed: locked");
        co_return;
    }
};

class SignOut : public test::EngineTest {
protected:
    struct Call {
        bool done = false;
        std::exception_ptr error;
    };
    std::shared_ptr<Call> startSync(SyncEngine& e)
    {
        auto call = std::make_shared<Call>();
        auto run = [](SyncEngine* target, std::shared_ptr<Call> c) -> QCoro::Task<> {
            try {
                co_await target->syncNow();
            } catch (...) {
                c->error = std::current_exception();
            }
            c->done = true;
        };
        run(&e, call);
        return call;
    }
    static QByteArray answerWithRow(int cursor)
    {
        return QStringLiteral(R"({"cursor":%1,"changes":{"expenses":[{"id":"old-account-row",)"
                              R"("title":"theirs","amount_minor":1,"currency":"RUB",)"
                              R"("spent_on":"2026-12-01","updated_at_ms":5}]}})")
            .arg(cursor)
            .toUtf8();
    }
};

} // namespace

TEST(KeychainKinds, OnlyAMissingKeychainFallsBackToMemory)
{
    struct Case {
        KeychainError error;
        bool memory;
    };
    const Case cases[] = {
        {KeychainError::noBackend, true},
        {KeychainError::notImplemented, true},
        {KeychainError::other, false},
        {KeychainError::accessDenied, false},
        {KeychainError::couldNotDelete, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.error));
        auto backend = std::make_unique<ScriptedKeychain>();
        ScriptedKeychain& keychain = *backend;
        KeychainCredentialStore store(QStringLiteral("test"), std::move(backend));
        keychain.failure = c.error;
        if (c.memory) {
            await(store.write("k", "v"));
            EXPECT_TRUE(store.usingMemory());
            EXPECT_EQ(await(store.read("k")), "v");
            await(store.remove("k"));
            EXPECT_EQ(await(store.read("k")), std::nullopt);
            // Once memory took over, the keychain is not asked again in this run.
            EXPECT_EQ(keychain.calls, 1);
        } else {
            EXPECT_THROW(await(store.read("k")), std::runtime_error);
            EXPECT_THROW(await(store.write("k", "v")), std::runtime_error);
            EXPECT_THROW(await(store.remove("k")), std::runtime_error);
            EXPECT_FALSE(store.usingMemory());
            // A keychain that works again is used again.
            keychain.failure = KeychainError::none;
            await(store.write("k", "v"));
            EXPECT_EQ(keychain.entries.value("k"), "v");
            EXPECT_FALSE(store.usingMemory());
        }
    }
}

TEST_F(SignOut, AFailedDeleteIsReportedAndTheStaleTokenCountsAsSignedOut)
{
    UndeletableSecrets stuck;
    SyncEngine e(*db, stuck, fake);
    stuck.entries["sync.token"] = "tok";
    await(db->setValue("sync.server_url", server.url()));
    await(db->setValue("sync.email", "a@b.c"));
    await(db->setValue("sync.cursor", "7"));
    ASSERT_TRUE(await(e.isConfigured()));

    EXPECT_THROW(await(e.logout()), std::runtime_error);
    // The token is still in the credential store, but it no longer signs anyone in; the
    // rest of the sign-out happened all the same.
    EXPECT_EQ(stuck.entries.value("sync.token"), "tok");
    EXPECT_FALSE(await(e.isConfigured()));
    EXPECT_EQ(await(e.credentials()), std::nullopt);
    EXPECT_EQ(value("sync.email"), std::nullopt);
    EXPECT_EQ(value("sync.cursor"), std::nullopt);
    await(e.syncNow());
    EXPECT_TRUE(server.requests().isEmpty());

    // The next sign-in replaces the token and lifts the marker.
    await(e.setServerOverride(server.url()));
    server.enqueue(200, R"({"token":"fresh","account_id":"b"})");
    await(e.verifyCode("b@b.c", "123456"));
    EXPECT_EQ(await(e.credentials()), (SyncCredentials{server.url(), "fresh"}));
    EXPECT_EQ(value("sync.signed_out"), std::nullopt);
}

TEST_F(SignOut, AnAnswerArrivingAfterSignOutIsNotApplied)
{
    signIn("tok", "3");
    server.enqueueHold();
    auto call = startSync(*engine);
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    await(engine->logout());
    server.held()[0]->respond(200, answerWithRow(9));
    ASSERT_TRUE(waitUntil([&] { return call->done; }));
    EXPECT_FALSE(call->error);
    // Neither the old account's cursor nor its rows came back.
    EXPECT_EQ(value("sync.cursor"), std::nullopt);
    EXPECT_TRUE(rows<Expense>("expenses").isEmpty());
}

TEST_F(SignOut, AnOldAnswerNeverLandsInTheNextAccount)
{
    signIn("tok", "3");
    server.enqueueHold();
    auto call = startSync(*engine);
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Out, and at once in again as someone else, while the first answer travels.
    await(engine->logout());
    await(engine->setServerOverride(server.url()));
    server.enqueue(200, R"({"token":"other","account_id":"b"})");
    await(engine->verifyCode("b@b.c", "123456"));
    server.enqueue(200, R"({"cursor":1})");
    auto second = startSync(*engine); // joins the flight: one more pass, with the new token
    server.held()[0]->respond(200, answerWithRow(9));
    ASSERT_TRUE(waitUntil([&] { return call->done && second->done; }));
    EXPECT_FALSE(call->error);
    EXPECT_TRUE(rows<Expense>("expenses").isEmpty());
    EXPECT_EQ(value("sync.cursor"), "1");
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[2].header("Authorization"), "Bearer other");
    EXPECT_EQ(bodyOf(server.requests()[2]).value("cursor").toInteger(), 0);
}

TEST_F(SignOut, TheLegacyTokenRowIsOverwrittenInTheFile)
{
    const QString secret = QStringLiteral("legacy-secret-3f9a7c1e5b");
    // Whatever SQLite was built with, the store must not rely on it.
    auto off = [](SqlConnection& c) { c.execute("PRAGMA secure_delete = OFF"); };
    await(db->transaction(std::move(off), TableSet()));
    await(db->setValue("sync.token", secret));
    await(db->setValue("sync.server_url", "https://a.example"));
    EXPECT_EQ(await(engine->credentials()), (SyncCredentials{"https://a.example", secret}));
    EXPECT_EQ(value("sync.token"), std::nullopt);
    engine.reset();
    db.reset();
    QFile file(path("tallo.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(secret.toUtf8()));
}
