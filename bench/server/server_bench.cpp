// Load figures of dravik-sync-server against a real server process on 127.0.0.1. The client
// runs here on Asio coroutines and shares the machine with the server.
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Owns the server's child process: whoever holds a Server stops that process by leaving the scope,
// also when an exception unwinds. Copying one would make two destructors signal the same pid, so
// it is filled in place by startServer and handed on by reference.
struct Server {
    int pid = -1;
    int port = 0;
    std::string dir;

    // The pid stays -1 until the fork, and kill with -1 would signal every process the user may
    // signal, hence the check. Waiting after SIGTERM reaps the child and makes sure it is gone
    // before the caller goes on, for example to stop the database cluster it was using.
    ~Server()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Forks the server with its standard output on a pipe and reads that until the line naming its
// port. It fills a Server of the caller's instead of returning one, so that a throw after the fork
// still ends the child through the caller's object. An empty `database` means an SQLite file in
// the new folder; `extra` goes after the standard arguments.
void startServer(Server& s, const std::string& database, std::vector<std::string> extra)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/dravik-bench.XXXXXX";
    s.dir = ::mkdtemp(pattern);
    // DRAVIK_BENCH_SERVER names another build of the server to measure (an older commit's).
    const char* other = std::getenv("DRAVIK_BENCH_SERVER");
    std::vector<std::string> args = {other && *other ? other : DRAVIK_SERVER_BIN, "--port", "0",
        "--database", database.empty() ? s.dir + "/sync.sqlite" : database, "--mail-log",
        s.dir + "/mail.log", "--secret-file", s.dir + "/secret", "--log-requests", "false",
        "--auth-per-ip-per-minute", "100000", "--max-connections-per-ip", "100000"};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (::pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    s.pid = ::fork();
    if (s.pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::vector<char*> av;
        for (auto& a : args)
            av.push_back(a.data());
        // execv finds the end of the arguments by this null pointer.
        av.push_back(nullptr);
        ::execv(av[0], av.data());
        // Reached only when execv fails. _Exit leaves without running the exit handlers or
        // flushing the stdio buffers copied from the parent; the parent then sees the pipe end
        // with no port read and throws.
        std::_Exit(127);
    }
    ::close(out[1]);
    // The parent's copy of the write end is closed by now. With it open, a server that died at
    // start would never give end of file, and the loop below would wait forever.
    std::string seen;
    char c;
    const std::regex re(R"(listening on http://[^ ]+:(\d+))");
    std::smatch m;
    while (::read(out[0], &c, 1) == 1) {
        seen.push_back(c);
        // Tried only at a line's end: read byte by byte, a port such as 54321 would otherwise
        // match as soon as its first digit, 5, had come.
        if (c == '\n' && std::regex_search(seen, m, re)) {
            s.port = std::stoi(m[1]);
            break;
        }
    }
    ::close(out[0]);
    // Zero means that the output ended before the line was seen, so what the server did print goes
    // into the message.
    if (!s.port)
        throw std::runtime_error("the server did not start: " + seen);
}

// Resident memory of another process, from the VmRSS line of its status in /proc, which is in
// units of 1024 bytes; 0 when the file or the line is not there.
long rssKiB(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return 0;
}

// One blocking request on its own connection.
http::response<http::string_body> call(int port, http::verb method, const std::string& target,
    const std::string& body, const std::string& token = {})
{
    asio::io_context io;
    tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
    http::request<http::string_body> req{method, target, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    if (!token.empty())
        req.set(http::field::authorization, "Bearer " + token);
    req.body() = body;
    // Sets Content-Length from the body, so it has to come after the body is assigned.
    req.prepare_payload();
    http::write(socket, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(socket, buffer, res);
    return res;
}

// Signs in as a user would and returns the bearer token: it asks for a code, picks it out of the
// server's mail log, and trades it for the token. The log is read once, straight after the first
// answer, so the line has to be there by then.
std::string signIn(Server& s, const std::string& email)
{
    call(s.port, http::verb::post, "/v1/auth/request", "{\"email\":\"" + email + "\"}");
    std::ifstream log(s.dir + "/mail.log");
    std::string line, code;
    const std::string marker = " to " + email + ": sign-in code ";
    while (std::getline(log, line))
        if (auto at = line.find(marker); at != std::string::npos)
            code = line.substr(at + marker.size());
    const auto res = call(s.port, http::verb::post, "/v1/auth/verify",
        "{\"email\":\"" + email + "\",\"code\":\"" + code + "\",\"device_name\":\"bench\"}");
    // at() throws when the answer has no token, so a refused sign-in ends the run here instead of
    // giving an empty token to the clients.
    return std::string(boost::json::parse(res.body()).as_object().at("token").as_string());
}

// Turns a number into a fixed id of UUID shape, the number as the last twelve decimal digits: 3049
// gives be000000-0000-4000-8000-000000003049. The same number gives the same row again; numbers
// 10^12 apart would collide. The text is 36 characters, which fits the buffer with its end.
std::string uuid(std::uint64_t n)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "be000000-0000-4000-8000-%012llu",
        static_cast<unsigned long long>(n % 1000000000000ull));
    return buf;
}

// A sync request that pushes one expense. Only the cursor and the row's id vary, so the work per
// request stays alike from one client to the next.
std::string syncBody(std::int64_t cursor, std::uint64_t rowId)
{
    return "{\"cursor\":" + std::to_string(cursor)
        + ",\"changes\":{\"tags\":[],\"expenses\":[{\"id\":\"" + uuid(rowId)
        + "\",\"title\":\"coffee\",\"note\":\"\",\"amount_minor\":25000,\"currency\":\"RUB\","
          "\"tag_id\":null,\"spent_on\":\"2026-03-18\",\"recurrence\":\"none\","
          "\"recurrence_until\":null,\"updated_at_ms\":1760000000000,\"deleted\":false}],"
          "\"wishlist\":[]}}";
}

// Both are atomic because the coroutines use them on the client thread while benchExchanges reads
// and sets them from the main one.
std::atomic<long> exchanges{0};
std::atomic<bool> running{true};

// One device: a keep-alive connection pushing one row and pulling what changed, again and again.
asio::awaitable<void> device(int port, std::string token, std::uint64_t base)
{
    auto ex = co_await asio::this_coro::executor;
    beast::tcp_stream stream(ex);
    co_await stream.async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        asio::use_awaitable);
    // Kept across requests, since a read may take in bytes beyond the end of one response and the
    // next read has to start with them.
    beast::flat_buffer buffer;
    std::int64_t cursor = 0;
    std::uint64_t n = 0;
    while (running) {
        http::request<http::string_body> req{http::verb::post, "/v1/sync", 11};
        req.set(http::field::host, "127.0.0.1");
        req.set(http::field::content_type, "application/json");
        req.set(http::field::authorization, "Bearer " + token);
        // Cycles through 50 ids from `base`: with base 3000 the client pushes rows 3000 to 3049
        // and then 3000 again, so the number of rows in the store stays bounded however long the
        // run is.
        req.body() = syncBody(cursor, base + (n++ % 50));
        req.prepare_payload();
        co_await http::async_write(stream, req, asio::use_awaitable);
        http::response<http::string_body> res;
        co_await http::async_read(stream, buffer, res, asio::use_awaitable);
        if (res.result_int() != 200)
            throw std::runtime_error("sync answered " + std::to_string(res.result_int()));
        const auto& body = res.body();
        // Takes the cursor from the text without parsing the whole JSON, which would cost time on
        // the machine the server shares. The key with its quotes and colon is nine characters, and
        // stoll stops at the first character after the number.
        const auto at = body.rfind("\"cursor\":");
        cursor = std::stoll(body.substr(at + 9));
        ++exchanges;
    }
}

