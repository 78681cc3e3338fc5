// The per-account quota: rows that would take an account past its rows or bytes are refused
// one by one and named, nothing else of them is stored, and edits that do not grow the
// account still pass; the count holds across instances and for databases made before it.
#include "server_fixture.h"

#include <atomic>
#include <set>
#include <thread>

using namespace dravik::server::test;
namespace json = boost::json;

namespace {

constexpr const char* kOverQuota = "the account is over its storage quota";

class Quota : public ServerTest {
protected:
    // Pushes `rows` (expenses) and returns the ids the answer refused for the quota.
    std::set<std::string> refused(
        const Account& a, const std::vector<std::string>& rows, int onPort = 0)
    {
        const HttpResult r = sync(a.token, syncBody(0, rows), onPort);
        EXPECT_EQ(r.status, 200) << r.body;
        std::set<std::string> out;
        for (const json::object& x : rejectedOf(r)) {
            EXPECT_EQ(x.at("error").as_string(), kOverQuota);
            out.insert(std::string(x.at("id").as_string()));
        }
        return out;
    }
    std::map<std::string, json::object> stored(const Account& a)
    {
        return rowsOf(sync(a.token, syncBody(0, {})), "expenses");
    }
};

struct Push {
    const char* name;
    std::vector<std::string> rows;
    std::set<std::string> refusedIds;
};

// An expense row of 229 bytes with a title of "coffee"; each title letter is one byte more.
std::string row(int id, std::int64_t stamp, const std::string& title = "coffee")
{
    return expenseRow(id, stamp, title);
}

TEST_P(Quota, RowsPastTheQuotaAreRefusedAloneAndEditsThatDoNotGrowPass)
{
    const std::size_t size = row(1, 1000).size();
    struct Limit {
        const char* name;
        std::vector<std::string> flags;
        std::vector<Push> pushes;
    };
    const Limit limits[] = {
        {"five rows", {"--max-account-rows", "5", "--max-account-bytes", "0"},
            {
                {"three new rows", {row(1, 1000), row(2, 1000), row(3, 1000)}, {}},
                {"an edit and three new rows",
                    {row(1, 2000, "coffee and cake"), row(4, 1000), row(5, 1000), row(6, 1000)},
                    {uuid(6)}},
                {"a deletion of a stored row", {expenseRow(2, 3000, "coffee", true)}, {}},
                {"the refused row again", {row(6, 4000)}, {uuid(6)}},
            }},
        {"three rows' bytes and five more",
            {"--max-account-rows", "0", "--max-account-bytes", std::to_string(3 * size + 5)},
            {
                {"three new rows", {row(1, 1000), row(2, 1000), row(3, 1000)}, {}},
                {"a fourth row", {row(4, 1000)}, {uuid(4)}},
                {"an edit two bytes longer", {row(1, 2000, "coffee!!")}, {}},
                {"an edit four bytes longer", {row(2, 2000, "coffee!!!!")}, {uuid(2)}},
                {"an edit two bytes shorter", {row(3, 2000, "coff")}, {}},
                {"now the longer edit fits", {row(2, 3000, "coffee!!!!")}, {}},
            }},
        {"no limits", {"--max-account-rows", "0", "--max-account-bytes", "0"},
            {{"many rows", {row(1, 1), row(2, 1), row(3, 1), row(4, 1), row(5, 1), row(6, 1)},
                {}}}},
    };
    int account = 0;
    for (const Limit& l : limits) {
        SCOPED_TRACE(l.name);
        start(l.flags);
        const Account a = signIn("user" + std::to_string(++account) + "@example.com");
        std::map<std::string, std::string> expected; // id: title stored
        for (const Push& p : l.pushes) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(refused(a, p.rows), p.refusedIds);
            for (const std::string& r : p.rows) {
                const json::object o = json::parse(r).as_object();
                const std::string id(o.at("id").as_string());
                if (!p.refusedIds.contains(id))
                    expected[id] = std::string(o.at("title").as_string());
            }
            std::map<std::string, std::string> got;
            for (const auto& [id, r] : stored(a))
                got[id] = std::string(r.at("title").as_string());
            EXPECT_EQ(got, expected);
        }
        EXPECT_EQ(servers.back()->stop(), 0);
    }
}

TEST_P(Quota, TheQuotaIsOneLimitForInstancesSharingADatabase)
{
    start({"--max-account-rows", "20"});
    const Account a = signIn("alice@example.com");
    start({"--max-account-rows", "20"});
    const int ports[] = {servers[0]->port(), servers[1]->port()};
    // Four devices, two on each instance, push ten new rows each, one at a time.
    std::atomic<int> refusedCount{0};
    std::vector<std::thread> devices;
    for (int d = 0; d < 4; ++d)
        devices.emplace_back([&, d] {
            for (int i = 0; i < 10; ++i)
                refusedCount
                    += static_cast<int>(refused(a, {row(d * 100 + i, 1000)}, ports[d % 2]).size());
        });
    for (auto& t : devices)
        t.join();
    EXPECT_EQ(refusedCount.load(), 20);
    EXPECT_EQ(stored(a).size(), 20u);
}

TEST_P(Quota, ADatabaseMadeBeforeTheQuotaCountsWhatItHolds)
{
    start({"--max-account-rows", "0"});
    const Account a = signIn("alice@example.com");
    EXPECT_TRUE(refused(a, {row(1, 1000), row(2, 1000), row(3, 1000), row(4, 1000)}).empty());
    ASSERT_EQ(servers.back()->stop(), 0);
    // The accounts table as it was before it counted rows, in a database from before the
    // schema's version row.
    sql(database, "ALTER TABLE accounts DROP COLUMN row_count");
    sql(database, "ALTER TABLE accounts DROP COLUMN byte_count");
    sql(database, "DROP TABLE schema_version");

    start({"--max-account-rows", "5"});
    EXPECT_EQ(refused(a, {row(5, 1000), row(6, 1000)}), std::set<std::string>{uuid(6)});
    EXPECT_EQ(stored(a).size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Quota, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
