// Each pushed row is checked on its own: a bad one is refused alone and named in the answer,
// never stored and never sent to another device, while the rows beside it go through; the
// values the app may hold are kept as sent.
#include "server_fixture.h"

using namespace dravik::server::test;
namespace json = boost::json;

namespace {

// Every test here begins with one running server and one signed-in account, so the tests differ
// only in the rows they push.
class RowCheck : public ServerTest {
protected:
    // The order is fixed: the base class sets the database and the mail log path, `start` passes
    // both to the server, and `signIn` needs that server up to ask for a code and then read it
    // from the log.
    void SetUp() override
    {
        ServerTest::SetUp();
        start();
        alice = signIn("alice@example.com");
    }

    // Pushes `row` into `table` beside one good expense; returns the answer.
    HttpResult pushBeside(const std::string& table, const std::string& row, int goodId)
    {
        // The good expense goes in first, so a bad expense sits at index 1 of its array, while a
        // bad tag or plan is alone in its own array at index 0. The index check in the first test
        // rests on this.
        std::vector<std::string> expenses = {expenseRow(goodId, 1000)}, tags, wishlist;
        (table == "expenses" ? expenses : table == "tags" ? tags : wishlist).push_back(row);
        return sync(alice.token, syncBody(0, expenses, tags, wishlist));
    }