// Measures how many exchanges per second 64 devices get through together. Anything but "postgres"
// leaves `database` empty, which startServer turns into an SQLite file; for "postgres" a cluster
// is started by script and stopped at the end.
int benchExchanges(const std::string& backend)
{
    std::string database;
    std::string pgState;
    if (backend == "postgres") {
        // The process id in the name keeps two runs at the same time from sharing a state file.
        pgState = std::filesystem::temp_directory_path()
            / ("dravik-bench-pg-" + std::to_string(::getpid()));
        if (std::system(("bash " DRAVIK_PG_CLUSTER " start " + pgState).c_str()) != 0)
            return 1;
        // The first line of the state file is the connection string; with the prefix it becomes
        // the server's --database argument.
        std::ifstream in(pgState);
        std::getline(in, database);
        database = "postgres:" + database;
    }
    {
        // Lives in a block of its own so that the server has ended before the cluster is stopped
        // below.
        Server s;
        startServer(s, database, {});
        constexpr int kAccounts = 100, kClients = 64;
        std::vector<std::string> tokens;
        for (int i = 0; i < kAccounts; ++i)
            tokens.push_back(signIn(s, "bench" + std::to_string(i) + "@example.com"));
        asio::io_context io;
        // Each client has an account and a range of ids to itself: client 3 signs as account 3 and
        // starts at row 3000, and the 50 ids a device uses stay well below client 4's 4000.
        for (int c = 0; c < kClients; ++c)
            asio::co_spawn(io,
                device(s.port, tokens[c % kAccounts], static_cast<std::uint64_t>(c) * 1000),
                asio::detached);
        std::thread client([&] { io.run(); });
        std::this_thread::sleep_for(std::chrono::seconds(2)); // warm-up
        // The counter is not reset after the warm-up; the difference between two readings is what
        // counts.
        const long before = exchanges;
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long done = exchanges - before;
        // The time that really passed, as a sleep may last longer than asked.
        const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
        running = false;
        // Makes run() return without waiting for answers still under way. They no longer matter,
        // since `done` is already taken, and the join has to come before `io` is destroyed.
        io.stop();
        client.join();
        std::printf("exchanges (%s): %d accounts, %d concurrent clients, one row pushed each: "
                    "%.0f exchanges/s over %.1f s\n",
            backend.c_str(), kAccounts, kClients, done / secs, secs);
    }
    if (!pgState.empty())
        std::system(("bash " DRAVIK_PG_CLUSTER " stop " + pgState).c_str());
    return 0;
}

