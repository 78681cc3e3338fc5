/*
 * Checks when the controller starts a sync, which state each sync leaves behind, and when the
 * event stream opens and closes. Time is moved by hand on a fake clock, while requests travel in
 * real time, so a test first advances the clock and then waits for the traffic to show. The
 * server's handler sorts requests by target: syncs use up the queued answers, and opened streams
 * are kept so that a test can send lines through them. Signals are recorded in lists and counters
 * shared with the test bodies. What a test needs from the server must be set before the step that
 * sends the request, and a sign-in has to come before build() if build() is to open the stream.
 */
#include "core/sync/sync_controller.h"
#include "core/utils/fake_clock.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace std::chrono_literals;
using dravik::test::await;
using dravik::test::Exchange;
using dravik::test::waitUntil;

namespace {

// The controller on a real engine and store, with the scripted server answering syncs from
// a queue (default: 200 with the next cursor) and holding event streams open.
class SyncControllerTest : public test::EngineTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines below use the fixture's server, engine
        // and clock.
        EngineTest::SetUp();
        server.setHandler([this](const std::shared_ptr<Exchange>& e) {
            if (e->request().target == "/v1/events") {
                // A refused stream is not added to the list, so streams.size() counts only the
                // streams that were really opened.
                if (eventStatus != 200) {
                    e->respond(eventStatus, "");
                    return;
                }
                e->beginStream();
                streams.push_back(e);
                return;
            }
            // Each sync request uses up one queued answer. An entry may also keep the exchange for
            // later or leave it unanswered, which holds that sync in flight.
            if (!syncAnswers.isEmpty()) {
                syncAnswers.takeFirst()(*e);
                return;
            }
            // Counts up before use: the first default answer carries cursor 1, the next one 2.
            e->respond(200, QStringLiteral(R"({"cursor":%1})").arg(++cursor).toUtf8());
        });
        controller = std::make_unique<SyncController>(*engine, fake);
        // Records every change in order, so a test can see a passing state such as syncing, which
        // state() no longer shows once the sync has ended.
        QObject::connect(controller.get(), &SyncController::stateChanged,
            [this](SyncStatus s) { states.push_back(s); });
        QObject::connect(
            controller.get(), &SyncController::signedOutByServer, [this] { ++signedOutByServer; });
    }
    void TearDown() override
    {
        // Let a background sync still under way finish first.
        EXPECT_TRUE(waitUntil([&] { return !engine->isSyncing(); }));
        // The controller goes before the streams are closed, so that their end does not reach a
        // controller that could still react to it.
        controller.reset();
        for (auto& s : streams)
            s->close();
        QCoreApplication::processEvents();
        // processEvents() can leave objects marked with deleteLater() alive, so their deletion is
        // forced here, while the base fixture has not been torn down yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EngineTest::TearDown();
    }

    int syncRequests() const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.target == "/v1/sync" ? 1 : 0;
        return n;
    }
    // Whatever is not a sync counts as an event request. A test that makes the engine call another
    // target, such as a sign-in by code, would get a wrong number here.
    int eventRequests() const { return int(server.requests().size()) - syncRequests(); }

    static void settle()
    {
        // The condition never holds, so this waits the full 150 ms of real time. Use it before
        // checking that nothing happened: a request set off by the fake clock still needs real
        // time to reach the server, and an immediate check would pass too early.
        waitUntil([] { return false; }, 150ms);
    }

    std::unique_ptr<SyncController> controller;
    QList<std::function<void(Exchange&)>> syncAnswers;
    QList<std::shared_ptr<Exchange>> streams;
    QList<SyncStatus> states;
    int eventStatus = 200;
    int cursor = 0;
    int signedOutByServer = 0;
};

} // namespace

TEST_F(SyncControllerTest, StatusTextForms)
{
    EXPECT_EQ(toString(SyncStatus::idle), "SyncStatus.idle");
    EXPECT_EQ(toString(SyncStatus::offline), "SyncStatus.offline");
}

