// Limits that keep a slow or hostile peer from holding the server, and the start-up rules
// for TLS, plain HTTP and where codes may go.
#include "server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace dravik::server::test;
using namespace std::chrono_literals;

namespace {

// Runs a real server process under small limits set by flags and checks, from loopback clients,
// what it refuses and that it still serves others afterwards. Each test starts its server through
// the fixture, signs in where it needs a token, then fills a limit with bodies, idle sockets or
// event streams. Sockets are kept open on purpose while the last checks run, because a closed one
// gives its place back. The start-up tests instead run the binary with flags or a config file and
// look at its exit status, its output or its first answers.
class Limits : public ServerTest { };

TEST_P(Limits, OversizedBodiesAndHeadersAreRefused)
{
    start({"--max-body-bytes", "2048", "--max-header-bytes", "1024"});
    const Account alice = signIn("alice@example.com");
    // 4096 bytes is twice the limit. Spaces alone are not JSON either, so a 413 instead of a parse
    // error shows that size is judged first.
    const HttpResult body = post(port(), "/v1/sync", std::string(4096, ' '), alice.token);
    EXPECT_EQ(body.status, 413);
    EXPECT_EQ(body.error(), "the request body is too large");
    const HttpResult header
        = request(port(), "GET", "/healthz", "", {"X-Filler: " + std::string(2048, 'x')});
    EXPECT_EQ(header.status, 431);
    EXPECT_EQ(request(port(), "GET", "/healthz").status, 200);
}

// Returns a bare descriptor that the caller must close. A failed connect is recorded by EXPECT,
// since ASSERT cannot be used in a function that returns a value, and the descriptor is returned
// all the same.
int openConnection(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
}

// Whether the server closes the connection within `limit` (reading returns end of file).
bool closedByServer(int fd, std::chrono::seconds limit)
{
    // `limit` must be above zero: a zero SO_RCVTIMEO means no timeout, and recv could then block
    // forever.
    timeval tv{static_cast<time_t>(limit.count()), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    char c;
    // Only an orderly close gives 0. A timeout or a reset gives -1 and a byte of data gives 1, so
    // all three count as not closed.
    return ::recv(fd, &c, 1, 0) == 0;
}

TEST_P(Limits, ConnectionsPerAddressAreCapped)
{
    start({"--max-connections-per-ip", "2"});
    const Account alice = signIn("alice@example.com");
    // Held by pointer so that this stream can be ended in mid-test while `second` keeps its slot.
    auto first = std::make_unique<EventClient>(port(), alice.token);
    EventClient second(port(), alice.token);
    // A data line from both streams proves that the two slots are taken before the third
    // connection is tried.
    ASSERT_TRUE(first->waitForData(1));
    ASSERT_TRUE(second.waitForData(1));
    const int third = openConnection(port());
    EXPECT_TRUE(closedByServer(third, 10s));
    ::close(third);
    first.reset();
    // The slot comes back once a stream ends (the server notices the close).
    bool served = false;
    for (int i = 0; i < 100 && !served; ++i) {
        // A connection refused for want of a slot makes request() throw, which here means "not
        // yet"; the loop sleeps at most 100 times 50 ms, about 5 s.
        try {
            served = request(port(), "GET", "/healthz").status == 200;
        } catch (const std::exception&) {
        }
        if (!served)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(served);
}

TEST_P(Limits, APeerThatSendsNothingIsDisconnected)
{
    start({"--idle-timeout", "1"});
    const int silent = openConnection(port());
    EXPECT_TRUE(closedByServer(silent, 15s));
    ::close(silent);
    // Half a request, then silence.
    const int slow = openConnection(port());
    // The headers are complete and promise 100 bytes, but one arrives, so the server is left
    // waiting inside the body.
    const std::string part = "POST /v1/sync HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{";
    ASSERT_EQ(::send(slow, part.data(), part.size(), 0), static_cast<ssize_t>(part.size()));
    EXPECT_TRUE(closedByServer(slow, 15s));
    ::close(slow);
}

// What an open-file limit of `kFiles` leaves for clients: the server raises its soft limit to
// that hard limit, and shares it out so that a few addresses cannot take every descriptor and
// event streams cannot take the database's.
constexpr long kFiles = 300;

TEST_P(Limits, SlowConnectionsFromManyAddressesDoNotShutOutAnother)
{
    start({"--threads", "2", "--db-connections", "3"}, kFiles);
    std::ifstream log(logOf(0));
    std::string firstLine;
    std::getline(log, firstLine);
    // The flood below proves something only if the server really runs under this limit.
    EXPECT_NE(firstLine.find("open file limit " + std::to_string(kFiles)), std::string::npos)
        << firstLine;

    // Twenty addresses open twenty silent connections each: more than the limit itself.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int a = 0; a < 20; ++a)
        for (int i = 0; i < 20; ++i)
            slow.push_back(
                std::make_unique<RawConnection>(port(), "127.0.1." + std::to_string(a + 1)));
    // An address outside the flooding 127.0.1.x range, so no per-address count is used up for it.
    RawConnection other(port(), "127.0.2.1");
    ASSERT_TRUE(other.send("GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"));
    // "Connection: close" makes the end of the connection mark the end of the answer.
    EXPECT_TRUE(other.readUntilClosed(20s));
    EXPECT_EQ(other.received().substr(0, 12), "HTTP/1.1 200") << other.received();
}

TEST_P(Limits, StreamsPastTheirShareGet503AndTheDatabaseKeepsAnswering)
{
    start({"--threads", "2", "--db-connections", "3"}, kFiles);
    const Account alice = signIn("alice@example.com");
    std::vector<std::unique_ptr<RawConnection>> streams;
    bool refused = false;
    // The last octet runs from 1 to 250 and then wraps, so even at i = 299 no address holds more
    // than two streams.
    for (int i = 0; i < kFiles && !refused; ++i) {
        // Each from an address of its own, so that only the stream count can stop them.
        auto s = std::make_unique<RawConnection>(port(), "127.0.3." + std::to_string(i % 250 + 1));
        ASSERT_TRUE(s->send("GET /v1/events HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer "
            + alice.token + "\r\n\r\n"));
        ASSERT_TRUE(s->readUntil("\r\n\r\n", 20s)) << i;
        const std::string status = s->received().substr(0, 12);
        if (status == "HTTP/1.1 503")
            refused = true;
        else
            ASSERT_EQ(status, "HTTP/1.1 200") << i;
        // Kept until the test ends, so the streams are still open during the database checks
        // below.
        streams.push_back(std::move(s));
    }
    EXPECT_TRUE(refused);
    // With every stream it allows open, requests that need the database still get it.
    std::vector<std::thread> devices;
    std::atomic<int> ok{0};
    for (int d = 0; d < 3; ++d)
        devices.emplace_back([&, d] {
            // Row ids are 0-2, 10-12 and 20-22, so the threads never push the same row; three
            // threads of three rounds give the 9 expected below.
            for (int round = 0; round < 3; ++round)
                if (sync(alice.token, syncBody(0, {expenseRow(d * 10 + round, 1000)})).status
                    == 200)
                    ++ok;
        });
    for (auto& t : devices)
        t.join();
    EXPECT_EQ(ok, 9);
    EXPECT_EQ(request(port(), "GET", "/healthz").status, 200);
    EXPECT_EQ(signIn("bob@example.com").token.size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Limits, ::testing::Values(Backend::sqlite), backendName);

class Startup : public ServerTest { };

TEST_P(Startup, ServesHttpsWithACertificateAndRefusesUnsafeSetups)
{
    writeTestCertificate(folder.path("cert.pem"), folder.path("key.pem"));
    start({"--tls-cert", folder.path("cert.pem"), "--tls-key", folder.path("key.pem")});
    const HttpResult health = requestTls(port(), "GET", "/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, R"({"status":"ok"})");

    struct Refused {
        const char* name;
        std::vector<std::string> flags;
        const char* message;
    };
    // The second case adds --behind-tls-proxy to get past the plain HTTP refusal and reach the
    // mail log rule; the mail log itself comes from baseArgs().
    const Refused cases[] = {
        {"plain HTTP on a public address", {"--address", "0.0.0.0"}, "refusing plain HTTP"},
        {"a mail log on a public address", {"--address", "0.0.0.0", "--behind-tls-proxy"},
            "--mail-log is for a server on 127.0.0.1 only"},
        {"a certificate without its key", {"--tls-cert", folder.path("cert.pem")}, "go together"},
        {"an unknown flag", {"--colour", "blue"}, "unknown flag --colour"},
        {"a port that is not a number", {"--port", "eighty"}, "--port"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = baseArgs();
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const RunResult r = runServerCommand(args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST_P(Startup, TheConfigFileTakesTheFlagsKeysAndHelpListsThem)
{
    const std::string file = folder.path("server.conf");
    // The temporary stream is flushed and closed at the end of this statement, before the server
    // reads the file. One key has an underscore and the others hyphens, so both spellings must be
    // accepted.
    std::ofstream(file) << "# local test\nport = 0\nmail-log = " << mailLog
                        << "\nsecret_file = " << folder.path("code.secret")
                        << "\ndatabase = " << database << "\nmax-body-bytes = 2048\n";
    // Given --config alone, so every setting has to come from the file.
    servers.push_back(std::make_unique<ServerProcess>(
        std::vector<std::string>{"--config", file}, folder.path("server.log")));
    // 4096 bytes against the file's 2048: the 413 shows that the key took effect.
    EXPECT_EQ(post(port(), "/v1/auth/request", std::string(4096, ' ')).status, 413);

    const RunResult help = runServerCommand({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--database", "--tls-cert", "--behind-tls-proxy", "--smtp-url",
             "--mail-log", "--max-connections-per-ip", "--keepalive-interval", "--pull-page-rows",
             "--pull-page-bytes", "--max-account-rows", "--max-account-bytes", "revoke"})
        EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
}

INSTANTIATE_TEST_SUITE_P(Backends, Startup, ::testing::Values(Backend::sqlite), backendName);

} // namespace