// One kind of request of the load figures, sent again and again on one keep-alive connection.
enum class Kind { push, pull, healthz };

// Requests answered while measuring, over all connections; benchLoad sets it back to zero for each
// point.
std::atomic<long> served{0};

// Sends one request at a time until `going` turns false, noting latencies while `measuring` is
// true. The three references have to outlive the coroutine; benchLoad sees to that by joining the
// client thread before they leave scope. Each client writes to a vector of its own.
asio::awaitable<void> loadClient(int port, Kind kind, std::string token, std::uint64_t base,
    std::vector<double>& latencies, const std::atomic<bool>& measuring,
    const std::atomic<bool>& going)
{
    auto ex = co_await asio::this_coro::executor;
    beast::tcp_stream stream(ex);
    co_await stream.async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        asio::use_awaitable);
    beast::flat_buffer buffer;
    std::int64_t cursor = 0;
    std::uint64_t n = 0;
    while (going) {
        http::request<http::string_body> req{
            kind == Kind::healthz ? http::verb::get : http::verb::post,
            kind == Kind::healthz ? "/healthz" : "/v1/sync", 11};
        req.set(http::field::host, "127.0.0.1");
        if (kind != Kind::healthz) {
            req.set(http::field::content_type, "application/json");
            req.set(http::field::authorization, "Bearer " + token);
            // A push stores a new row each time; a pull is a device that is up to date.
            req.body() = kind == Kind::push ? syncBody(cursor, base + n++)
                                            : "{\"cursor\":" + std::to_string(cursor)
                    + ",\"changes\":{\"tags\":[],\"expenses\":[],\"wishlist\":[]}}";
        }
        req.prepare_payload();
        // Started once the request is built, so the figure covers sending, the server's work and
        // reading the whole answer, but not putting the text together.
        const auto t0 = Clock::now();
        co_await http::async_write(stream, req, asio::use_awaitable);
        http::response<http::string_body> res;
        co_await http::async_read(stream, buffer, res, asio::use_awaitable);
        // Ends this connection only; the others carry on, and the point is reported from what they
        // did.
        if (res.result_int() != 200) {
            std::fprintf(stderr, "bench_server: answered %u\n", res.result_int());
            co_return;
        }
        if (kind != Kind::healthz) {
            const auto& body = res.body();
            cursor = std::stoll(body.substr(body.rfind("\"cursor\":") + 9));
        }
        // Decided when the answer is in: a request sent in the last moments of the warm-up and
        // answered after it counts, with its full latency.
        if (measuring) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++served;
        }
    }
}