    Account alice;
};

// Edits the JSON text itself, so a test can produce rows the builders cannot, such as one with a
// member missing or of the wrong type. The row is taken by value, which leaves the caller's
// template as it was. When `from` is absent the expectation fails and `replace` then throws for
// the npos position, so a case never goes on with an unchanged row.
std::string replaced(std::string row, const std::string& from, const std::string& to)
{
    // Only the first match is changed. A tag row holds "food" twice, as name and then as icon, so
    // replacing it changes the name.
    const auto at = row.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    row.replace(at, from.size(), to);
    return row;
}

// `times` counts pieces, not bytes: 501 times "é" is 501 characters but 1002 bytes, which is how
// the tests tell a limit in characters from one in bytes.
std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

struct BadRow {
    const char* name;
    std::string row;
    const char* table;
    // A JSON value rather than a string, because a row whose id is not a string, or which is not
    // an object at all, is named with null.
    json::value id; // as the answer names it
    // Looked for inside the answer's message, so the start of a message is enough here.
    const char* error;
};

// Pushes each bad row in a request of its own beside a good expense and checks the answer, then
// pulls everything once to see what was really stored, and finally sends a corrected row under an
// id that was refused before.
TEST_P(RowCheck, ABadRowIsRefusedAloneAndNamedWhileTheOthersAreStored)
{
    // The templates share id 9 while the good rows count up from 101, so a bad row that slipped
    // into storage could not pass for a good one.
    const std::string e = expenseRow(9, 1000);
    const std::string w = wishRow(9, 1000);
    const std::string t = tagRow(9, 1000);
    // Longer than the 128 bytes of an id that the answer repeats, so the name expected for it is
    // only a prefix.
    const std::string longId(300, 'k');
    // Lengths sit just past their limits where they can: 501 for 500, 65 for 64, 33 for 32. The id
    // of "a" and a hundred "é" shows the cut: "a" and 63 "é" make 1 + 126 = 127 bytes, and one
    // more letter would end at byte 129, so the name stops at 127 instead of splitting a letter at
    // 128. 9223372036854775808 is one more than a signed 64-bit integer holds, and 2026 is not a
    // leap year, so it has no 29 February.
    const BadRow cases[] = {
        {"title too long", replaced(e, "coffee", std::string(501, 'x')), "expenses",
            json::value(uuid(9)), "title is longer than 500 characters"},
        {"title of 501 two-byte letters", replaced(e, "coffee", repeated("é", 501)), "expenses",
            json::value(uuid(9)), "title is longer than 500 characters"},
        {"deleted row with a long title",
            replaced(replaced(e, "coffee", std::string(501, 'x')), "\"deleted\":false",
                "\"deleted\":true"),
            "expenses", json::value(uuid(9)), "title is longer than 500 characters"},
        {"note too long",
            replaced(e, "\"note\":\"\"", "\"note\":\"" + std::string(5001, 'n') + "\""), "expenses",
            json::value(uuid(9)), "note is longer than 5000 characters"},
        {"id with a space", replaced(e, uuid(9), "e 9"), "expenses", json::value("e 9"),
            "id must be 1 to 64"},
        {"id of 65 characters", replaced(e, uuid(9), std::string(65, 'a')), "expenses",
            json::value(std::string(65, 'a')), "id is longer than 64 characters"},
        {"id far too long, named cut", replaced(e, uuid(9), longId), "expenses",
            json::value(longId.substr(0, 128)), "id is longer than 64"},
        {"long id of two-byte letters, cut between letters",
            replaced(e, uuid(9), "a" + repeated("é", 100)), "expenses",
            json::value("a" + repeated("é", 63)), "id is longer than 64"},
        {"empty id", replaced(e, uuid(9), ""), "expenses", json::value(""), "id must be 1 to 64"},
        {"id that is a number", replaced(e, "\"" + uuid(9) + "\"", "9"), "expenses",
            json::value(nullptr), "id must be a string"},
        {"missing title", replaced(e, "\"title\":\"coffee\",", ""), "expenses",
            json::value(uuid(9)), "title is required"},
        {"amount as text", replaced(e, "25000", "\"25000\""), "expenses", json::value(uuid(9)),
            "amount_minor must be a number"},
        {"amount beyond 64 bits", replaced(e, "25000", "9223372036854775808"), "expenses",
            json::value(uuid(9)), "amount_minor is out of range"},
        {"fractional amount beyond 64 bits", replaced(e, "25000", "1e19"), "expenses",
            json::value(uuid(9)), "amount_minor is out of range"},
        {"currency of two letters", replaced(e, "RUB", "EU"), "expenses", json::value(uuid(9)),
            "currency must be three letters"},
        {"currency of four letters", replaced(e, "RUB", "EURO"), "expenses", json::value(uuid(9)),
            "currency must be three letters"},
        {"currency with a digit", replaced(e, "RUB", "E1R"), "expenses", json::value(uuid(9)),
            "currency must be three letters"},
        {"currency in Cyrillic letters", replaced(e, "RUB", "РУБ"), "expenses",
            json::value(uuid(9)), "currency must be three letters"},
        {"day that does not exist", replaced(e, "2026-03-18", "2026-02-29"), "expenses",
            json::value(uuid(9)), "spent_on is not a day key"},
        {"recurrence too long", replaced(e, "\"none\"", "\"" + std::string(33, 'r') + "\""),
            "expenses", json::value(uuid(9)), "recurrence is longer than 32 characters"},
        {"recurrence as a number", replaced(e, "\"none\"", "7"), "expenses", json::value(uuid(9)),
            "recurrence must be a string"},
        {"tag id with a slash", replaced(e, "\"tag_id\":null", "\"tag_id\":\"a/b\""), "expenses",
            json::value(uuid(9)), "tag_id must be null or 1 to 64"},
        {"deleted as text", replaced(e, "\"deleted\":false", "\"deleted\":\"no\""), "expenses",
            json::value(uuid(9)), "deleted must be a boolean"},
        {"missing change time", replaced(e, "\"updated_at_ms\":1000,", ""), "expenses",
            json::value(uuid(9)), "updated_at_ms is required"},
        {"negative change time", replaced(e, "\"updated_at_ms\":1000", "\"updated_at_ms\":-1"),
            "expenses", json::value(uuid(9)), "updated_at_ms must not be negative"},
        {"row that is not an object", "[1,2]", "expenses", json::value(nullptr),
            "the row is not an object"},
        {"priority 0", replaced(w, "\"priority\":2", "\"priority\":0"), "wishlist",
            json::value(uuid(9)), "priority must be 1, 2 or 3"},
        {"priority 4", replaced(w, "\"priority\":2", "\"priority\":4"), "wishlist",
            json::value(uuid(9)), "priority must be 1, 2 or 3"},
        {"purchased as a number", replaced(w, "\"purchased\":false", "\"purchased\":0"), "wishlist",
            json::value(uuid(9)), "purchased must be a boolean"},
        {"tag name too long", replaced(t, "\"food\",", "\"" + std::string(201, 'f') + "\","),
            "tags", json::value(uuid(9)), "name is longer than 200 characters"},
        {"tag without a name", replaced(t, "\"name\":\"food\",", ""), "tags", json::value(uuid(9)),
            "name is required"},
        {"tag colour too long", replaced(t, "#F0B13F", std::string(101, 'c')), "tags",
            json::value(uuid(9)), "color is longer than 100 characters"},
    };
    int goodId = 100;
    for (const BadRow& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised before use, so each case stores an expense with a new id and the final pull can
        // count one row for each case.
        ++goodId;
        const HttpResult r = pushBeside(c.table, c.row, goodId);
        // A refused row does not fail the request: the status stays 200 and the refusal is told
        // only in the body.
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_EQ(rowsOf(r, "expenses").count(uuid(goodId)), 1u) << r.body;
        const std::vector<json::object> rejected = rejectedOf(r);
        // Must stop the test on a mismatch, since the lines below read element 0.
        ASSERT_EQ(rejected.size(), 1u) << r.body;
        EXPECT_EQ(rejected[0].at("table").as_string(), c.table);
        // Compares whole JSON values, so an expected null matches only null and not an empty
        // string.
        EXPECT_EQ(rejected[0].at("id"), c.id);
        // Its place in its table's array: after the good expense, or first of its table.
        EXPECT_EQ(rejected[0].at("index").as_int64(), std::string(c.table) == "expenses" ? 1 : 0);
        EXPECT_NE(std::string(rejected[0].at("error").as_string()).find(c.error), std::string::npos)
            << rejected[0].at("error");
    }
    // A device pulling from the start gets every good row and none of the bad ones.
    const HttpResult all = sync(alice.token, syncBody(0, {}));
    // The total also catches bad rows stored under other ids, such as "e 9" or the empty one,
    // which the lookup of id 9 below would miss.
    EXPECT_EQ(rowsOf(all, "expenses").size(), std::size(cases));
    EXPECT_EQ(rowsOf(all, "expenses").count(uuid(9)), 0u);
    EXPECT_TRUE(rowsOf(all, "tags").empty());
    EXPECT_TRUE(rowsOf(all, "wishlist").empty());
    EXPECT_TRUE(rejectedOf(all).empty());
    // `rejectedOf` gives an empty list both for an absent member and for an empty array, so the
    // absence needs its own check.
    EXPECT_FALSE(all.json().as_object().contains("rejected")) << "omitted when none";

    // A later sync goes through, and the refused row once corrected is stored.
    const HttpResult fixed
        = sync(alice.token, syncBody(cursorOf(all), {expenseRow(9, 2000, std::string(500, 'x'))}));
    // The title is now exactly 500 characters, the longest allowed, so this also checks the limit
    // from its inner side.
    ASSERT_EQ(fixed.status, 200) << fixed.body;
    EXPECT_TRUE(rejectedOf(fixed).empty());
    EXPECT_EQ(rowsOf(fixed, "expenses").at(uuid(9)).at("title").as_string(), std::string(500, 'x'));
}

// Mixes good and bad rows within one array and across two tables, to check that one refusal
// neither ends the check of the later rows nor hides their errors.
TEST_P(RowCheck, SeveralBadRowsInOneRequestAreEachNamedInOrder)
{
    const HttpResult r = sync(alice.token,
        syncBody(0,
            {expenseRow(1, 1000), replaced(expenseRow(2, 1000), "RUB", "R"), expenseRow(3, 1000),
                replaced(expenseRow(4, 1000), "coffee", std::string(600, 'x'))},
            {replaced(tagRow(5, 1000), "\"name\":\"food\",", "")}));
    ASSERT_EQ(r.status, 200) << r.body;
    const auto rows = rowsOf(r, "expenses");
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows.count(uuid(1)) && rows.count(uuid(3)));
    const std::vector<json::object> rejected = rejectedOf(r);
    // The loop below indexes `named` by the size of `rejected`, so a longer list has to stop here.
    ASSERT_EQ(rejected.size(), 3u) << r.body;
    // Tags come before expenses, as in the body `syncBody` writes, and within a table the refused
    // rows keep the order they were pushed in.
    const std::pair<const char*, std::string> named[]
        = {{"tags", uuid(5)}, {"expenses", uuid(2)}, {"expenses", uuid(4)}};
    for (std::size_t i = 0; i < rejected.size(); ++i) {
        EXPECT_EQ(rejected[i].at("table").as_string(), named[i].first);
        EXPECT_EQ(rejected[i].at("id").as_string(), named[i].second);
    }
    // Two of the five rows were stored in a new account, so the cursor stands at 2: refused rows
    // do not move it.
    EXPECT_EQ(cursorOf(r), 2);
}

