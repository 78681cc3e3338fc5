/*
 * Runs the sync engine against a scripted server and checks three things after each step: the
 * requests that went out, the rows in the local tables and the sync.* settings. A test usually
 * signs in, seeds rows with raw SQL, queues the server's answers and then awaits syncNow; answers
 * are consumed in the order queued, so each must be in place before the exchange that needs it.
 * Pending rows travel out, received rows are weighed against local ones, and the cursor stored by
 * one exchange is what the next one sends. Tests of overlapping work hold an answer back, act
 * while the request is open, then release it.
 */
#include "core/sync/api_exception.h"
#include "core/sync/sync_errors.h"
#include "engine_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace dravik;
using dravik::test::await;
using dravik::test::Exchange;
using dravik::test::waitUntil;

namespace {

// Adds two helpers to the shared fixture: one runs a sync in the background, the other builds a
// received expense. The engine, server, secrets and database come from the base.
class SyncEngineTest : public test::EngineTest {
protected:
    // Starts a syncNow that the test observes without blocking.
    struct Call {
        // Turns true on success and on failure alike, so a test waits on this and then looks at
        // error.
        bool done = false;
        // Stays null when the sync succeeded.
        std::exception_ptr error;
    };
    // The result is shared between the test and the running coroutine, so it stays alive whichever
    // of them lets go first.
    std::shared_ptr<Call> start()
    {
        auto call = std::make_shared<Call>();
        // Engine and result are parameters, not captures: a coroutine copies its parameters into
        // its own frame, while captures would live in the lambda object, which is gone once start
        // returns.
        auto run = [](SyncEngine* e, std::shared_ptr<Call> c) -> QCoro::Task<> {
            try {
                co_await e->syncNow();
            } catch (...) {
                // Nobody awaits this task, so an exception must be kept here or the test would
                // never see it.
                c->error = std::current_exception();
            }
            // Set last, after error, so a test that sees done can already read the outcome.
            c->done = true;
        };
        // A QCoro task starts running at once, up to its first suspension, so dropping the
        // returned task does not stop the sync.
        run(engine.get(), call);
        return call;
    }

    // Builds one received expense as JSON. The id and title are inserted without escaping, so they
    // must not contain quotes, backslashes or percent placeholders. Amount 500 in USD differs from
    // the 1 RUB of the local rows seeded in these tests, which shows whether a whole row was
    // replaced or just its title.
    static QByteArray expenseRow(const char* id, std::int64_t updatedAtMs,
        const char* title = "Remote", bool deleted = false)
    {
        return QStringLiteral(R"({"id":"%1","title":"%2","amount_minor":500,"currency":"USD",)"
                              R"("spent_on":"2026-12-01","updated_at_ms":%3,"deleted":%4})")
            .arg(id, title)
            .arg(updatedAtMs)
            .arg(deleted ? "true" : "false")
            .toUtf8();
    }
};

} // namespace