// Requests per second and p99 latency of pushes, pulls and health checks at 1 to 256
// keep-alive connections, each point 2 s of warm-up and 5 s measured.
int benchLoad(const std::string& backend)
{
    std::string database;
    std::string pgState;
    if (backend == "postgres") {
        pgState = std::filesystem::temp_directory_path()
            / ("dravik-bench-pg-" + std::to_string(::getpid()));
        if (std::system(("bash " DRAVIK_PG_CLUSTER " start " + pgState).c_str()) != 0)
            return 1;
        std::ifstream in(pgState);
        std::getline(in, database);
        database = "postgres:" + database;
    }
    {
        Server s;
        startServer(s, database, {});
        // Pushes go to 100 accounts, pulls to 100 others that stay empty (up to date).
        constexpr int kAccounts = 100;
        std::vector<std::string> pushers, pullers;
        for (int i = 0; i < kAccounts; ++i) {
            pushers.push_back(signIn(s, "push" + std::to_string(i) + "@example.com"));
            pullers.push_back(signIn(s, "pull" + std::to_string(i) + "@example.com"));
        }
        std::printf(
            "%-8s %-8s %6s %12s %9s\n", "backend", "request", "conns", "requests/s", "p99 ms");
        // Grows over all points and is never reset, so each push client starts on ids not used
        // before: the first at 1 000 000, the next at 2 000 000. A client would have to send a
        // million requests to run into its neighbour's range.
        std::uint64_t nextBase = 0;
        for (Kind kind : {Kind::push, Kind::pull, Kind::healthz}) {
            for (int conns : {1, 16, 64, 256}) {
                asio::io_context io;
                std::atomic<bool> measuring{false}, going{true};
                // Sized before the clients start, because they hold references to its elements and
                // growing it would move them.
                std::vector<std::vector<double>> latencies(static_cast<std::size_t>(conns));
                const std::vector<std::string>& tokens = kind == Kind::pull ? pullers : pushers;
                for (int c = 0; c < conns; ++c) {
                    nextBase += 1'000'000;
                    // With more connections than accounts they share: at 256, accounts 0 to 55
                    // have three connections each and the other 44 have two.
                    asio::co_spawn(io,
                        loadClient(s.port, kind,
                            tokens[static_cast<std::size_t>(c) % tokens.size()], nextBase,
                            latencies[static_cast<std::size_t>(c)], measuring, going),
                        asio::detached);
                }
                std::thread client([&] { io.run(); });
                std::this_thread::sleep_for(std::chrono::seconds(2));
                // Zeroed before `measuring` is set; the other way round, requests counted in
                // between would be lost.
                served = 0;
                measuring = true;
                const auto t0 = Clock::now();
                std::this_thread::sleep_for(std::chrono::seconds(5));
                measuring = false;
                const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
                const long done = served;
                going = false; // each client ends after its request in flight
                client.join();
                std::vector<double> all;
                for (const auto& l : latencies)
                    all.insert(all.end(), l.begin(), l.end());
                std::sort(all.begin(), all.end());
                // The index is rounded down: of 500 latencies, 0.99 * 499 = 494.01 picks number
                // 494 of the sorted list. The empty case is taken first, as size() - 1 would wrap
                // round to a huge number.
                const double p99
                    = all.empty() ? 0 : all[static_cast<std::size_t>(0.99 * (all.size() - 1))];
                const char* name = kind == Kind::push ? "push"
                    : kind == Kind::pull              ? "pull"
                                                      : "healthz";
                std::printf(
                    "%-8s %-8s %6d %12.0f %9.2f\n", backend.c_str(), name, conns, done / secs, p99);
                // Shows each row as it is measured, also when the output goes to a file or a pipe.
                std::fflush(stdout);
            }
        }
    }
    if (!pgState.empty())
        std::system(("bash " DRAVIK_PG_CLUSTER " stop " + pgState).c_str());
    return 0;
}