struct KeptValue {
    const char* name;
    const char* table;
    std::string row;
    // Kept apart from the row because some cases replace the id in the row's text.
    std::string id;
    const char* member;
    // Written as JSON text, so a string carries its quotes and a number does not; the type is
    // compared along with the value.
    std::string returned; // JSON of the member as stored and sent to other devices
};

// All rows go into one account and are read back by a single pull, so each case needs an id of its
// own. Cases built from `e` share id 1 only until `replaced` gives them another.
TEST_P(RowCheck, ValuesTheAppMayHoldAreKeptAndReachAnotherDevice)
{
    const std::string e = expenseRow(1, 1000);
    const std::string id64(64, 'Z');
    // Fractions are dropped toward zero: 250.9 is kept as 250 and -250.9 as -250, where rounding
    // down would give -251. Priority 3.7 becomes 3 and is in range, and 2.5e3 is the whole number
    // 2500.
    const KeptValue cases[] = {
        {"currency EUR", "expenses", replaced(expenseRow(1, 1000), "RUB", "EUR"), uuid(1),
            "currency", R"("EUR")"},
        {"currency in small letters", "expenses", replaced(expenseRow(2, 1000), "RUB", "eur"),
            uuid(2), "currency", R"("eur")"},
        {"recurrence daily", "expenses", replaced(expenseRow(3, 1000), "\"none\"", "\"daily\""),
            uuid(3), "recurrence", R"("daily")"},
        {"recurrence of 32 characters", "expenses",
            replaced(expenseRow(4, 1000), "\"none\"", "\"" + std::string(32, 'r') + "\""), uuid(4),
            "recurrence", "\"" + std::string(32, 'r') + "\""},
        {"id that is not a UUID", "expenses", replaced(e, uuid(1), "e-9"), "e-9", "id", R"("e-9")"},
        {"id of every allowed kind", "expenses", replaced(e, uuid(1), "Az09_-"), "Az09_-", "id",
            R"("Az09_-")"},
        {"id of 64 characters", "expenses", replaced(e, uuid(1), id64), id64, "id",
            "\"" + id64 + "\""},
        {"tag id that is not a UUID", "expenses",
            replaced(expenseRow(5, 1000), "\"tag_id\":null", "\"tag_id\":\"food\""), uuid(5),
            "tag_id", R"("food")"},
        {"change time written with a fraction", "expenses",
            replaced(
                expenseRow(6, 1000), "\"updated_at_ms\":1000", "\"updated_at_ms\":1700000000000.0"),
            uuid(6), "updated_at_ms", "1700000000000"},
        {"amount with a fraction", "expenses", replaced(expenseRow(7, 1000), "25000", "250.9"),
            uuid(7), "amount_minor", "250"},
        {"negative amount with a fraction", "expenses",
            replaced(expenseRow(8, 1000), "25000", "-250.9"), uuid(8), "amount_minor", "-250"},
        {"amount in exponent form", "expenses", replaced(expenseRow(10, 1000), "25000", "2.5e3"),
            uuid(10), "amount_minor", "2500"},
        {"title of 500 two-byte letters", "expenses",
            replaced(expenseRow(11, 1000), "coffee", repeated("é", 500)), uuid(11), "title",
            "\"" + repeated("é", 500) + "\""},
        {"plan priority with a fraction", "wishlist",
            replaced(wishRow(12, 1000), "\"priority\":2", "\"priority\":3.7"), uuid(12), "priority",
            "3"},
        {"plan in another currency", "wishlist", replaced(wishRow(13, 1000), "USD", "GBP"),
            uuid(13), "currency", R"("GBP")"},
        {"tag colour as a name", "tags", replaced(tagRow(14, 1000), "#F0B13F", "red"), uuid(14),
            "color", R"("red")"},
    };
    for (const KeptValue& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expenses, tags, wishlist;
        (std::string(c.table) == "expenses"      ? expenses
                : std::string(c.table) == "tags" ? tags
                                                 : wishlist)
            .push_back(c.row);
        const HttpResult r = sync(alice.token, syncBody(0, expenses, tags, wishlist));
        ASSERT_EQ(r.status, 200) << r.body;
        EXPECT_TRUE(rejectedOf(r).empty()) << r.body;
    }
    // A separate pull from cursor 0 shows what was stored, not just what the push was answered
    // with.
    const HttpResult all = sync(alice.token, syncBody(0, {}));
    for (const KeptValue& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = rowsOf(all, c.table);
        // `at` below throws for a missing id, so the test stops here with the answer's body
        // instead.
        ASSERT_EQ(rows.count(c.id), 1u) << all.body;
        EXPECT_EQ(rows.at(c.id).at(c.member), json::parse(c.returned));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, RowCheck, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
