// The schema's version row: a database made before it is adopted as version 1 and keeps
// everything it holds; one made by a newer server is refused before anything is written.
#include "server_fixture.h"

using namespace dravik::server::test;

namespace {

class Schema : public ServerTest {
protected:
    std::vector<std::vector<std::string>> versionRows()
    {
        return sql(database, "SELECT version FROM schema_version");
    }
};

TEST_P(Schema, ADatabaseWithoutAVersionRowIsAdoptedAsVersion1AndKeepsWorking)
{
    start();
    const Account a = signIn("alice@example.com");
    ASSERT_EQ(sync(a.token,
                  syncBody(0, {expenseRow(1, 1000), expenseRow(2, 1000)}, {tagRow(1, 1000)},
                      {wishRow(1, 1000)}))
                  .status,
        200);
    ASSERT_EQ(servers.back()->stop(), 0);
    EXPECT_EQ(versionRows(), (std::vector<std::vector<std::string>>{{"1"}}));
    // The tables as the servers before the version row left them.
    sql(database, "DROP TABLE schema_version");

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "adopted" : "started again");
        start();
        EXPECT_EQ(versionRows(), (std::vector<std::vector<std::string>>{{"1"}}));
        // The token, the rows and the cursor are the ones it held.
        const HttpResult all = sync(a.token, syncBody(0, {}));
        ASSERT_EQ(all.status, 200) << all.body;
        EXPECT_EQ(rowsOf(all, "expenses").size(), std::size_t(2 + run));
        EXPECT_EQ(rowsOf(all, "tags").size(), 1u);
        EXPECT_EQ(rowsOf(all, "wishlist").size(), 1u);
        const HttpResult pushed
            = sync(a.token, syncBody(cursorOf(all), {expenseRow(3 + run, 2000)}));
        ASSERT_EQ(pushed.status, 200) << pushed.body;
        EXPECT_EQ(cursorOf(pushed), cursorOf(all) + 1);
        const Account b = signIn("bob" + std::to_string(run) + "@example.com");
        EXPECT_EQ(sync(b.token, syncBody(0, {})).status, 200);
        ASSERT_EQ(servers.back()->stop(), 0);
    }
    const HttpResult after = sync(a.token, syncBody(0, {}), start().port());
    EXPECT_EQ(rowsOf(after, "expenses").size(), 4u);
}

TEST_P(Schema, ADatabaseOfANewerVersionIsRefusedAndLeftAsItWas)
{
    start();
    signIn("alice@example.com");
    ASSERT_EQ(servers.back()->stop(), 0);
    servers.clear();
    sql(database, "UPDATE schema_version SET version = 2");

    std::vector<std::string> args = baseArgs();
    const RunResult refused = runServerCommand(args);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("schema version 2"), std::string::npos) << refused.output;
    EXPECT_EQ(versionRows(), (std::vector<std::vector<std::string>>{{"2"}}));
    EXPECT_EQ(sql(database, "SELECT COUNT(*) FROM accounts"),
        (std::vector<std::vector<std::string>>{{"1"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Schema, ::testing::Values(Backend::sqlite, Backend::postgres), backendName);

} // namespace