// Raises the limit on open files to the most the process may set itself. A child inherits the
// limit, so calling this before startServer raises it for the server too, which needs a descriptor
// per stream just as the client does.
void raiseFileLimit()
{
    rlimit r{};
    ::getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &r);
}

// An open event stream as the app holds it; counts the data lines it reads.
struct Stream {
    explicit Stream(asio::io_context& io)
        : socket(io)
    {
    }
    tcp::socket socket;
    std::array<char, 512> buf{};
    // Written on the thread that runs the io_context, so it is to be read there as well.
    int dataLines = 0;
    // The end of what was read so far, kept in case a "data:" is cut in two by the reads.
    std::string carry;
};

// Holds one event stream open until the connection fails or ends, counting its data lines. `ready`
// goes up once per stream, at the first data line, and so tells the caller how many streams the
// server has really begun to serve.
asio::awaitable<void> openStream(
    Stream& s, int port, const std::string& token, std::atomic<int>& ready)
{
    co_await s.socket.async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        asio::use_awaitable);
    // A local of the coroutine, so it lives in the frame and stays valid while the write below is
    // suspended.
    const std::string req
        = "GET /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n"
          "Authorization: Bearer "
        + token + "\r\n\r\n";
    co_await asio::async_write(s.socket, asio::buffer(req), asio::use_awaitable);
    bool counted = false;
    for (;;) {
        boost::system::error_code ec;
        const std::size_t n = co_await s.socket.async_read_some(
            asio::buffer(s.buf), asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
        s.carry.append(s.buf.data(), n);
        for (std::size_t pos; (pos = s.carry.find("data:")) != std::string::npos;) {
            ++s.dataLines;
            // Drops everything through the match, so that no line is counted twice.
            s.carry.erase(0, pos + 5);
        }
        // Eight characters are enough to finish a marker begun in this read: after "da" at the end
        // of one read and "ta:" at the start of the next, the joined text still matches. Trimming
        // also keeps the memory per stream flat.
        if (s.carry.size() > 8)
            s.carry.erase(0, s.carry.size() - 8);
        if (!counted && s.dataLines > 0) {
            counted = true;
            ++ready;
        }
    }
}

