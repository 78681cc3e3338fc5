/*
 * Checks the settings, builds the server's parts in dependency order and runs them until SIGINT or
 * SIGTERM. Bad settings are thrown as ConfigError, most of them before the secret file or the
 * database is touched. The raised open-file limit becomes a budget that caps connections and event
 * streams. One thread runs each io_context, the calling thread taking the first, which also holds
 * the acceptor, the signal handler and, with PostgreSQL, the change listener. Locals in runServer
 * are destroyed in reverse order of declaration, so their order decides what outlives what.
 */
#include "http/startup.h"

#include "events/pg_listener.h"
#include "http/app.h"
#include "http/connection.h"
#include "http/secret_file.h"
#include "util/crypto.h"
#include "util/file_limit.h"
#include "util/service_notify.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

namespace dravik::server {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// Where sign-in codes go: SMTP, or for a server only this machine reaches, a file.
std::unique_ptr<Mailer> makeMailer(const Config& config, bool loopback)
{
    // SMTP wins when both settings are given, and the loopback rule below then doesn't apply.
    if (!config.smtpUrl.empty())
        return std::make_unique<SmtpMailer>(config);
    if (config.mailLog.empty())
        throw ConfigError("no way to deliver sign-in codes: give --smtp-url or --mail-log");
    // Codes written to a file are for a server nobody else can reach.
    if (!loopback)
        throw ConfigError("--mail-log is for a server on 127.0.0.1 only; give --smtp-url");
    return std::make_unique<MailLog>(config.mailLog);
}

std::string secretFileFor(const Config& config, bool postgres)
{
    if (!config.secretFile.empty())
        return config.secretFile;
    if (postgres)
        throw ConfigError(
            "--secret-file is required with PostgreSQL (the same file for every instance)");
    return config.database + ".secret";
}

// What the open-file limit leaves for client connections and event streams.
struct Budget {
    std::size_t connections;
    // Part of the connections above, not in addition to them.
    std::size_t streams;
};

Budget descriptorBudget(const Config& config, std::size_t fileLimit, unsigned threads,
    std::size_t dbConnections, bool postgres)
{
    // Descriptors kept for everything but client connections: what is open now, each I/O
    // thread's poller, the pool's database connections (an SQLite one holds the file, its WAL
    // and its shared memory), a mail or file at a time per worker, the change listener.
    const std::size_t perDatabaseConnection = postgres ? 1 : 4;
    // With 10 descriptors open, 8 threads and 8 SQLite connections this is 10 + 32 + 32 + 16 + 36
    // = 126.
    const std::size_t reserved = openDescriptors() + 4 * threads
        + perDatabaseConnection * dbConnections + 2 * dbConnections + 4 + 32;
    // The comparison comes first because these are unsigned: a limit below the reserve would wrap
    // to a huge number. A limit of 1024 with 126 reserved gives 898.
    const std::size_t budget = fileLimit > reserved + 16 ? fileLimit - reserved : 16;
    // A configured maximum is cut to the budget. Without one, a budget of 898 gives 898 - 112 =
    // 786 streams.
    const std::size_t maxStreams = config.maxStreams > 0
        ? std::min<std::size_t>(static_cast<std::size_t>(config.maxStreams), budget)
        : budget - budget / 8; // the rest stays for plain requests
    return {budget, maxStreams};
}

std::unique_ptr<ssl::context> makeTlsContext(const Config& config)
{
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    // What remains is TLS 1.2 and newer.
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2
        | ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    context->use_certificate_chain_file(config.tlsCert);
    context->use_private_key_file(config.tlsKey, ssl::context::pem);
    return context;
}

} // namespace

