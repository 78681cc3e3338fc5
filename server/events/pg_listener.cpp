/*
 * Keeps one PostgreSQL connection listening on the change channel and passes what arrives to the
 * hub. The endless loop in listenForChanges connects, waits for the socket to become readable,
 * lets libpq take in the bytes and then drains the notifications. Socket waits go through ready,
 * which races the socket against a timer. A failure leads to a fresh connection, and once that
 * listens all streams are told to catch up, because PostgreSQL does not replay notifications sent
 * while nobody listened.
 */
#include "events/pg_listener.h"

#include "store/store.h"

#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <libpq-fe.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace dravik::server {

namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;
using Descriptor = asio::posix::stream_descriptor;

namespace {

// libpq's socket as Asio sees it (a duplicate, so that closing one leaves the other).
struct Watch {
    Watch(const asio::any_io_executor& ex, int fd)
        : socket(ex, ::dup(fd))
    {
    }
    Descriptor socket;
    // Which wait a timer may still cut short: a late timer must not end the next wait.
    unsigned generation = 0;
};

// Whether the socket became ready for `what` before the deadline.
asio::awaitable<bool> ready(
    const std::shared_ptr<Watch>& watch, Descriptor::wait_type what, Clock::time_point deadline)
{
    // Each wait takes a new number and leaves another behind. The first wait on a watch takes 1
    // and leaves 2, the second takes 3, so a late timer handler from the first finds that 1 no
    // longer matches and does not cancel the second.
    const unsigned mine = ++watch->generation;
    auto expired = std::make_shared<bool>(false);
    asio::steady_timer timer(watch->socket.get_executor(), deadline);
    // The handler may run after this coroutine has finished, so it shares ownership of the watch
    // and the flag instead of referring to locals.
    timer.async_wait([watch, expired, mine](boost::system::error_code ec) {
        if (ec || watch->generation != mine)
            return;
        *expired = true;
        boost::system::error_code ignored;
        watch->socket.cancel(ignored);
    });
    boost::system::error_code ec;
    co_await watch->socket.async_wait(what, asio::redirect_error(asio::use_awaitable, ec));
    // Changed before the timer is cancelled, because cancelling cannot recall a handler that is
    // already queued with success.
    ++watch->generation;
    timer.cancel();
    co_return !ec && !*expired;
}

// Sends what libpq queued and reads every result of the command in flight.
asio::awaitable<bool> finishCommand(
    PGconn* c, const std::shared_ptr<Watch>& watch, Clock::time_point deadline)
{
    // On a non-blocking connection PQflush returns 1 while data is still queued, so the loop waits
    // for room and tries again; 0 means everything is sent.
    for (;;) {
        const int flushed = PQflush(c);
        if (flushed == 0)
            break;
        if (flushed < 0)
            co_return false;
        const bool writable = co_await ready(watch, Descriptor::wait_write, deadline);
        if (!writable)
            co_return false;
    }
    bool ok = true;
    // A null result marks the end of the command. libpq takes no new query before that, so reading
    // goes on even after a failed result, which only clears ok.
    for (;;) {
        // PQgetResult would block the thread while a result is incomplete, so input is taken in
        // until libpq is no longer busy.
        while (PQisBusy(c)) {
            const bool readable = co_await ready(watch, Descriptor::wait_read, deadline);
            if (!readable || PQconsumeInput(c) != 1)
                co_return false;
        }
        PgResult r(PQgetResult(c));
        if (!r)
            break;
        const ExecStatusType s = PQresultStatus(r.get());
        ok = ok && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
    }
    co_return ok;
}

asio::awaitable<PgConn> connectAndListen(
    const std::string& conninfo, const DatabaseTimeouts& timeouts)
{
    auto ex = co_await asio::this_coro::executor;
    PgConn c = startPgConnection(conninfo, timeouts);
    if (!c || PQstatus(c.get()) == CONNECTION_BAD)
        co_return nullptr;
    // One deadline covers all polling steps together, however many there are. The LISTEN command
    // below gets its own, from the statement timeout.
    const Clock::time_point deadline = Clock::now() + timeouts.connect;
    // libpq wants a new connection handled as if the last poll had asked for writing, so the first
    // wait is for a writable socket.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED)
            co_return nullptr;
        // The socket may change from one step to the next (several hosts, SSL retries).
        auto watch = std::make_shared<Watch>(ex, PQsocket(c.get()));
        const auto what
            = state == PGRES_POLLING_READING ? Descriptor::wait_read : Descriptor::wait_write;
        const bool go = co_await ready(watch, what, deadline);
        if (!go)
            co_return nullptr;
        state = PQconnectPoll(c.get());
    }
    if (PQsetnonblocking(c.get(), 1) != 0)
        co_return nullptr;
    const std::string sql = std::string("LISTEN ") + kChangeChannel;
    if (PQsendQuery(c.get(), sql.c_str()) != 1)
        co_return nullptr;
    auto watch = std::make_shared<Watch>(ex, PQsocket(c.get()));
    const bool listening
        = co_await finishCommand(c.get(), watch, Clock::now() + timeouts.statement);
    if (!listening)
        co_return nullptr;
    co_return c;
}