// Finds the server's memory per idle stream from its resident size before and after opening 10 000
// of them.
int benchStreams()
{
    raiseFileLimit();
    Server s;
    startServer(s, {}, {"--threads", "2"});
    const std::string token = signIn(s, "idle@example.com");
    constexpr int kStreams = 10000;
    asio::io_context io;
    // Pointers, because the coroutines keep references to the streams while this vector grows.
    // Declared after `io`, so the sockets are destroyed before the context they belong to.
    std::vector<std::unique_ptr<Stream>> streams;
    std::atomic<int> ready{0};
    std::thread client([&] {
        // Without the guard run() would return at once, as nothing has been posted yet.
        auto guard = asio::make_work_guard(io);
        io.run();
    });
    // A first batch lets the server reach its working size before measuring.
    auto open = [&](int n) {
        for (int i = 0; i < n; ++i) {
            streams.push_back(std::make_unique<Stream>(io));
            Stream& st = *streams.back();
            // The context is already running on the other thread, so the start is posted there and
            // the socket is used from that thread alone.
            asio::post(io, [&st, &s, &token, &ready] {
                asio::co_spawn(
                    st.socket.get_executor(), openStream(st, s.port, token, ready), asio::detached);
            });
        }
    };
    open(200);
    while (ready < 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = rssKiB(s.pid);
    open(kStreams);
    // `ready` includes the first 200, so the wait is for 10 200.
    while (ready < kStreams + 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long after = rssKiB(s.pid);
    // Divided by 10 000 only, since the first batch is already part of `before`: a growth of 50
    // 000 KiB would print as 5.00 KiB per stream.
    std::printf("idle event streams: %d open; server RSS %ld KiB -> %ld KiB: %.2f KiB per stream\n",
        kStreams, before, after, static_cast<double>(after - before) / kStreams);
    // The streams would stay open for good, so the loop is stopped rather than waited for.
    io.stop();
    client.join();
    return 0;
}

// Times how long a push takes to reach 1000 streams of the same account. Each round pushes one new
// row, then samples the streams' counters until all have moved on; the percentiles are over all 50
// 000 arrivals.
int benchFanout()
{
    raiseFileLimit();
    Server s;
    startServer(s, {}, {});
    const std::string token = signIn(s, "fan@example.com");
    constexpr int kStreams = 1000, kRounds = 50;
    asio::io_context io;
    std::vector<std::unique_ptr<Stream>> streams;
    std::atomic<int> ready{0};
    for (int i = 0; i < kStreams; ++i) {
        streams.push_back(std::make_unique<Stream>(io));
        // Spawned directly, without a post, as no thread runs the context yet.
        asio::co_spawn(io, openStream(*streams.back(), s.port, token, ready), asio::detached);
    }
    std::thread client([&] {
        auto guard = asio::make_work_guard(io);
        io.run();
    });
    while (ready < kStreams)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    std::vector<double> latencies;
    for (int round = 0; round < kRounds; ++round) {
        // Sampled on the client's own thread, so the counts are read without a race.
        std::atomic<int> reached{0};
        // -1 marks a stream whose line has not been seen in this round.
        std::vector<double> arrival(kStreams, -1);
        const auto t0 = Clock::now();
        // Blocks until the push is answered, and sampling starts only then: a stream reached
        // earlier gets the time of the first sample.
        call(s.port, http::verb::post, "/v1/sync", syncBody(0, static_cast<std::uint64_t>(round)),
            token);
        while (reached < kStreams) {
            std::promise<int> counted;
            // Capturing locals by reference works because the get() below waits for this handler
            // before they go out of scope.
            asio::post(io, [&] {
                int n = 0;
                const double now
                    = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                for (int i = 0; i < kStreams; ++i) {
                    // One data line comes on opening and one with each push, so round 0 waits for
                    // the second line and round 49 for the 51st.
                    if (streams[i]->dataLines >= round + 2) {
                        // Only the first sighting is kept; later samples of the same round must
                        // not move it.
                        if (arrival[i] < 0)
                            arrival[i] = now;
                        ++n;
                    }
                }
                counted.set_value(n);
            });
            reached = counted.get_future().get();
            if (reached < kStreams)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        latencies.insert(latencies.end(), arrival.begin(), arrival.end());
    }
    std::sort(latencies.begin(), latencies.end());
    // Same rounding down as in the load figures: p 0.5 of 50 000 gives 24 999.5 and so index 24
    // 999.
    auto pct
        = [&](double p) { return latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
    std::printf("fan-out: %d streams of one account, %d pushes: from sending the push to the data "
                "line read, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
        kStreams, kRounds, pct(0.5), pct(0.99), latencies.back());
    io.stop();
    client.join();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Without an argument this is empty, matches no mode and falls through to the usage text.
    const std::string what = argc > 1 ? argv[1] : "";
    try {
        if (what == "exchanges")
            return benchExchanges(argc > 2 ? argv[2] : "sqlite");
        if (what == "load")
            return benchLoad(argc > 2 ? argv[2] : "sqlite");
        if (what == "streams")
            return benchStreams();
        if (what == "fanout")
            return benchFanout();
    } catch (const std::exception& e) {
        // A failed start or sign-in ends up here; by then unwinding has destroyed the Server, so
        // no child process is left running.
        std::fprintf(stderr, "bench_server: %s\n", e.what());
        return 1;
    }
    std::fprintf(
        stderr, "usage: bench_server exchanges|load [sqlite|postgres] | streams | fanout\n");
    // Differs from the 1 of a failed run, so a script can tell a wrong call from a failure.
    return 2;
}