TEST_F(SyncEngineTest, SignedOutSyncSendsNothing)
{
    // With neither token nor address the call simply returns; an exception would come out of await
    // and fail the test.
    await(engine->syncNow());
    secrets.entries["sync.token"] = "tok"; // a token but no account address
    await(engine->syncNow());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SyncEngineTest, PushesPendingRowsOfAllThreeTablesWithTheStoredCursor)
{
    signIn("tok-1", "41");
    // The last two values of each row are deleted and pending. t1 (0,1), e1 (1,1) and w1 (0,1)
    // must go out, while t2 and e2 (0,0) must not. e1 shows that a deletion is pushed like any
    // other change.
    sql(R"(INSERT INTO tags VALUES ('t1','Food','#f00','',1,100,0,1), ('t2','Old','#0f0','',2,100,0,0);
        INSERT INTO expenses VALUES ('e1','Coffee','',250,'RUB','t1','2026-12-15','none',NULL,200,1,1),
          ('e2','Synced','',1,'RUB',NULL,'2026-12-15','none',NULL,200,0,0);
        INSERT INTO wishlist_items VALUES ('w1','Bike','',9,'USD',3,NULL,'2027-01-01',0,300,0,1);)");
    // A null changes member counts as no changes, and the numeric cursor 42 replaces the stored
    // 41.
    server.enqueue(200, R"({"changes":null,"cursor":42})");
    await(engine->syncNow());
    ASSERT_EQ(server.requests().size(), 1);
    const auto& r = server.requests()[0];
    EXPECT_EQ(r.header("Authorization"), "Bearer tok-1");
    // The comparison is on the exact bytes, so it also fixes the order of members and tables,
    // nulls written out in full, and flags sent as true or false. The pending flag is local and is
    // not sent.
    EXPECT_EQ(r.body,
        R"({"cursor":41,"changes":{"tags":[{"id":"t1","name":"Food","color":"#f00","icon":"",)"
        R"("sort_order":1,"updated_at_ms":100,"deleted":false}],"expenses":[{"id":"e1",)"
        R"("title":"Coffee","note":"","amount_minor":250,"currency":"RUB","tag_id":"t1",)"
        R"("spent_on":"2026-12-15","recurrence":"none","recurrence_until":null,)"
        R"("updated_at_ms":200,"deleted":true}],"wishlist":[{"id":"w1","title":"Bike","note":"",)"
        R"("amount_minor":9,"currency":"USD","priority":3,"tag_id":null,"planned_on":"2027-01-01",)"
        R"("purchased":false,"updated_at_ms":300,"deleted":false}]}})");
    EXPECT_EQ(value("sync.cursor"), "42");
    // Nothing came back, so everything pushed is still pending and goes again next time.
    server.enqueue(200, R"({"cursor":43})");
    await(engine->syncNow());
    EXPECT_EQ(
        bodyOf(server.requests()[1]).value("changes").toObject().value("expenses").toArray().size(),
        1);
}

TEST_F(SyncEngineTest, CursorRules)
{
    struct Case {
        const char* stored;
        QByteArray answer;
        // The number expected in the request; it is also what ends up stored when the answer
        // carries no cursor.
        std::int64_t sent;
        const char* after;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a cursor that passed through one
    // would come back as 9007199254740992.
    const Case cases[] = {
        {"7", "{}", 7, "7"}, // no cursor: the sent one stays
        {"7", R"({"cursor":null,"changes":{}})", 7, "7"},
        {"7", R"({"cursor":9007199254740993})", 7, "9007199254740993"},
        {"abc", R"({"cursor":3})", 0, "3"}, // unreadable cursor is sent as 0
        {"", "{}", 0, "0"},
    };
    for (const Case& c : cases) {
        signIn("tok", c.stored);
        server.enqueue(200, c.answer);
        await(engine->syncNow());
        // All cases share one server, whose request list keeps growing, so the current case is the
        // last entry.
        const auto body = bodyOf(server.requests().last());
        EXPECT_EQ(body.value("cursor").toInteger(), c.sent) << c.stored;
        EXPECT_EQ(value("sync.cursor"), QString(c.after)) << c.answer.toStdString();
    }
}

TEST_F(SyncEngineTest, ConflictRuleDecidesEveryReceivedRow)
{
    // Pending local rows win only with a strictly later time: 1001 beats 1000, but the tie at 1000
    // and the older 999 give way. A row that is not pending gives way even at 5000, because it
    // holds no unsent edit to lose.
    signIn();
    // id, pending, local time; the server sends every row at time 1000.
    sql(R"(INSERT INTO expenses VALUES
        ('equal-pending','Local','',1,'RUB',NULL,'2026-12-01','none',NULL,1000,0,1),
        ('newer-pending','Local','',1,'RUB',NULL,'2026-12-01','none',NULL,1001,0,1),
        ('older-pending','Local','',1,'RUB',NULL,'2026-12-01','none',NULL,999,0,1),
        ('newer-synced','Local','',1,'RUB',NULL,'2026-12-01','none',NULL,5000,0,0);)");
    QByteArray answer = R"({"cursor":5,"changes":{"expenses":[)" + expenseRow("equal-pending", 1000)
        + "," + expenseRow("newer-pending", 1000) + "," + expenseRow("older-pending", 1000) + ","
        + expenseRow("newer-synced", 1000) + "," + expenseRow("absent", 1000) + ","
        + expenseRow("tombstone", 1000, "Gone", true) + "]}}";
    server.enqueue(200, answer);
    await(engine->syncNow());

    struct Expect {
        const char* id;
        const char* title;
        bool pending;
        std::int64_t time;
        bool deleted;
    };
    // Compared by index below, so the entries must stand in the order the stored rows are read
    // back, which is by id. The tombstone had no local copy, yet it is stored as a deleted row
    // instead of being skipped.
    const Expect expected[] = {
        {"absent", "Remote", false, 1000, false},
        {"equal-pending", "Remote", false, 1000, false},
        {"newer-pending", "Local", true, 1001, false},
        {"newer-synced", "Remote", false, 1000, false},
        {"older-pending", "Remote", false, 1000, false},
        {"tombstone", "Gone", false, 1000, true},
    };
    const auto stored = rows<Expense>("expenses");
    // An assertion, not an expectation: the loop indexes expected by position and must not run
    // past its end.
    ASSERT_EQ(stored.size(), std::size(expected));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const Expect& e = expected[i];
        EXPECT_EQ(stored[i].id, e.id);
        EXPECT_EQ(stored[i].title, e.title) << e.id;
        EXPECT_EQ(stored[i].pending, e.pending) << e.id;
        EXPECT_EQ(stored[i].updatedAtMs, e.time) << e.id;
        EXPECT_EQ(stored[i].deleted, e.deleted) << e.id;
        // Where the server won, the other members must be its own too. A merge that took just the
        // title would leave 1 and RUB here.
        if (QString(e.title) == "Remote") {
            EXPECT_EQ(stored[i].amountMinor, 500);
            EXPECT_EQ(stored[i].currency, "USD");
            EXPECT_EQ(stored[i].recurrence, "none");
        }
    }
}