TEST_F(SyncControllerTest, SignedOutMeansOfflineAndNoTraffic)
{
    controller->build();
    EXPECT_EQ(controller->state(), SyncStatus::idle);
    // No error text comes back although nothing was synced; being signed out shows only in the
    // state.
    EXPECT_EQ(await(controller->syncNow()), std::nullopt);
    EXPECT_EQ(controller->state(), SyncStatus::offline);
    // Three separate steps of a minute give the periodic timer three chances to send something.
    for (int i = 0; i < 3; ++i)
        fake.advance(60s);
    controller->scheduleSync();
    fake.advance(1s);
    settle();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(controller->hasEventStream());
}

TEST_F(SyncControllerTest, ForegroundSyncOpensTheStreamOnceAndEndsOk)
{
    signIn();
    controller->build();
    EXPECT_EQ(await(controller->syncNow()), std::nullopt);
    EXPECT_EQ(controller->state(), SyncStatus::ok);
    // Exactly two changes: the sync ends in ok directly, with no other state between.
    EXPECT_EQ(states, (QList<SyncStatus>{SyncStatus::syncing, SyncStatus::ok}));
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    EXPECT_EQ(await(controller->syncNow()), std::nullopt);
    settle();
    // Same token: the stream is not restarted.
    EXPECT_EQ(eventRequests(), 1);
    EXPECT_EQ(syncRequests(), 2);
    // A new token (a new sign-in) restarts it.
    secrets.entries["sync.token"] = "other";
    // The token was swapped in the secret store behind the controller's back, and this sync is
    // what makes it notice.
    await(controller->syncNow());
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 2; }));
    EXPECT_EQ(streams[1]->request().header("Authorization"), "Bearer other");
}

TEST_F(SyncControllerTest, BuildOpensTheStreamForAnExistingSignIn)
{
    signIn();
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    EXPECT_EQ(controller->state(), SyncStatus::idle);
    EXPECT_EQ(syncRequests(), 0);
}

TEST_F(SyncControllerTest, FiveWritesInHalfASecondMakeOneSyncOneSecondAfterTheLast)
{
    signIn();
    // The writes fall at 0, 125, 250, 375 and 500 ms. The clock is not moved after the last, so
    // the waits below are measured from it.
    for (int i = 0; i < 5; ++i) {
        controller->scheduleSync();
        if (i < 4)
            fake.advance(125ms);
    }
    // Brings the clock to 1499 ms. Had the first write's timer not been restarted, it would have
    // fired at 1000 ms, inside this step; the sync is due at 1500.
    fake.advance(999ms);
    settle();
    EXPECT_EQ(syncRequests(), 0);
    fake.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::ok; }));
    // Any timer left over from the first four writes would fire in these seconds. build() was not
    // called, so no periodic sync can add to the count.
    fake.advance(5s);
    settle();
    EXPECT_EQ(syncRequests(), 1);
    // A background sync never shows syncing and never opens the stream.
    EXPECT_EQ(states, (QList<SyncStatus>{SyncStatus::ok}));
    EXPECT_EQ(eventRequests(), 0);
}

TEST_F(SyncControllerTest, PeriodicTimerSyncsEverySixtySeconds)
{
    signIn();
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    // One millisecond short of the period, so that the next step pins down the exact moment.
    fake.advance(59'999ms);
    settle();
    EXPECT_EQ(syncRequests(), 0);
    fake.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 1; }));
    fake.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 2; }));
}

