// What the server stores and returns: the conflict rule, tombstones, the cursor, accounts
// kept apart, and a request of the wrong shape refused as a whole.
#include "server_fixture.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace dravik::server::test;

namespace {

class SyncRules : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Pages smaller than some histories here, so that readers cross page boundaries.
        start({"--max-rows", "4", "--pull-page-rows", "5"});
        alice = signIn("alice@example.com");
    }
    Account alice;
};

TEST_P(SyncRules, APushedRowWinsWhenNewOrNotOlderAndTheWinnerAlwaysComesBack)
{
    struct Case {
        const char* name;
        std::int64_t pushedAt;
        bool stored;
    };
    const Case cases[] = {
        {"older than the stored row", 999, false},
        {"as old as the stored row", 1000, true},
        {"newer than the stored row", 1001, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        const HttpResult first = sync(alice.token, syncBody(0, {expenseRow(id, 1000, "stored")}));
        ASSERT_EQ(first.status, 200);
        const std::int64_t cursor = cursorOf(first);

        const HttpResult r
            = sync(alice.token, syncBody(cursor, {expenseRow(id, c.pushedAt, "pushed")}));
        ASSERT_EQ(r.status, 200) << r.body;
        // The answer holds the stored winner even though nothing after the cursor changed
        // when the push lost: the device needs it to settle its pending row.
        const auto rows = rowsOf(r, "expenses");
        ASSERT_EQ(rows.count(uuid(id)), 1u);
        const auto& row = rows.at(uuid(id));
        EXPECT_EQ(row.at("title").as_string(), c.stored ? "pushed" : "stored");
        EXPECT_EQ(row.at("updated_at_ms").as_int64(), c.stored ? c.pushedAt : 1000);
        EXPECT_EQ(cursorOf(r), c.stored ? cursor + 1 : cursor);

        // Another device pulling from the start sees the same winner.
        const HttpResult other = sync(alice.token, syncBody(0, {}));
        EXPECT_EQ(rowsOf(other, "expenses").at(uuid(id)).at("title").as_string(),
            c.stored ? "pushed" : "stored");
    }
}

TEST_P(SyncRules, TombstonesAreKeptAndTravelLikeRows)
{
    ASSERT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)})).status, 200);
    const HttpResult deleted
        = sync(alice.token, syncBody(0, {expenseRow(1, 2000, "coffee", true)}));
    EXPECT_TRUE(rowsOf(deleted, "expenses").at(uuid(1)).at("deleted").as_bool());

    // A stale edit from a device that missed the deletion does not bring the row back.
    const HttpResult stale = sync(alice.token, syncBody(0, {expenseRow(1, 1500, "coffee", false)}));
    EXPECT_TRUE(rowsOf(stale, "expenses").at(uuid(1)).at("deleted").as_bool());

    const HttpResult fresh = sync(alice.token, syncBody(0, {}));
    ASSERT_EQ(rowsOf(fresh, "expenses").size(), 1u);
    EXPECT_TRUE(rowsOf(fresh, "expenses").at(uuid(1)).at("deleted").as_bool());
}

TEST_P(SyncRules, TheSameCursorGivesTheSameRowsOrMore)
{
    const HttpResult a = sync(alice.token, syncBody(0, {expenseRow(1, 1000), expenseRow(2, 1000)}));
    const std::int64_t cursor = cursorOf(a);
    ASSERT_EQ(sync(alice.token, syncBody(cursor, {expenseRow(3, 1000)})).status, 200);

    const HttpResult once = sync(alice.token, syncBody(cursor, {}));
    const HttpResult twice = sync(alice.token, syncBody(cursor, {}));
    EXPECT_EQ(once.body, twice.body);
    EXPECT_EQ(rowsOf(once, "expenses").size(), 1u);
    EXPECT_EQ(sync(alice.token, syncBody(cursorOf(once), {})).body,
        R"({"changes":{"tags":[],"expenses":[],"wishlist":[]},"cursor":3,"more":false})");
}

TEST_P(SyncRules, ACursorFromBeyondTheAccountGetsEverything)
{
    ASSERT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)})).status, 200);
    // A device that synced with a database later restored from an older backup.
    const HttpResult r = sync(alice.token, syncBody(500, {}));
    // The account has reached only 1, so a cursor of 500 is treated as a fresh start: the row
    // comes back and the cursor drops to 1.
    EXPECT_EQ(rowsOf(r, "expenses").size(), 1u);
    EXPECT_EQ(cursorOf(r), 1);
}

TEST_P(SyncRules, AccountsSeeOnlyTheirOwnRowsEvenWithTheSameIds)
{
    const Account bob = signIn("bob@example.com");
    ASSERT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000, "alice's")})).status, 200);
    // Same id as alice's row but an older time, 500 against 1000. If the conflict rule looked
    // across accounts, this push would lose and return her title.
    const HttpResult b = sync(bob.token, syncBody(0, {expenseRow(1, 500, "bob's")}));
    ASSERT_EQ(b.status, 200);
    EXPECT_EQ(rowsOf(b, "expenses").at(uuid(1)).at("title").as_string(), "bob's");
    // Bob's first row gives cursor 1 although alice has already stored one, so each account counts
    // on its own.
    EXPECT_EQ(cursorOf(b), 1);
    const HttpResult a = sync(alice.token, syncBody(0, {}));
    EXPECT_EQ(rowsOf(a, "expenses").at(uuid(1)).at("title").as_string(), "alice's");
}

TEST_P(SyncRules, TooManyRowsRefuseTheWholeRequest)
{
    const HttpResult tooMany = sync(alice.token,
        syncBody(0, {expenseRow(1, 1), expenseRow(2, 1), expenseRow(3, 1)},
            {tagRow(4, 1), tagRow(5, 1)}));
    EXPECT_EQ(tooMany.status, 400);
    EXPECT_NE(tooMany.error().find("more than 4 rows"), std::string::npos);
    EXPECT_EQ(cursorOf(sync(alice.token, syncBody(0, {}))), 0);
}

TEST_P(SyncRules, CursorsStayConsistentUnderConcurrentPushes)
{
    // Writers push one row at a time; a reader follows the cursor as a device would. Every
    // row must reach the reader: a cursor may never pass a row it did not return.
    constexpr int kWriters = 6;
    constexpr int kRowsEach = 15;
    std::atomic<int> writing{kWriters};
    std::set<std::string> seen;
    std::int64_t cursor = 0;
    auto readOnce = [&] {
        bool more = true;
        while (more) {
            const HttpResult r = sync(alice.token, syncBody(cursor, {}));
            ASSERT_EQ(r.status, 200);
            const std::int64_t next = cursorOf(r);
            EXPECT_GE(next, cursor);
            cursor = next;
            more = moreOf(r);
            for (const auto& [id, row] : rowsOf(r, "expenses"))
                seen.insert(id);
        }
    };
    std::thread reader([&] {
        while (writing.load() > 0)
            readOnce();
        readOnce();
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kRowsEach; ++i) {
                const HttpResult r
                    = sync(alice.token, syncBody(0, {expenseRow(w * 100 + i, 1000 + i)}));
                EXPECT_EQ(r.status, 200) << r.body;
            }
            --writing;
        });
    for (auto& t : writers)
        t.join();
    reader.join();
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kRowsEach));
    EXPECT_EQ(cursor, kWriters * kRowsEach);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SyncRules, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