TEST_F(SyncEngineTest, RemoteWinsTable)
{
    struct Case {
        std::optional<LocalRowState> local;
        std::int64_t remote;
        bool wins;
    };
    // The same rule without server or database. LocalRowState holds the pending flag, then the
    // local time: {true, 5} against 5 is a tie and goes to the server, {true, 6} is the one case
    // where the local row stays.
    const Case cases[] = {
        {std::nullopt, 5, true},
        {LocalRowState{false, 9}, 5, true},
        {LocalRowState{true, 5}, 5, true},
        {LocalRowState{true, 4}, 5, true},
        {LocalRowState{true, 6}, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SyncEngine::_remoteWins(c.remote, c.local), c.wins);
}

TEST_F(SyncEngineTest, TagsAndWishlistRowsAreAppliedWithTheirDefaults)
{
    signIn();
    // The rows leave out icon, sort_order, note, priority, tag_id and deleted to exercise the
    // fallbacks, and 7.9 checks that a fractional time is cut to 7.
    server.enqueue(200, R"({"cursor":1,"changes":{
        "tags":[{"id":"t","name":"Food","color":"#fff","updated_at_ms":7.9}],
        "wishlist":[{"id":"w","title":"Bike","amount_minor":12,"currency":"USD","updated_at_ms":8,
                     "planned_on":"2027-02-03","purchased":true}]}})");
    await(engine->syncNow());
    const auto tags = rows<Tag>("tags");
    ASSERT_EQ(tags.size(), 1);
    // Whole rows are compared, so the final false matters as well: a received row is stored as not
    // pending and will not be pushed back.
    EXPECT_EQ(tags[0], (Tag{"t", "Food", "#fff", "", 0, 7, false, false}));
    const auto wishes = rows<WishlistItem>("wishlist_items");
    ASSERT_EQ(wishes.size(), 1);
    EXPECT_EQ(wishes[0],
        (WishlistItem{
            "w", "Bike", "", 12, "USD", 2, std::nullopt, "2027-02-03", true, 8, false, false}));
}