int runServer(const Config& given)
{
    // Writing to a peer that has gone would otherwise kill the process; now the write fails with
    // an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    const std::size_t fileLimit = raiseOpenFileLimit();
    // A copy, because a per-address limit of 0 is replaced below.
    Config config = given;
    error_code ec;
    // Takes literal addresses only; a host name such as localhost is refused.
    const asio::ip::address address = asio::ip::make_address(config.address, ec);
    if (ec)
        throw ConfigError("--address: \"" + config.address + "\" is not an IP address");
    const bool loopback = address.is_loopback();
    if (config.tlsCert.empty() != config.tlsKey.empty())
        throw ConfigError("--tls-cert and --tls-key go together");
    const bool tls = !config.tlsCert.empty();
    if (!tls && !loopback && !config.behindTlsProxy)
        throw ConfigError("refusing plain HTTP on " + config.address
            + ": give --tls-cert and --tls-key, or --behind-tls-proxy when a TLS proxy sits in "
              "front");

    std::unique_ptr<Mailer> mailer = makeMailer(config, loopback);

    const bool postgres = isPostgresSetting(config.database);
    const std::string secret = loadOrCreateSecret(secretFileFor(config, postgres));

    // hardware_concurrency() may return 0 when the count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = config.threads > 0 ? static_cast<unsigned>(config.threads) : cores;
    const std::size_t dbConnections = config.dbConnections > 0
        ? static_cast<std::size_t>(config.dbConnections)
        : std::max<std::size_t>(2, cores);
    const DatabaseTimeouts timeouts{std::chrono::seconds(config.dbConnectTimeoutS),
        std::chrono::seconds(config.dbStatementTimeoutS)};
    auto store = std::make_unique<Store>(
        openDatabase(config.database, timeouts), randomUuid(), dbConnections);

    const auto [budget, maxStreams]
        = descriptorBudget(config, fileLimit, threads, dbConnections, postgres);
    // Zero means derive it: a 64th of the budget, held between 4 and 64. A budget of 898 gives 14,
    // 128 gives 4 and 10000 gives 64.
    if (config.maxConnectionsPerIp == 0)
        config.maxConnectionsPerIp = static_cast<int>(std::clamp<std::size_t>(budget / 64, 4, 64));
    std::fprintf(stderr,
        "open file limit %zu: up to %zu connections, %zu event streams, %d per address\n",
        fileLimit, budget, maxStreams, config.maxConnectionsPerIp);

    // The store and mailer move into the app, so later code must go through app.store. Declared
    // before the contexts, the app outlives the coroutines that refer to it.
    App app(config, std::move(store), std::move(mailer), secret, dbConnections);
    app.maxConnections = budget;
    app.maxStreams = maxStreams;
    app.sharedAuthLimit = postgres;

    std::unique_ptr<ssl::context> tlsContext = tls ? makeTlsContext(config) : nullptr;

    // With a single thread per context, handlers of one context never run at the same time. Keep
    // this below the app and the TLS context, which suspended connections may still use while the
    // contexts are destroyed.
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    for (unsigned i = 0; i < threads; ++i)
        contexts.push_back(std::make_unique<asio::io_context>(1));
    asio::io_context& main = *contexts[0];

    tcp::acceptor acceptor(main);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(config.port));
    acceptor.open(endpoint.protocol());
    // Must be set before bind to have effect; it lets a restarted server take the port while old
    // connections linger.
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint, ec);
    if (ec)
        throw ConfigError("cannot listen on " + config.address + ":" + std::to_string(config.port)
            + ": " + ec.message());
    acceptor.listen(asio::socket_base::max_listen_connections);
    // Asked of the socket because port 0 makes the system choose one.
    const tcp::endpoint bound = acceptor.local_endpoint();

    // An IPv6 address needs brackets to keep its colons apart from the port, as in [::1]:8080.
    const std::string host
        = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    std::printf("listening on %s://%s:%u\n", tls ? "https" : "http", host.c_str(), bound.port());
    if (!tls)
        std::printf(loopback ? "no TLS certificate: plain HTTP on loopback only\n"
                             : "plain HTTP: a TLS proxy in front is expected\n");
    if (!config.mailLog.empty() && config.smtpUrl.empty())
        std::printf("mail log: %s\n", config.mailLog.c_str());
    std::printf("database: %s\n", postgres ? "PostgreSQL" : config.database.c_str());
    std::fflush(stdout);
    // Sent only once the socket listens: clients connecting from here on wait in the backlog until
    // the accept loop runs.
    notifyReady();

    // This only queues the coroutine; it starts when main.run() is called.
    asio::co_spawn(main, acceptLoop(app, acceptor, contexts, tlsContext.get()), reportFailure);
    if (postgres)
        asio::co_spawn(main,
            listenForChanges(postgresConninfo(config.database), app.store->instanceId(), app.hub,
                timeouts, std::chrono::seconds(config.keepaliveS)),
            reportFailure);

    // A context without work returns from run() at once, which would end the threads still waiting
    // for their first connection.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    for (auto& c : contexts)
        guards.push_back(asio::make_work_guard(*c));
    asio::signal_set signals(main, SIGINT, SIGTERM);
    signals.async_wait([&](error_code, int) {
        notifyStopping();
        error_code ignored;
        acceptor.close(ignored);
        // stop() makes run() return despite the guards and leaves unfinished requests where they
        // are suspended.
        for (auto& c : contexts)
            c->stop();
    });

    std::vector<std::thread> runners;
    // Starts at 1 because this thread runs contexts[0]; i is captured by value as the loop goes on
    // changing it.
    for (unsigned i = 1; i < threads; ++i)
        runners.emplace_back([&contexts, i] { contexts[i]->run(); });
    main.run();
    for (auto& t : runners)
        t.join();
    guards.clear();
    // Joined after the I/O threads, so no connection coroutine is still running to hand over more
    // work.
    app.workers.join();
    // Leaving the scope ends the signal set and acceptor, then the contexts with every
    // suspended connection, and only then the app and the store they use.
    return 0;
}

} // namespace dravik::server