TEST_F(SyncControllerTest, ForegroundUnauthorizedSignsOutAndKeepsPendingRows)
{
    signIn("tok", "5");
    await(db->setValue("sync.email", "me@example.com"));
    // The final 1 marks the row as pending, a change the server has not received. The check
    // further down needs it to survive the sign-out.
    sql(R"(INSERT INTO expenses VALUES ('e','Mine','',1,'RUB',NULL,'2026-12-01','none',NULL,50,0,1);)");
    controller->build();
    syncAnswers.push_back([](Exchange& e) { e.respond(401, R"({"error":"token expired"})"); });
    EXPECT_EQ(await(controller->syncNow()), "token expired");
    EXPECT_EQ(controller->state(), SyncStatus::offline);
    EXPECT_EQ(signedOutByServer, 1);
    EXPECT_FALSE(controller->hasEventStream());
    EXPECT_FALSE(secrets.entries.contains("sync.token"));
    EXPECT_EQ(value("sync.email"), std::nullopt);
    // The cursor belongs to the account that was signed out, so it goes too, while the server
    // address stays for the next sign-in.
    EXPECT_EQ(value("sync.cursor"), std::nullopt);
    EXPECT_EQ(value("sync.server_url"), server.url());
    EXPECT_TRUE(rows<Expense>("expenses")[0].pending);

    // Without a message the result is "HTTP 401".
    signIn();
    syncAnswers.push_back([](Exchange& e) { e.respond(401, ""); });
    EXPECT_EQ(await(controller->syncNow()), "HTTP 401");
}

TEST_F(SyncControllerTest, BackgroundUnauthorizedSignsOutToo)
{
    signIn();
    sql(R"(INSERT INTO expenses VALUES ('e','Mine','',1,'RUB',NULL,'2026-12-01','none',NULL,50,0,1);)");
    controller->build();
    // Waits for the stream to open, so that its absence later proves it was closed and not merely
    // never started.
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    syncAnswers.push_back([](Exchange& e) { e.respond(401, ""); });
    fake.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::offline; }));
    EXPECT_EQ(signedOutByServer, 1);
    EXPECT_FALSE(controller->hasEventStream());
    EXPECT_FALSE(await(engine->isConfigured()));
    EXPECT_TRUE(rows<Expense>("expenses")[0].pending);
}

TEST_F(SyncControllerTest, OtherFailuresAreErrorsInTheForegroundAndIgnoredInTheBackground)
{
    signIn();
    controller->build();
    syncAnswers.push_back([](Exchange& e) { e.respond(403, R"({"error":"forbidden"})"); });
    // Unlike a 401, this keeps the sign-in, and the text carries the status as well as the
    // server's message.
    EXPECT_EQ(await(controller->syncNow()), "ApiException(403): forbidden");
    EXPECT_EQ(controller->state(), SyncStatus::error);
    EXPECT_TRUE(await(engine->isConfigured()));

    // A background success turns the error into ok; a background failure changes nothing.
    controller->scheduleSync();
    fake.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::ok; }));
    syncAnswers.push_back([](Exchange& e) { e.respond(500, ""); });
    controller->scheduleSync();
    fake.advance(1s);
    // The third request is the failing one, after the 403 and the background success. Its answer
    // still has to be handled, hence the settle() before the state is checked.
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 3; }));
    settle();
    EXPECT_EQ(controller->state(), SyncStatus::ok);

    // Malformed answers are errors with their text.
    syncAnswers.push_back([](Exchange& e) { e.respond(200, "[]"); });
    const auto result = await(controller->syncNow());
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->contains("JSON object"));
    EXPECT_EQ(controller->state(), SyncStatus::error);
}

TEST_F(SyncControllerTest, SyncNowDuringAPeriodicSyncJoinsItAndEndsOk)
{
    signIn();
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    QList<std::shared_ptr<Exchange>> held;
    // Copies the exchange so that it can be answered after the handler has returned.
    syncAnswers.push_back([&](Exchange& e) { held.push_back(std::make_shared<Exchange>(e)); });
    fake.advance(60s);
    ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));
    bool done = false;
    // The coroutine uses done by reference, so it must finish before this test body ends. The
    // controller is passed as a parameter, which is kept in the coroutine's own frame.
    auto run = [&](SyncController* c) -> QCoro::Task<> {
        co_await c->syncNow();
        done = true;
    };
    auto task = run(controller.get());
    // The periodic sync alone would not show syncing, so this state proves that the foreground
    // call has joined while the first answer is still held.
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::syncing; }));
    held[0]->respond(200, R"({"cursor":100})");
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(controller->state(), SyncStatus::ok);
    // Joining is more than waiting: the held request is followed by one further pass, which takes
    // the default answer.
    EXPECT_EQ(syncRequests(), 2);
}