TEST_F(SyncEngineTest, MalformedRowRollsBackTheWholeAnswerAndKeepsTheCursor)
{
    signIn("tok", "10");
    // The tag and the expense "good" are valid; only "bad" is not, with its amount given as a
    // string. Finding none of them stored shows that rows and cursor of an answer share one
    // transaction.
    server.enqueue(200,
        R"({"cursor":11,"changes":{"tags":[{"id":"t","name":"A","color":"c","updated_at_ms":1}],)"
        R"("expenses":[)"
            + expenseRow("good", 1)
            + R"(,{"id":"bad","title":"x","amount_minor":"12","currency":"RUB","spent_on":"d","updated_at_ms":1}]}})");
    EXPECT_THROW(await(engine->syncNow()), ResponseFormatError);
    EXPECT_TRUE(rows<Tag>("tags").isEmpty());
    EXPECT_TRUE(rows<Expense>("expenses").isEmpty());
    // With the cursor still at 10 the next sync asks for the same changes again, so nothing from
    // the refused answer is skipped.
    EXPECT_EQ(value("sync.cursor"), "10");

    // A malformed row whose pending local copy wins is never read beyond its stamp.
    sql(R"(INSERT INTO expenses VALUES ('bad','Mine','',1,'RUB',NULL,'2026-12-01','none',NULL,50,0,1);)");
    // Local "bad" is pending at 50 and the received stamp is 2, so the local row wins before the
    // numeric title could be refused.
    server.enqueue(200,
        R"({"cursor":11,"changes":{"expenses":[)" + expenseRow("good", 1)
            + R"(,{"id":"bad","title":7,"updated_at_ms":2}]}})");
    await(engine->syncNow());
    // The received "good" and the untouched local "bad".
    EXPECT_EQ(rows<Expense>("expenses").size(), 2);
    EXPECT_EQ(value("sync.cursor"), "11");

    // Wrong shapes of the answer itself.
    for (QByteArray bad : {QByteArray(R"({"changes":[]})"),
             QByteArray(R"({"changes":{"tags":{}}})"), QByteArray(R"({"cursor":"12"})")}) {
        // A list for changes, an object for a table and a quoted cursor each fail the sync. Absent
        // or null members are different: CursorRules shows they are accepted.
        server.enqueue(200, bad);
        EXPECT_THROW(await(engine->syncNow()), ResponseFormatError) << bad.toStdString();
        EXPECT_EQ(value("sync.cursor"), "11");
    }
}

TEST_F(SyncEngineTest, FailedExchangeChangesNothing)
{
    signIn("tok", "10");
    sql(R"(INSERT INTO expenses VALUES ('e','Mine','',1,'RUB',NULL,'2026-12-01','none',NULL,50,0,1);)");
    server.enqueue(500, R"({"error":"down"})");
    try {
        await(engine->syncNow());
        // Reached only if the sync returned normally. The explicit try is used because the status
        // and message of the exception are checked as well as its type.
        ADD_FAILURE();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.status(), 500);
        // The message is taken from the error member of the answer's body.
        EXPECT_EQ(e.message(), "down");
    }
    EXPECT_EQ(value("sync.cursor"), "10");
    // Still pending, so the next sync offers the row again.
    EXPECT_TRUE(rows<Expense>("expenses")[0].pending);
}

