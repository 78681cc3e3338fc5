/*
 * Checks when syncs leave the wired provider graph, what they carry and what the status node
 * reports. Debounce and periodic timers follow the fixture's clock and fire when a test advances
 * it, while requests and answers travel through the real event loop and need waitUntil or settle.
 * A test signs in by storing the token, address and cursor, then causes syncs by writing like a
 * sheet or by foregroundSync. Sessions, engine and streams are taken down in a fixed order, so
 * that no work is left running between tests.
 */
#include "core/providers/sync_controller_node.h"
#include "core/sync/scripted_server.h"
#include "providers_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;
using namespace std::chrono_literals;

namespace {

// The application's own graph (no overridden nodes) over a real store file, with the
// scripted server as the sync server: syncs answered from a queue (default: 200 with the
// next cursor), event streams held open.
class SyncWiringTest : public ProvidersTest {
protected:
    void SetUp() override
    {
        ProvidersTest::SetUp();
        openSession();
        server.setHandler([this](const std::shared_ptr<Exchange>& e) {
            // An event stream gets no finished answer. Keeping the exchange in `streams` holds it
            // open until teardown and lets a test count the streams.
            if (e->request().target == "/v1/events") {
                e->beginStream();
                streams.push_back(e);
                return;
            }
            if (!syncAnswers.isEmpty()) {
                // Queued answers serve one request each, in order; after the last one the default
                // answer applies again.
                auto [status, body] = syncAnswers.takeFirst();
                e->respond(status, body);
                return;
            }
            // Counts up before use, so the first default answer carries cursor 1, past the "0"
            // that signIn stores.
            e->respond(200, QStringLiteral(R"({"cursor":%1})").arg(++cursor).toUtf8());
        });
    }
    void TearDown() override
    {
        // The engine is null when a test never signed in or has already let go of it; there is
        // then no sync to wait for.
        if (engine) {
            EXPECT_TRUE(waitUntil([&] { return !engine->isSyncing(); }));
        }
        // The session and the last engine reference go before the streams close, so that nothing
        // is left to answer a closed stream with a new connection.
        closeSession();
        engine.reset();
        for (auto& s : streams)
            s->close();
        QCoreApplication::processEvents();
        // Objects given to deleteLater are not destroyed by processEvents outside a running loop,
        // so their deletion is forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProvidersTest::TearDown();
    }

    // Signed in on the scripted server, as a code check would leave it.
    void signIn()
    {
        await(secrets.write(QStringLiteral("sync.token"), QStringLiteral("tok")));
        await(db().setValue(QStringLiteral("sync.server_url"), server.url()));
        await(db().setValue(QStringLiteral("sync.cursor"), QStringLiteral("0")));
        // As a code check does: a new sign-in lifts the sign-out marker.
        await(db().deleteValue(QStringLiteral("sync.signed_out")));
        // Read after the sign-in values are stored, and kept so that tests and TearDown can ask
        // whether a sync is still running.
        engine = container->read(syncEngineProvider);
    }

    // What a sheet does after saving: write through the store, then ask for a sync.
    void writeLikeASheet(const QString& id)
    {
        put(expense(id, QStringLiteral("2024-03-15")));
        container->read(syncSchedulerProvider)->scheduleSync();
    }

    QList<RecordedRequest> syncRequests() const
    {
        QList<RecordedRequest> out;
        // The server records event stream requests too; counting them would spoil the checks on
        // the number of syncs.
        for (const auto& r : server.requests())
            if (r.target == "/v1/sync")
                out.push_back(r);
        return out;
    }
    SyncStatus status() { return container->read(syncControllerProvider); }

    // Lets network work that is under way come in.
    static void settle()
    {
        // The condition is never met, so the event loop runs for the full 150 ms of real time.
        // Used before checking that nothing was sent.
        waitUntil([] { return false; }, 150ms);
    }

    ScriptedServer server;
    QList<std::pair<int, QByteArray>> syncAnswers;
    QList<std::shared_ptr<Exchange>> streams;
    std::shared_ptr<SyncEngine> engine;
    int cursor = 0;
};

TEST_F(SyncWiringTest, ABurstOfWritesSyncsOnceOneSecondAfterTheLast)
{
    signIn();
    for (int i = 0; i < 5; ++i) {
        writeLikeASheet(QStringLiteral("e%1").arg(i));
        clock.advance(100ms);
    }
    // The last write is at 400 ms and the loop ends at 500 ms, so this reaches 999 ms after that
    // write, one short of the delay. The first write's own second is long over by then.
    clock.advance(899ms);
    settle();
    EXPECT_TRUE(syncRequests().isEmpty()) << "the wait restarts with every write";

    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return syncRequests().size() == 1; }));
    const QJsonArray sent = QJsonDocument::fromJson(syncRequests().front().body)
                                .object()["changes"]
                                .toObject()["expenses"]
                                .toArray();
    QStringList ids;
    for (const auto& row : sent)
        ids.push_back(row.toObject()["id"].toString());
    // The order of rows in the request is not part of the check.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"e0", "e1", "e2", "e3", "e4"}));
    EXPECT_EQ(syncRequests().front().header("authorization"), "Bearer tok");

    ASSERT_TRUE(waitUntil([&] { return status() == SyncStatus::ok; }));
    // Long enough for a timer left over from one of the earlier writes to fire and show as a
    // second request.
    clock.advance(30s);
    settle();
    EXPECT_EQ(syncRequests().size(), 1) << "one request per burst";
}