TEST_F(SyncControllerTest, EveryDataLineCausesABackgroundSync)
{
    signIn();
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    // The clock stands still here, so a signal from the server has to start its sync without the
    // one-second delay of scheduleSync().
    streams[0]->send("data: changed\n");
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::ok; }));
}

TEST_F(SyncControllerTest, AFloodOfDataLinesCausesTheRunInFlightAndOneMore)
{
    signIn();
    // The first sync is kept unanswered until the flood is over.
    syncAnswers.push_back([&](Exchange&) {});
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    streams[0]->send("data: 1\n");
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 1; }));
    // Ten thousand signals, in many reads, while that sync waits for its answer.
    QByteArray lines;
    // 50 lines to a block and 200 blocks make the ten thousand signals.
    for (int i = 0; i < 50; ++i)
        lines += "data:\n";
    for (int i = 0; i < 200; ++i)
        streams[0]->send(lines);
    settle();
    EXPECT_EQ(syncRequests(), 1);
    // That sync ends (here by its time limit); one more follows, and no other.
    fake.advance(20s);
    // Twenty seconds stay below the sixty of the periodic timer, so the second request can only
    // come from the signals.
    ASSERT_TRUE(waitUntil([&] { return syncRequests() == 2 && !engine->isSyncing(); }));
    settle();
    EXPECT_EQ(syncRequests(), 2);
}

TEST_F(SyncControllerTest, EventStreamUnauthorizedSignsOut)
{
    signIn();
    // Must be set before build(), which is what asks for the stream.
    eventStatus = 401;
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return controller->state() == SyncStatus::offline; }));
    EXPECT_EQ(signedOutByServer, 1);
    EXPECT_FALSE(controller->hasEventStream());
    EXPECT_FALSE(await(engine->isConfigured()));
}

TEST_F(SyncControllerTest, OnSignedOutStopsTheStreamAtOnce)
{
    signIn();
    controller->build();
    ASSERT_TRUE(waitUntil([&] { return streams.size() == 1; }));
    // This is the path for a sign-out made on this side, so signedOutByServer must not be raised.
    controller->onSignedOut();
    EXPECT_EQ(controller->state(), SyncStatus::offline);
    EXPECT_FALSE(controller->hasEventStream());
    EXPECT_EQ(signedOutByServer, 0);
    // The store is not touched: the sign-in is still there until the engine logs out.
    EXPECT_TRUE(await(engine->isConfigured()));
}

TEST_F(SyncControllerTest, DisposeCancelsTimers)
{
    signIn();
    controller->build();
    controller->scheduleSync();
    // Comes before any events are processed, so it has to stop the opening of the stream as well
    // as both timers: the periodic one from build() and the one-second one from scheduleSync().
    controller->dispose();
    EXPECT_EQ(fake.pendingTimers(), 0);
    // Long enough for two periodic syncs and the scheduled one, had any timer survived.
    fake.advance(120s);
    settle();
    EXPECT_EQ(syncRequests(), 0);
    EXPECT_EQ(eventRequests(), 0);
    EXPECT_FALSE(controller->hasEventStream());
}