TEST_F(SyncEngineTest, CallsDuringAFlightJoinItAndCauseExactlyOneMorePass)
{
    signIn();
    // Keeps the first request open until the test answers it, which makes the overlap certain
    // instead of a matter of timing.
    server.enqueueHold();
    auto first = start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    server.enqueue(200, R"({"cursor":2})");
    // The open request was built before these two calls, so it cannot carry edits made since. One
    // further pass serves both of them.
    auto second = start();
    auto third = start();
    // Gives the later calls a chance to finish too early; without it the check below would prove
    // little.
    QCoreApplication::processEvents();
    EXPECT_FALSE(second->done);
    server.held()[0]->respond(200, R"({"cursor":1})");
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done && third->done; }));
    EXPECT_FALSE(first->error || second->error || third->error);
    // Three calls, two requests: the held one and the shared follow-up.
    EXPECT_EQ(server.requests().size(), 2);
    // The follow-up starts from the cursor the first pass stored, so the passes run one after the
    // other, not side by side.
    EXPECT_EQ(bodyOf(server.requests()[1]).value("cursor").toInteger(), 1);
    EXPECT_EQ(value("sync.cursor"), "2");
    // The drain is over: the next call starts afresh.
    server.enqueue(200, R"({"cursor":3})");
    await(engine->syncNow());
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(SyncEngineTest, AnErrorEndsTheDrainForEveryCallerAndDropsTheRerun)
{
    signIn();
    server.enqueueHold();
    auto first = start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Asks for a follow-up pass, which the failure below must cancel. No answer is queued for one.
    auto second = start();
    server.held()[0]->respond(401, R"({"error":"expired"})");
    ASSERT_TRUE(waitUntil([&] { return first->done && second->done; }));
    for (const auto& call : {first, second}) {
        try {
            std::rethrow_exception(call->error);
        } catch (const ApiException& e) {
            EXPECT_EQ(e.status(), 401);
        }
    }
    // A second request here would mean the failed sync had still gone on to the rerun.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(SyncEngineTest, AnEditWhileTheServerAnswersSurvivesAndIsPushedNext)
{
    signIn();
    sql(R"(INSERT INTO expenses VALUES ('e','v1','',1,'RUB',NULL,'2026-12-01','none',NULL,100,0,1);)");
    // Holds the answer so that the edit falls after v1 was sent and before the answer is applied.
    server.enqueueHold();
    auto call = start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // The person edits the row while the exchange is under way.
    sql(R"(UPDATE expenses SET title = 'v2', updated_at_ms = 200, pending = 1 WHERE id = 'e';)");
    // The server echoes the version it received, stamped 100. The local row is now pending at 200,
    // so it wins and v2 is not overwritten.
    server.held()[0]->respond(
        200, R"({"cursor":1,"changes":{"expenses":[)" + expenseRow("e", 100, "v1") + "]}}");
    ASSERT_TRUE(waitUntil([&] { return call->done; }));
    auto stored = rows<Expense>("expenses");
    EXPECT_EQ(stored[0].title, "v2");
    EXPECT_TRUE(stored[0].pending);
    // This echo is stamped 200, equal to the local time. The tie goes to the server, and storing
    // its row is what clears pending.
    server.enqueue(
        200, R"({"cursor":2,"changes":{"expenses":[)" + expenseRow("e", 200, "v2") + "]}}");
    await(engine->syncNow());
    EXPECT_EQ(bodyOf(server.requests()[1])
                  .value("changes")
                  .toObject()
                  .value("expenses")[0]
                  .toObject()
                  .value("title")
                  .toString(),
        "v2");
    stored = rows<Expense>("expenses");
    EXPECT_FALSE(stored[0].pending);
}

TEST_F(SyncEngineTest, VerifyCodeStoresTheSignInInFourWrites)
{
    // The added slash must be gone in the stored address checked below.
    await(engine->setServerOverride(server.url() + "/"));
    server.enqueue(200, R"({"token":"fresh","account_id":"a1","created":true})");
    // The result is the answer's created member, true here.
    EXPECT_TRUE(await(engine->verifyCode("  Me@Example.COM ", "123456")));
    // The address goes out exactly as typed, spaces and capitals included; just the stored copy is
    // trimmed and lower-cased.
    EXPECT_EQ(server.requests()[0].body,
        R"({"email":"  Me@Example.COM ","code":"123456","device_name":"desktop"})");
    // The token belongs in the secret store. The check a few lines down makes sure it does not
    // also land in the settings table.
    EXPECT_EQ(secrets.entries.value("sync.token"), "fresh");
    EXPECT_EQ(value("sync.server_url"), server.url());
    EXPECT_EQ(value("sync.email"), "me@example.com");
    // A new sign-in starts from cursor 0, so the first sync asks for everything the account holds.
    EXPECT_EQ(value("sync.cursor"), "0");
    EXPECT_EQ(value("sync.token"), std::nullopt);
    EXPECT_EQ(await(engine->credentials()), (SyncCredentials{server.url(), "fresh"}));
}

TEST_F(SyncEngineTest, FailedVerifyCodeWritesNothing)
{
    await(engine->setServerOverride(server.url()));
    server.enqueue(400, R"({"error":"invalid code"})");
    try {
        await(engine->verifyCode("a@b.c", "1"));
        ADD_FAILURE();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.toString(), "ApiException(400): invalid code");
    }
    EXPECT_TRUE(secrets.entries.isEmpty());
    // The override set above is not kept under this key; it is a successful sign-in that writes
    // it.
    EXPECT_EQ(value("sync.server_url"), std::nullopt);
    EXPECT_EQ(value("sync.email"), std::nullopt);
    EXPECT_EQ(value("sync.cursor"), std::nullopt);
}

TEST_F(SyncEngineTest, RequestCodeGoesToTheOverrideAndRefusesPlainHttpElsewhere)
{
    await(engine->setServerOverride(server.url()));
    server.enqueue(200, "");
    await(engine->requestCode("a@b.c"));
    EXPECT_EQ(server.requests().size(), 1);

    // The override is accepted when set; the refusal comes with the request itself, as an
    // ApiException, for both calls.
    await(engine->setServerOverride("http://sync.example"));
    EXPECT_THROW(await(engine->requestCode("a@b.c")), ApiException);
    EXPECT_THROW(await(engine->verifyCode("a@b.c", "1")), ApiException);
    EXPECT_TRUE(secrets.entries.isEmpty());
}

