#include "core/providers/background_work.h"
#include "core/providers/sync_controller_node.h"
#include "core/sync/api_exception.h"
#include "core/sync/scripted_server.h"
#include "providers_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dravik;
using namespace dravik::test;
using namespace std::chrono_literals;

namespace {

// The session as the owner of the run: its background work, and what it does with that work
// at shutdown. Syncs go to the scripted server; event streams are held open.
class SessionTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        ProvidersTest::SetUp();
        server.setHandler([this](const std::shared_ptr<Exchange>& e) {
            if (e->request().target == "/v1/events") {
                e->beginStream();
                streams.push_back(e);
            } else {
                held.push_back(e);
            }
        });
    }
    void TearDown() override
    {
        ProvidersTest::TearDown();
        for (auto& e : streams + held)
            e->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void signIn()
    {
        await(secrets.write(QStringLiteral("sync.token"), QStringLiteral("tok")));
        await(db().setValue(QStringLiteral("sync.server_url"), server.url()));
        await(db().setValue(QStringLiteral("sync.cursor"), QStringLiteral("3")));
    }

    ScriptedServer server;
    QList<std::shared_ptr<Exchange>> streams;
    QList<std::shared_ptr<Exchange>> held;
};

// Waits on the store, then writes through the container: only right if the container is
// still there when the store answers.
QCoro::Task<> readThenWrite(Session* session, std::shared_ptr<bool> done)
{
    auto db = session->container().read(dbProvider);
    const QString key = QStringLiteral("before");
    co_await db->getValue(key);
    auto again = session->container().read(dbProvider);
    const QString after = QStringLiteral("after");
    const QString yes = QStringLiteral("1");
    co_await again->setValue(after, yes);
    *done = true;
}

TEST_F(SessionTest, ShutdownLetsRunningWorkFinishBeforeTheContainerGoes)
{
    auto done = std::make_shared<bool>(false);
    session->startBackground(readThenWrite(session.get(), done));
    ASSERT_EQ(session->background().running(), 1);
    closeSession();
    EXPECT_TRUE(*done);

    openSession();
    EXPECT_EQ(await(db().getValue(QStringLiteral("after"))), QStringLiteral("1"));
}

// A sync whose answer never comes: shutdown waits only so long, then the container goes, the
// engine's client with it, and the task ends with that failure without touching the run.
TEST_F(SessionTest, ShutdownDoesNotWaitForeverAndAnUnfinishedTaskEndsSafely)
{
    signIn();
    auto engine = container->read(syncEngineProvider);
    auto outcome = std::make_shared<QString>();
    auto sync = [](std::shared_ptr<SyncEngine> running,
                    std::shared_ptr<QString> result) -> QCoro::Task<> {
        try {
            co_await running->syncNow();
            *result = QStringLiteral("answered");
        } catch (const std::exception&) {
            *result = QStringLiteral("failed");
        }
    };
    session->startBackground(sync(engine, outcome));
    engine.reset();
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));

    session->shutdown(50ms);
    EXPECT_EQ(*outcome, QStringLiteral("failed"));
    EXPECT_EQ(session->background().running(), 0);
    closeSession();
}

// Background work has nobody to tell of its failures: they are dropped, except a 401 from
// the sync server, which signs the person out as the sync controller does.
TEST_F(SessionTest, BackgroundFailuresAreDroppedButA401SignsOut)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<>()> fails;
        bool signsOut;
    };
    const Case cases[] = {
        {"a store or program error",
            []() -> QCoro::Task<> {
                throw std::runtime_error("disk full");
                co_return;
            },
            false},
        {"another status",
            []() -> QCoro::Task<> {
                throw ApiException(500, QStringLiteral("oops"));
                co_return;
            },
            false},
        {"a 403",
            []() -> QCoro::Task<> {
                throw ApiException(403, QStringLiteral("forbidden"));
                co_return;
            },
            false},
        {"a 401",
            []() -> QCoro::Task<> {
                throw ApiException(401, QStringLiteral("token revoked"));
                co_return;
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openSession();
        signIn();
        ASSERT_EQ(dataOf(authStateProvider).value(), std::optional<bool>(true));

        session->startBackground(c.fails());
        ASSERT_TRUE(waitUntil([&] { return session->background().running() == 0; }));
        QCoreApplication::processEvents();

        EXPECT_EQ(secrets.secrets.contains(QStringLiteral("sync.token")), !c.signsOut);
        EXPECT_EQ(await(db().getValue(QStringLiteral("sync.cursor"))).has_value(), !c.signsOut);
        EXPECT_EQ(dataOf(authStateProvider).value(), std::optional<bool>(!c.signsOut));
        if (c.signsOut) {
            EXPECT_EQ(container->read(syncControllerProvider), SyncStatus::offline);
        }
    }
}

// The same through the real exchange: the engine's own sync answered with 401 in the
// background.
TEST_F(SessionTest, A401AnsweredToBackgroundWorkSignsOut)
{
    signIn();
    server.enqueue(401, R"({"error":"token revoked"})");
    auto engine = container->read(syncEngineProvider);
    session->startBackground(engine->syncNow());
    ASSERT_TRUE(waitUntil([&] { return session->background().running() == 0; }));
    EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("sync.token")));
    EXPECT_EQ(container->read(syncControllerProvider), SyncStatus::offline);
}

} // namespace
