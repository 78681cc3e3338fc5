// A pull answers one page at a time, in cursor order, with "more" while rows remain: a device
// that asks again until "more" is false gets every row once, its own pushed rows included.
#include "server_fixture.h"

#include <functional>
#include <set>

using namespace dravik::server::test;
namespace json = boost::json;

namespace {

class Paging : public ServerTest { };

// One answer's rows as "table/id" keys, and the stamps by key.
std::vector<std::string> keysOf(const HttpResult& r)
{
    std::vector<std::string> out;
    for (const char* table : {"tags", "expenses", "wishlist"})
        for (const auto& [id, row] : rowsOf(r, table))
            out.push_back(std::string(table) + "/" + id);
    return out;
}

struct Pulled {
    std::vector<std::vector<std::string>> pages;
    std::vector<std::string> all;
    std::int64_t cursor = 0;
};

// Pulls from `cursor` until "more" is false, as the app does within one sync.
Pulled pullAll(const std::function<HttpResult(std::int64_t)>& ask, std::int64_t cursor)
{
    Pulled out;
    out.cursor = cursor;
    for (int guard = 0; guard < 1000; ++guard) {
        const HttpResult r = ask(out.cursor);
        EXPECT_EQ(r.status, 200) << r.body;
        const std::int64_t next = cursorOf(r);
        std::vector<std::string> keys = keysOf(r);
        if (moreOf(r)) {
            EXPECT_GT(next, out.cursor) << "a page that says more must move the cursor";
            EXPECT_FALSE(keys.empty());
        }
        out.cursor = next;
        out.all.insert(out.all.end(), keys.begin(), keys.end());
        out.pages.push_back(std::move(keys));
        if (!moreOf(r))
            return out;
    }
    ADD_FAILURE() << "the pages never ended";
    return out;
}

std::string tagKey(int id)
{
    return "tags/" + uuid(id);
}
std::string expenseKey(int id)
{
    return "expenses/" + uuid(id);
}
std::string wishKey(int id)
{
    return "wishlist/" + uuid(id);
}

std::set<std::string> sorted(const std::vector<std::string>& v)
{
    return {v.begin(), v.end()};
}

struct PageCase {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::vector<std::string>> pages; // keys of each page, in order (a set per page)
};

TEST_P(Paging, APullGoesPageByPageInCursorOrderWithNothingLostOrRepeated)
{
    // Ten rows of one push, all with the same stamp, stored in the order sent: two tags,
    // six expenses, two plans. An expense row is 229 bytes, a tag row 143, a plan 214.
    const PageCase cases[] = {
        {"three rows a page", {"--pull-page-rows", "3"},
            {{tagKey(1), tagKey(2), expenseKey(3)}, {expenseKey(4), expenseKey(5), expenseKey(6)},
                {expenseKey(7), expenseKey(8), wishKey(9)}, {wishKey(10)}}},
        {"at most 520 bytes a page", {"--pull-page-bytes", "520"},
            {{tagKey(1), tagKey(2), expenseKey(3)}, {expenseKey(4), expenseKey(5)},
                {expenseKey(6), expenseKey(7)}, {expenseKey(8), wishKey(9)}, {wishKey(10)}}},
        {"a page smaller than one row still holds one", {"--pull-page-bytes", "10"},
            {{tagKey(1)}, {tagKey(2)}, {expenseKey(3)}, {expenseKey(4)}, {expenseKey(5)},
                {expenseKey(6)}, {expenseKey(7)}, {expenseKey(8)}, {wishKey(9)}, {wishKey(10)}}},
        {"one page for all", {},
            {{tagKey(1), tagKey(2), expenseKey(3), expenseKey(4), expenseKey(5), expenseKey(6),
                expenseKey(7), expenseKey(8), wishKey(9), wishKey(10)}}},
    };
    int account = 0;
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.flags);
        const Account a = signIn("user" + std::to_string(++account) + "@example.com");
        std::vector<std::string> expenses;
        for (int i = 3; i <= 8; ++i)
            expenses.push_back(expenseRow(i, 1000));
        const std::string push = syncBody(
            0, expenses, {tagRow(1, 1000), tagRow(2, 1000)}, {wishRow(9, 1000), wishRow(10, 1000)});
        // The push's own answer is the first page; the device asks on from its cursor.
        bool first = true;
        const Pulled pulled = pullAll(
            [&](std::int64_t cursor) {
                const HttpResult r = sync(a.token, first ? push : syncBody(cursor, {}));
                first = false;
                return r;
            },
            0);
        ASSERT_EQ(pulled.pages.size(), c.pages.size());
        for (std::size_t p = 0; p < c.pages.size(); ++p)
            EXPECT_EQ(sorted(pulled.pages[p]), sorted(c.pages[p])) << "page " << p;
        EXPECT_EQ(pulled.cursor, 10);
        // A second device from the start gets the same pages.
        const Pulled again
            = pullAll([&](std::int64_t cursor) { return sync(a.token, syncBody(cursor, {})); }, 0);
        EXPECT_EQ(again.pages, pulled.pages);
        EXPECT_EQ(servers.back()->stop(), 0);
    }
}