TEST_F(SyncEngineTest, PendingRowsSurviveLogoutAndArePushedAfterTheNextSignIn)
{
    signIn("first");
    sql(R"(INSERT INTO expenses VALUES ('e','Mine','',1,'RUB',NULL,'2026-12-01','none',NULL,50,0,1);)");
    await(engine->logout());
    // Signed out again, so this sends nothing and leaves the pending row alone.
    await(engine->syncNow());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(rows<Expense>("expenses")[0].pending);

    await(engine->setServerOverride(server.url()));
    server.enqueue(200, R"({"token":"second","account_id":"b"})");
    // False because the answer has no created member.
    EXPECT_FALSE(await(engine->verifyCode("b@b.c", "1")));
    server.enqueue(200, R"({"cursor":1})");
    await(engine->syncNow());
    const auto& r = server.requests().last();
    EXPECT_EQ(r.header("Authorization"), "Bearer second");
    // The new account starts at 0, not at a cursor left by the previous one, while the row written
    // before the logout goes along with this first push.
    EXPECT_EQ(bodyOf(r).value("cursor").toInteger(), 0);
    EXPECT_EQ(bodyOf(r).value("changes").toObject().value("expenses").toArray().size(), 1);
}

TEST_F(SyncEngineTest, AfterDisposeExchangesFail)
{
    // Needed for the check below: a signed-out sync returns before it reaches the network and
    // would not throw.
    signIn();
    engine->dispose();
    EXPECT_THROW(await(engine->syncNow()), NetworkError);
    EXPECT_THROW(await(engine->requestCode("a@b.c")), NetworkError);
    EXPECT_TRUE(server.requests().isEmpty());
}

// A refusal names the version pushed: the row stays as written and pending but out of later
// pushes; an edit made while the answer travelled is a new version and still goes out; a
// name the server made up, or a row that was not pushed, is no refusal of anything.
TEST_F(SyncEngineTest, ARefusedVersionStaysButIsNotPushedAgainUntilItChanges)
{
    signIn();
    // "bad" and "edited" are pending and get pushed at time 100; "quiet" is not pending and stays
    // out of the request.
    sql(R"(INSERT INTO expenses VALUES ('bad','long','',1,'RUB',NULL,'2026-12-01','none',NULL,100,0,1);
           INSERT INTO expenses VALUES ('edited','v1','',1,'RUB',NULL,'2026-12-01','none',NULL,100,0,1);
           INSERT INTO expenses VALUES ('quiet','q','',1,'RUB',NULL,'2026-12-01','none',NULL,100,0,0);)");
    server.enqueueHold();
    auto call = start();
    ASSERT_TRUE(waitUntil([&] { return server.held().size() == 1; }));
    // Moves "edited" to 200 while its version 100 is on the way, so the coming refusal names a
    // version that is no longer the stored one.
    sql(R"(UPDATE expenses SET title = 'v2', updated_at_ms = 200 WHERE id = 'edited';)");
    // Of the four refusals just the first takes effect. "edited" has changed since, "quiet" was
    // not pushed, and the last names a table that is not synced.
    server.held()[0]->respond(200,
        R"({"cursor":1,"rejected":[{"table":"expenses","id":"bad","error":"title is longer than 500 characters"},)"
        R"({"table":"expenses","id":"edited","error":"x"},{"table":"expenses","id":"quiet","error":"x"},)"
        R"({"table":"sqlite_master","id":"bad","error":"x"}]})");
    ASSERT_TRUE(waitUntil([&] { return call->done; }));

    const SyncBacklog backlog = await(db->syncBacklogOnce());
    // Refused rows are counted apart from pending ones, even though "bad" keeps its pending flag
    // in the table.
    EXPECT_EQ(backlog.pending, 1); // "edited", in its new version
    ASSERT_EQ(backlog.refused.size(), 1);
    EXPECT_EQ(backlog.refused[0].expense->title, "long");
    EXPECT_EQ(backlog.refused[0].error, "title is longer than 500 characters");
    EXPECT_TRUE(rows<Expense>("expenses")[0].pending);

    // Ids of the expenses in one request, counted from 0 in the order sent.
    const auto pushedIds = [&](int request) {
        QStringList ids;
        for (const QJsonValue& row : bodyOf(server.requests()[request])
                                         .value("changes")
                                         .toObject()
                                         .value("expenses")
                                         .toArray())
            ids << row.toObject().value("id").toString();
        return ids;
    };
    server.enqueue(200, R"({"cursor":2})");
    await(engine->syncNow());
    EXPECT_EQ(pushedIds(1), QStringList({"edited"}));

    // Changed by the person, it is tried once more.
    sql(R"(UPDATE expenses SET title = 'short', updated_at_ms = 300 WHERE id = 'bad';)");
    server.enqueue(200, R"({"cursor":3})");
    await(engine->syncNow());
    // "edited" goes out again because no answer has returned it yet, so it is still pending.
    EXPECT_EQ(pushedIds(2), QStringList({"bad", "edited"}));

    // A received version of the row settles it: the refusal goes.
    server.enqueue(
        200, R"({"cursor":4,"changes":{"expenses":[)" + expenseRow("bad", 300, "short") + "]}}");
    // The received stamp 300 equals the local one, so the server's row wins and the refusal is
    // removed with it.
    await(engine->syncNow());
    const SyncBacklog settled = await(db->syncBacklogOnce());
    EXPECT_TRUE(settled.refused.isEmpty());
    // Counts the table directly, to show the refusal was deleted and not merely left out of the
    // backlog.
    EXPECT_EQ(await(db->transaction(
                  [](SqlConnection& c) {
                      return c.prepare("SELECT count(*) AS n FROM sync_refusals")
                          .first([](const SqlRow& r) { return r.int64("n"); });
                  },
                  TableSet())),
        0);
}

