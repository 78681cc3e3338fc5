// What the server stores and returns: the conflict rule, tombstones, the cursor, accounts
// kept apart, and a bad row refusing its whole request.
#include "server_fixture.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace dravik::server::test;

namespace {

// Each test gets its own server and a signed-in alice with no rows yet, so cursors can be compared
// with small fixed numbers.
class SyncRules : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The limit of 4 is low enough to be exceeded with a handful of rows, and the other tests
        // push at most two in a request.
        start({"--max-rows", "4"});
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
        // A new id for each case, so the first push meets no row left by the case before.
        ++id;
        const HttpResult first = sync(alice.token, syncBody(0, {expenseRow(id, 1000, "stored")}));
        ASSERT_EQ(first.status, 200);
        const std::int64_t cursor = cursorOf(first);

        const HttpResult r = sync(alice.token, syncBody(cursor, {expenseRow(id, c.pushedAt, "pushed")}));
        ASSERT_EQ(r.status, 200) << r.body;
        // The answer holds the stored winner even though nothing after the cursor changed
        // when the push lost: the device needs it to settle its pending row.
        const auto rows = rowsOf(r, "expenses");
        ASSERT_EQ(rows.count(uuid(id)), 1u);
        const auto& row = rows.at(uuid(id));
        EXPECT_EQ(row.at("title").as_string(), c.stored ? "pushed" : "stored");
        EXPECT_EQ(row.at("updated_at_ms").as_int64(), c.stored ? c.pushedAt : 1000);
        // A winning push moves the cursor by exactly one, and a losing one leaves it where it was.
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
    // The deletion is an ordinary push with a later time, 2000 against 1000, so it wins by the
    // same rule as an edit.
    const HttpResult deleted = sync(alice.token, syncBody(0, {expenseRow(1, 2000, "coffee", true)}));
    EXPECT_TRUE(rowsOf(deleted, "expenses").at(uuid(1)).at("deleted").as_bool());

    // A stale edit from a device that missed the deletion does not bring the row back.
    const HttpResult stale = sync(alice.token, syncBody(0, {expenseRow(1, 1500, "coffee", false)}));
    // The stale time 1500 is newer than the first version but older than the deletion, so this
    // fails if the tombstone's own time is not what gets compared.
    EXPECT_TRUE(rowsOf(stale, "expenses").at(uuid(1)).at("deleted").as_bool());

    const HttpResult fresh = sync(alice.token, syncBody(0, {}));
    // The deleted row is still listed for a device pulling from 0, which is how that device learns
    // to drop it.
    ASSERT_EQ(rowsOf(fresh, "expenses").size(), 1u);
    EXPECT_TRUE(rowsOf(fresh, "expenses").at(uuid(1)).at("deleted").as_bool());
}