TEST_P(Paging, RowsChangedBetweenPagesAreNeitherLostNorRepeated)
{
    start({"--pull-page-rows", "2"});
    const Account a = signIn("alice@example.com");
    std::vector<std::string> rows;
    for (int i = 1; i <= 6; ++i)
        rows.push_back(expenseRow(i, 1000));
    ASSERT_EQ(sync(a.token, syncBody(0, rows)).status, 200);
    // A device has read the first page; another then edits a row of that page and one of the
    // next, and adds one.
    const HttpResult page1 = sync(a.token, syncBody(0, {}));
    ASSERT_TRUE(moreOf(page1));
    ASSERT_EQ(sync(a.token,
                  syncBody(6,
                      {expenseRow(1, 2000, "edited"), expenseRow(4, 2000, "edited"),
                          expenseRow(7, 1000)}))
                  .status,
        200);
    const Pulled rest = pullAll(
        [&](std::int64_t cursor) { return sync(a.token, syncBody(cursor, {})); }, cursorOf(page1));
    std::vector<std::string> seen = keysOf(page1);
    seen.insert(seen.end(), rest.all.begin(), rest.all.end());
    // Rows 1 and 4 come again only as their edits: each edit once, every row at least once.
    EXPECT_EQ(sorted(seen).size(), 7u);
    EXPECT_EQ(seen.size(), 8u) << "row 1 twice: its first version, then its edit";
    EXPECT_EQ(rest.cursor, 9);
}

TEST_P(Paging, PushedRowsComeBackWithinTheSameSyncEvenPastThePage)
{
    start({"--pull-page-rows", "3"});
    const Account a = signIn("alice@example.com");
    std::vector<std::string> old;
    for (int i = 1; i <= 4; ++i)
        old.push_back(expenseRow(i, 5000, "stored"));
    ASSERT_EQ(sync(a.token, syncBody(0, old)).status, 200);
    ASSERT_EQ(
        sync(a.token, syncBody(0, {expenseRow(5, 5000), expenseRow(6, 5000), expenseRow(7, 5000)}))
            .status,
        200);

    struct Case {
        const char* name;
        std::int64_t cursor;
    };
    // A new device (cursor 0) and one that has seen the first four rows (cursor 4) each push
    // a new row and an older version of row 1, which loses: the device needs both answers
    // (the stored row and the winner) to clear its pending rows.
    const Case cases[] = {{"from the start", 0}, {"from past the lost row", 4}};
    int newId = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++newId;
        const std::string push
            = syncBody(c.cursor, {expenseRow(newId, 6000, "new"), expenseRow(1, 10, "older")});
        bool first = true;
        std::map<std::string, json::object> got;
        const Pulled pulled = pullAll(
            [&](std::int64_t cursor) {
                const HttpResult r = sync(a.token, first ? push : syncBody(cursor, {}));
                if (first && c.cursor == 4) {
                    // The winner lies before the cursor, so the first answer carries it.
                    EXPECT_EQ(rowsOf(r, "expenses").count(uuid(1)), 1u) << r.body;
                    EXPECT_TRUE(moreOf(r));
                }
                first = false;
                for (auto& [id, row] : rowsOf(r, "expenses"))
                    got[id] = row;
                return r;
            },
            c.cursor);
        EXPECT_GT(pulled.pages.size(), 1u);
        ASSERT_EQ(got.count(uuid(newId)), 1u);
        EXPECT_EQ(got.at(uuid(newId)).at("updated_at_ms").as_int64(), 6000);
        ASSERT_EQ(got.count(uuid(1)), 1u);
        EXPECT_EQ(got.at(uuid(1)).at("title").as_string(), "stored");
        EXPECT_EQ(sorted(pulled.all).size(), pulled.all.size()) << "no row twice";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Paging, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