// While an answer says more rows remain, the same sync asks again from its cursor; a server
// that says so without moving the cursor on does not hold the sync in a loop.
TEST_F(SyncEngineTest, PagesArePulledWhileTheAnswerSaysMore)
{
    signIn();
    server.enqueue(200,
        R"({"cursor":5,"more":true,"changes":{"expenses":[)" + expenseRow("a", 10, "a") + "]}}");
    server.enqueue(200,
        R"({"cursor":9,"more":true,"changes":{"expenses":[)" + expenseRow("b", 10, "b") + "]}}");
    // Says more but repeats cursor 9, the one just sent. Asking again could bring nothing new, so
    // the sync ends here.
    server.enqueue(200, R"({"cursor":9,"more":true})");
    server.enqueue(200, R"({"cursor":12,"more":false})");
    await(engine->syncNow());
    // The fourth queued answer must stay unused, which is why its cursor 12 does not appear below.
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(bodyOf(server.requests()[1]).value("cursor").toInteger(), 5);
    EXPECT_EQ(bodyOf(server.requests()[2]).value("cursor").toInteger(), 9);
    EXPECT_EQ(rows<Expense>("expenses").size(), 2);
    EXPECT_EQ(value("sync.cursor"), "9");
    // A sync that stops on an unmoved cursor still counts as completed.
    EXPECT_TRUE(value("sync.last_synced_ms").has_value());
}

// Each page is stored with its cursor: a sync cut off between pages keeps what came, and the
// next one goes on from there.
TEST_F(SyncEngineTest, ASyncCutOffBetweenPagesKeepsTheFirstAndGoesOnFromIt)
{
    signIn();
    server.enqueue(200,
        R"({"cursor":5,"more":true,"changes":{"expenses":[)" + expenseRow("a", 10, "a") + "]}}");
    // Fails the request for the second page, after the first page has been stored.
    server.enqueue(500, R"({"error":"gone"})");
    EXPECT_THROW(await(engine->syncNow()), ApiException);
    EXPECT_EQ(rows<Expense>("expenses").size(), 1);
    EXPECT_EQ(value("sync.cursor"), "5");
    // The time of the last sync is written when the whole sync succeeds, not page by page.
    EXPECT_FALSE(value("sync.last_synced_ms").has_value());

    server.enqueue(200,
        R"({"cursor":8,"more":false,"changes":{"expenses":[)" + expenseRow("b", 10, "b") + "]}}");
    await(engine->syncNow());
    // Request 0 fetched the first page, request 1 failed, and request 2 resumes from the stored 5.
    EXPECT_EQ(bodyOf(server.requests()[2]).value("cursor").toInteger(), 5);
    EXPECT_EQ(rows<Expense>("expenses").size(), 2);
    EXPECT_EQ(value("sync.cursor"), "8");
}