TEST_F(SyncWiringTest, ForegroundSyncMovesTheStatusNodeFromIdleThroughSyncingToOk)
{
    signIn();
    std::vector<SyncStatus> seen;
    // The last argument asks for the current value at once, which is why `seen` starts with idle.
    auto sub = container->listen(
        syncControllerProvider, [&](const auto&, SyncStatus s) { seen.push_back(s); }, true);

    EXPECT_EQ(await(foregroundSync(*container)), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        seen, (std::vector<SyncStatus>{SyncStatus::idle, SyncStatus::syncing, SyncStatus::ok}));
    EXPECT_EQ(syncRequests().size(), 1);
    EXPECT_TRUE(container->controller(syncControllerProvider).syncController()->hasEventStream());
}

TEST_F(SyncWiringTest, ForegroundSyncWhileSignedOutTurnsOfflineWithoutTraffic)
{
    std::vector<SyncStatus> seen;
    auto sub = container->listen(
        syncControllerProvider, [&](const auto&, SyncStatus s) { seen.push_back(s); }, true);

    // Being signed out is not an error to the caller: the result is empty, as after a good sync,
    // and only the status tells them apart.
    EXPECT_EQ(await(foregroundSync(*container)), std::nullopt);
    // Reaches the periodic timer as well, so the check for no traffic covers it.
    clock.advance(SyncController::periodicInterval);
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<SyncStatus>{SyncStatus::idle, SyncStatus::offline}));
    EXPECT_TRUE(server.requests().isEmpty());
}

// A 401, in the foreground or from the debounced sync after a write, signs out: the node
// turns offline, authStateProvider is computed again (now no), the pending rows stay.
TEST_F(SyncWiringTest, UnauthorisedAnswerSignsOutAndKeepsPendingRows)
{
    for (const bool foreground : {true, false}) {
        SCOPED_TRACE(foreground ? "foreground" : "after a write");
        openSession();
        signIn();
        put(expense(QStringLiteral("kept"), QStringLiteral("2024-03-15")));
        // Computes the node while still signed in, so the later `false` can only come from
        // computing it again.
        ASSERT_EQ(dataOf(authStateProvider).value(), std::optional<bool>(true));
        syncAnswers.push_back({401, R"({"error":"token revoked"})"});

        if (foreground) {
            EXPECT_TRUE(await(foregroundSync(*container)).has_value());
        } else {
            writeLikeASheet(QStringLiteral("late"));
            // Nothing is sent until the debounce delay has passed; this step lets the queued 401
            // be met by the delayed sync.
            clock.advance(SyncController::debounceDelay);
        }
        ASSERT_TRUE(waitUntil([&] { return status() == SyncStatus::offline; }));

        EXPECT_EQ(dataOf(authStateProvider).value(), std::optional<bool>(false))
            << "the node was invalidated";
        EXPECT_FALSE(secrets.secrets.contains(QStringLiteral("sync.token")));
        EXPECT_EQ(await(db().getValue(QStringLiteral("sync.cursor"))), std::nullopt);
        QStringList pending;
        for (const Expense& e : await(db().pendingExpenses()))
            pending.push_back(e.id);
        pending.sort();
        EXPECT_EQ(pending, foreground ? QStringList{"kept"} : (QStringList{"kept", "late"}));
        // Waited for here because the engine is reset below, and TearDown then has nothing left to
        // ask.
        EXPECT_TRUE(waitUntil([&] { return !engine->isSyncing(); }));
        EXPECT_FALSE(
            container->controller(syncControllerProvider).syncController()->hasEventStream());

        // Signed out, the periodic timer sends nothing.
        const auto before = server.requests().size();
        clock.advance(SyncController::periodicInterval);
        settle();
        EXPECT_EQ(server.requests().size(), before);

        closeSession();
        // The next pass gets its own engine from signIn; after the last pass the null pointer
        // makes TearDown skip its wait.
        engine.reset();
    }
}

TEST_F(SyncWiringTest, DisposingTheContainerStopsTheTimersAndTheStream)
{
    signIn();
    // Held by the test so that the scheduler can still be called once its container is disposed
    // of.
    auto wired = container->read(syncSchedulerProvider);
    container->read(syncControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; })) << "the stream opens at start";
    // Arms the debounce timer, so that disposal has a pending timer to cancel.
    writeLikeASheet(QStringLiteral("unsent"));

    container->dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
    wired->scheduleSync();
    EXPECT_EQ(clock.pendingTimers(), 0) << "a write finishing late arms nothing";

    clock.advance(5min);
    settle();
    EXPECT_TRUE(syncRequests().isEmpty());
    // The one request is the event stream opened at the start; the write from before disposal was
    // never sent.
    EXPECT_EQ(server.requests().size(), 1) << "the stream does not reconnect";
}

} // namespace