TEST_P(SyncRules, TheSameCursorGivesTheSameRowsOrMore)
{
    const HttpResult a = sync(alice.token, syncBody(0, {expenseRow(1, 1000), expenseRow(2, 1000)}));
    const std::int64_t cursor = cursorOf(a);
    // The third row is stored after the cursor was taken, so it is the one row both pulls below
    // should return.
    ASSERT_EQ(sync(alice.token, syncBody(cursor, {expenseRow(3, 1000)})).status, 200);

    const HttpResult once = sync(alice.token, syncBody(cursor, {}));
    const HttpResult twice = sync(alice.token, syncBody(cursor, {}));
    // Compares the raw text, so the order of rows and keys has to repeat as well.
    EXPECT_EQ(once.body, twice.body);
    EXPECT_EQ(rowsOf(once, "expenses").size(), 1u);
    // Three stored rows put the cursor at 3, and pulling from there gives empty tables and the
    // same cursor.
    EXPECT_EQ(sync(alice.token, syncBody(cursorOf(once), {})).body,
        R"({"changes":{"tags":[],"expenses":[],"wishlist":[]},"cursor":3})");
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

// One refused row: table chooses the list it is sent in, and error is a part of the message the
// server must answer with.
struct BadRow {
    const char* name;
    std::string row;
    const char* table;
    const char* error;
};

// Changes the first occurrence only. The text must be present: otherwise find() gives npos and
// replace() throws, so a case cannot quietly send an unchanged row.
std::string replaced(std::string row, const std::string& from, const std::string& to)
{
    row.replace(row.find(from), from.size(), to);
    return row;
}

TEST_P(SyncRules, ABadRowRefusesItsWholeRequestAndStoresNothing)
{
    const std::string e = expenseRow(9, 1000);
    const std::string w = wishRow(9, 1000);
    const std::string t = tagRow(9, 1000);
    // Each case but the bare array spoils one thing in an otherwise good row, so the error can
    // only come from that. Some sit just past an edge: 9223372036854775808 is one more than a
    // signed 64-bit integer holds, 2026 has no 29 February, and priorities 0 and 4 try both ends.
    const BadRow cases[] = {
        {"id that is not a UUID", replaced(e, uuid(9), "e-9"), "expenses", "\"id\" is not a UUID"},
        {"missing title", replaced(e, "\"title\":\"coffee\",", ""), "expenses", "\"title\" is required"},
        {"fractional amount", replaced(e, "25000", "250.5"), "expenses", "\"amount_minor\" must be an integer"},
        {"amount as text", replaced(e, "25000", "\"25000\""), "expenses", "\"amount_minor\" must be an integer"},
        {"amount beyond 64 bits", replaced(e, "25000", "9223372036854775808"), "expenses", "\"amount_minor\" is out of range"},
        {"unknown currency", replaced(e, "RUB", "EUR"), "expenses", "\"currency\""},
        {"day that does not exist", replaced(e, "2026-03-18", "2026-02-29"), "expenses", "\"spent_on\" is not a day key"},
        {"day without padding", replaced(e, "2026-03-18", "2026-3-18"), "expenses", "\"spent_on\" is not a day key"},
        {"unknown recurrence", replaced(e, "\"none\"", "\"daily\""), "expenses", "\"recurrence\""},
        {"bad last day of a repetition", replaced(e, "\"recurrence_until\":null", "\"recurrence_until\":\"soon\""), "expenses", "\"recurrence_until\""},
        {"tag id that is not a UUID", replaced(e, "\"tag_id\":null", "\"tag_id\":\"food\""), "expenses", "\"tag_id\""},
        {"deleted as text", replaced(e, "\"deleted\":false", "\"deleted\":\"no\""), "expenses", "\"deleted\" must be a boolean"},
        {"missing change time", replaced(e, "\"updated_at_ms\":1000,", ""), "expenses", "\"updated_at_ms\" is required"},
        {"negative change time", replaced(e, "\"updated_at_ms\":1000", "\"updated_at_ms\":-1"), "expenses", "\"updated_at_ms\""},
        {"title too long", replaced(e, "coffee", std::string(501, 'x')), "expenses", "\"title\" is longer"},
        {"row that is not an object", "[1,2]", "expenses", "is not an object"},
        {"priority 0", replaced(w, "\"priority\":2", "\"priority\":0"), "wishlist", "\"priority\""},
        {"priority 4", replaced(w, "\"priority\":2", "\"priority\":4"), "wishlist", "\"priority\""},
        {"purchased as a number", replaced(w, "\"purchased\":false", "\"purchased\":0"), "wishlist", "\"purchased\""},
        {"colour that is not #RRGGBB", replaced(t, "#F0B13F", "red"), "tags", "\"color\""},
        {"tag without a name", replaced(t, "\"name\":\"food\",", ""), "tags", "\"name\" is required"},
    };
    for (const BadRow& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string good = expenseRow(1, 1000);
        // A good row travels with every bad one, and ahead of it when both are expenses, so a
        // server that stored rows as it checked them would be caught below.
        std::vector<std::string> expenses = {good}, tags, wishlist;
        (std::string(c.table) == "expenses" ? expenses : std::string(c.table) == "tags" ? tags : wishlist)
            .push_back(c.row);
        const HttpResult r = sync(alice.token, syncBody(0, expenses, tags, wishlist));
        EXPECT_EQ(r.status, 400) << r.body;
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    }
    // Neither the bad rows nor the good ones beside them were kept.
    const HttpResult after = sync(alice.token, syncBody(0, {}));
    // Still 0 after all the refused requests, so they did not use up cursor numbers either.
    EXPECT_EQ(cursorOf(after), 0);
    EXPECT_TRUE(rowsOf(after, "expenses").empty());

    // Three expenses and two tags make five rows. Neither list exceeds 4 alone, so the limit has
    // to count across tables.
    const HttpResult tooMany = sync(alice.token,
        syncBody(0, {expenseRow(1, 1), expenseRow(2, 1), expenseRow(3, 1)}, {tagRow(4, 1), tagRow(5, 1)}));
    EXPECT_EQ(tooMany.status, 400);
    EXPECT_NE(tooMany.error().find("more than 4 rows"), std::string::npos);
}

TEST_P(SyncRules, CursorsStayConsistentUnderConcurrentPushes)
{
    // Writers push one row at a time; a reader follows the cursor as a device would. Every
    // row must reach the reader: a cursor may never pass a row it did not return.
    constexpr int kWriters = 6;
    constexpr int kRowsEach = 15;
    // Writers still at work; the reader keeps polling until it reaches zero.
    std::atomic<int> writing{kWriters};
    std::set<std::string> seen;
    std::int64_t cursor = 0;
    // Pulls once from the current cursor and moves on. Only the reader thread calls it, so cursor
    // and seen need no lock; the main thread reads them after the join. A failed ASSERT returns
    // from the lambda alone and leaves the cursor unmoved.
    auto readOnce = [&] {
        const HttpResult r = sync(alice.token, syncBody(cursor, {}));
        ASSERT_EQ(r.status, 200);
        const std::int64_t next = cursorOf(r);
        EXPECT_GE(next, cursor);
        cursor = next;
        for (const auto& [id, row] : rowsOf(r, "expenses"))
            seen.insert(id);
    };
    std::thread reader([&] {
        while (writing.load() > 0)
            readOnce();
        // One more pull after the count is zero, because the last rows may have been stored after
        // the loop's final pull had been answered.
        readOnce();
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < kRowsEach; ++i) {
                // Writer w uses ids from w * 100 to w * 100 + 14, so no two writers share a row as
                // long as kRowsEach stays at 100 or less.
                const HttpResult r = sync(alice.token, syncBody(0, {expenseRow(w * 100 + i, 1000 + i)}));
                EXPECT_EQ(r.status, 200) << r.body;
            }
            // Lowered after the writer's last push has been answered, so zero means nothing more
            // is on its way.
            --writing;
        });
    for (auto& t : writers)
        t.join();
    reader.join();
    // 6 writers with 15 rows each make 90 ids. A cursor that had run past an unreturned row would
    // leave this set short, as later pulls start beyond it.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kRowsEach));
    // Every row is new and stored once, so the cursor ends at 90 as well, with no number skipped
    // or used twice.
    EXPECT_EQ(cursor, kWriters * kRowsEach);
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncRules,
    ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