// A sync still travelling when the person signs out ends in no state of its own, whatever
// its answer: "offline" stays, and a late 401 of the old token signs nobody out, not even an
// account signed in since.
TEST_F(SyncControllerTest, ASyncOvertakenByASignOutSetsNoState)
{
    struct Case {
        const char* what;
        bool foreground;
        int status;
        bool signInAgain;
    };
    const Case cases[] = {
        {"foreground 200", true, 200, false},
        {"background 200", false, 200, false},
        {"foreground 500", true, 500, false},
        {"foreground 401", true, 401, false},
        {"foreground 401, signed in again", true, 401, true},
        {"background 401, signed in again", false, 401, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        signIn("tok");
        // The same controller is built again for each case, after the dispose() that ended the one
        // before.
        controller->build();
        // The counter runs on through all cases, so each compares it with its own starting value.
        const int before = signedOutByServer;
        QList<std::shared_ptr<Exchange>> held;
        syncAnswers.push_back([&](Exchange& e) { held.push_back(std::make_shared<Exchange>(e)); });
        bool done = false;
        auto run = [&](SyncController* ctl) -> QCoro::Task<> {
            co_await ctl->syncNow();
            done = true;
        };
        // Filled only in foreground cases, and declared out here so that the task lives until its
        // answer has arrived.
        std::optional<QCoro::Task<>> task;
        if (c.foreground) {
            task.emplace(run(controller.get()));
        } else {
            controller->scheduleSync();
            fake.advance(1s);
        }
        ASSERT_TRUE(waitUntil([&] { return held.size() == 1; }));

        // The controller is told first and the engine logs out after it, both while the answer is
        // still held.
        controller->onSignedOut();
        await(engine->logout());
        if (c.signInAgain)
            signIn("tok-new");
        // With "signed in again" this 401 belongs to the old token "tok", although "tok-new" is in
        // the store by now. Taking it for the current sign-in would throw the new account out.
        held[0]->respond(c.status, c.status == 200 ? R"({"cursor":7})" : "");
        if (c.foreground) {
            ASSERT_TRUE(waitUntil([&] { return done; }));
        }
        ASSERT_TRUE(waitUntil([&] { return !engine->isSyncing(); }));
        settle();

        EXPECT_EQ(controller->state(), SyncStatus::offline);
        EXPECT_EQ(states.last(), SyncStatus::offline);
        EXPECT_EQ(signedOutByServer, before);
        EXPECT_EQ(await(engine->isConfigured()), c.signInAgain);
        controller->dispose();
        // Emptied so that states.last() in the next case cannot pick up the "offline" left by this
        // one.
        states.clear();
    }
}

// Background failures leave the state alone but are counted with their reason, so that one
// lasting past a few attempts can be shown; a sync that goes through, or a sign-out, starts
// the count again.
TEST_F(SyncControllerTest, FailuresInARowAreCountedWithTheLastReason)
{
    signIn();
    controller->build();
    int ended = 0;
    // A background failure changes no state, so this signal is what the loop can wait for.
    QObject::connect(controller.get(), &SyncController::attemptEnded, [&] { ++ended; });
    for (int i = 0; i < SyncController::kFailuresShown; ++i) {
        syncAnswers.push_back([](Exchange& e) { e.respond(503, R"({"error":"maintenance"})"); });
        controller->scheduleSync();
        fake.advance(1s);
        // Each attempt must end before the next is scheduled; otherwise the next could join the
        // one in flight and the count would fall short.
        ASSERT_TRUE(waitUntil([&] { return ended == i + 1; }));
    }
    EXPECT_EQ(controller->state(), SyncStatus::idle);
    EXPECT_EQ(controller->failuresInARow(), SyncController::kFailuresShown);
    ASSERT_TRUE(controller->lastFailure().has_value());
    EXPECT_EQ(controller->lastFailure()->kind, SyncFailure::Kind::server);
    EXPECT_EQ(controller->lastFailure()->status, 503);
    EXPECT_EQ(controller->lastFailure()->detail, "maintenance");

    // A malformed answer in the foreground is one more, of its own kind.
    syncAnswers.push_back([](Exchange& e) { e.respond(200, "[]"); });
    await(controller->syncNow());
    EXPECT_EQ(controller->failuresInARow(), SyncController::kFailuresShown + 1);
    EXPECT_EQ(controller->lastFailure()->kind, SyncFailure::Kind::answer);

    // The queue is empty again, so the default 200 answers this sync, and one success clears both
    // the count and the reason.
    await(controller->syncNow());
    EXPECT_EQ(controller->state(), SyncStatus::ok);
    EXPECT_EQ(controller->failuresInARow(), 0);
    EXPECT_FALSE(controller->lastFailure().has_value());
}
