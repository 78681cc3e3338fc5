// A PostgreSQL that stops answering (its processes frozen with SIGSTOP, so that connections
// are still taken by the kernel and nothing replies): the server keeps accepting and
// answering, says 503 where it needs the database, ends on SIGTERM, and once the database
// answers again it serves and hears other instances' commits as before.
#include "server_fixture.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

using namespace dravik::server::test;
using namespace std::chrono_literals;

namespace {

class Outage : public ServerTest { };

// Waits until `done` holds, trying again every 50 ms for at most `limit`.
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

int statusOf(int port, const std::string& path)
{
    try {
        return request(port, "GET", path).status;
    } catch (const std::exception&) {
        return 0;
    }
}

bool logHas(const std::string& file, const std::string& text)
{
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str().find(text) != std::string::npos;
}

TEST_P(Outage, AStalledDatabaseDegradesTo503AndIsPickedUpAgain)
{
    PostgresCluster cluster;
    database = cluster.setting();
    const std::vector<std::string> quick
        = {"--db-connect-timeout", "1", "--db-statement-timeout", "2", "--keepalive-interval", "1"};
    const int a = start(quick).port();
    const int b = start(quick).port();
    const Account alice = signIn("alice@example.com");
    EventClient onB(b, alice.token);
    ASSERT_TRUE(onB.waitForData(1));

    cluster.stall();
    // Whatever needs no database is answered at once, on new connections too.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(statusOf(a, "/no-such-page"), 404) << i;
    EXPECT_TRUE(eventually([&] { return statusOf(a, "/healthz") == 503; }, 30s));
    EXPECT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)}), a).status, 503);
    EXPECT_EQ(statusOf(a, "/no-such-page"), 404);
    // SIGTERM ends a server whose database does not answer, cleanly.
    EXPECT_EQ(servers[0]->stop(), 0);
    // The other instance notices that its change listener's link is dead.
    EXPECT_TRUE(
        eventually([&] { return logHas(logOf(1), "lost the PostgreSQL connection"); }, 30s));
    EXPECT_TRUE(eventually([&] { return statusOf(b, "/healthz") == 503; }, 30s));

    cluster.resume();
    EXPECT_TRUE(eventually([&] { return statusOf(b, "/healthz") == 200; }, 30s));
    // Listening again, it tells its streams to catch up; then a commit on another instance
    // reaches them as before.
    EXPECT_TRUE(onB.waitForData(2, 30s));
    const int c = start(quick).port();
    ASSERT_EQ(sync(alice.token, syncBody(0, {expenseRow(1, 1000)}), c).status, 200);
    EXPECT_TRUE(onB.waitForData(3, 10s));
}

INSTANTIATE_TEST_SUITE_P(Backends, Outage, ::testing::Values(Backend::postgres), backendName);

} // namespace