void deliver(PGconn* c, const std::string& instanceId, EventHub& hub)
{
    while (PGnotify* n = PQnotifies(c)) {
        const std::string payload = n->extra ? n->extra : "";
        PQfreemem(n);
        // The payload is split at its first colon: "a1:bob" publishes "bob", unless this instance
        // is a1. A payload without a colon is skipped.
        const auto colon = payload.find(':');
        if (colon == std::string::npos)
            continue;
        // This instance already told its own streams.
        if (payload.compare(0, colon, instanceId) != 0)
            hub.publish(payload.substr(colon + 1));
    }
}

} // namespace

asio::awaitable<void> listenForChanges(std::string conninfo, std::string instanceId, EventHub& hub,
    DatabaseTimeouts timeouts, std::chrono::seconds checkEvery)
{
    auto ex = co_await asio::this_coro::executor;
    bool first = true;
    bool quiet = false; // say a lost link once, not at every retry
    for (;;) {
        PgConn conn = co_await connectAndListen(conninfo, timeouts);
        if (!conn) {
            if (!quiet)
                std::fprintf(
                    stderr, "change announcements: cannot listen on PostgreSQL; retrying\n");
            quiet = true;
            // Only a failed attempt pauses; a link lost after it was listening is connected again
            // at once.
            asio::steady_timer wait(ex, std::chrono::seconds(1));
            co_await wait.async_wait(asio::use_awaitable);
            continue;
        }
        if (!first) {
            std::fprintf(stderr, "change announcements: listening on PostgreSQL again\n");
            hub.publishAll();
        }
        first = false;
        quiet = false;
        auto watch = std::make_shared<Watch>(ex, PQsocket(conn.get()));
        for (;;) {
            const bool readable
                = co_await ready(watch, Descriptor::wait_read, Clock::now() + checkEvery);
            if (!readable) {
                // Quiet for a while: a link that does not answer a query is dropped.
                if (PQsendQuery(conn.get(), "SELECT 1") != 1)
                    break;
                const bool answered
                    = co_await finishCommand(conn.get(), watch, Clock::now() + timeouts.statement);
                if (!answered)
                    break;
                // Reading the answer may also have taken in notifications. Their bytes have left
                // the socket, so it need not become readable for them again, and they would lie in
                // libpq until other traffic came.
                deliver(conn.get(), instanceId, hub);
                continue;
            }
            if (PQconsumeInput(conn.get()) != 1)
                break;
            deliver(conn.get(), instanceId, hub);
            if (PQstatus(conn.get()) != CONNECTION_OK)
                break;
        }
        std::fprintf(
            stderr, "change announcements: lost the PostgreSQL connection; reconnecting\n");
    }
}

} // namespace dravik::server
