/*
 * Keeps a PostgreSQL connection listening on the change channel and passes on what other instances
 * announce. The outer loop connects, waiting a second after each failure; the inner loop waits for
 * the socket, takes in what arrived and drains the queued notifications. An error or a bad
 * connection status leads back to the outer loop, while cancelling the socket wait ends the
 * coroutine.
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

#include <chrono>
#include <cstdio>
#include <memory>

namespace dravik::server {

namespace asio = boost::asio;

namespace {

struct ConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, ConnDeleter>;

Conn connectAndListen(const std::string& conninfo)
{
    Conn c(PQconnectdb(conninfo.c_str()));
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        return nullptr;
    const std::string sql = std::string("LISTEN ") + kChangeChannel;
    PGresult* r = PQexec(c.get(), sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok || PQsetnonblocking(c.get(), 1) != 0)
        return nullptr;
    return c;
}

} // namespace

asio::awaitable<void> listenForChanges(std::string conninfo, std::string instanceId, EventHub& hub)
{
    auto ex = co_await asio::this_coro::executor;
    bool first = true;
    for (;;) {
        Conn conn = connectAndListen(conninfo);
        if (!conn) {
            std::fprintf(stderr, "change announcements: cannot listen on PostgreSQL; retrying\n");
            asio::steady_timer wait(ex, std::chrono::seconds(1));
            co_await wait.async_wait(asio::use_awaitable);
            continue;
        }
        // LISTEN is already active here, so a change is either announced on this connection or
        // covered by the catch-up; the reverse order would leave a gap between them.
        if (!first)
            hub.publishAll();
        first = false;
        // The descriptor closes its own duplicate and PQfinish closes the original; sharing one
        // number would close it twice.
        asio::posix::stream_descriptor socket(ex, ::dup(PQsocket(conn.get())));
        for (;;) {
            boost::system::error_code ec;
            co_await socket.async_wait(
                asio::posix::stream_descriptor::wait_read, asio::redirect_error(asio::use_awaitable, ec));
            if (ec == asio::error::operation_aborted)
                co_return;
            if (ec || PQconsumeInput(conn.get()) != 1)
                break;
            // One wake-up can bring several notifications, so the queue is emptied before waiting
            // again.
            while (PGnotify* n = PQnotifies(conn.get())) {
                const std::string payload = n->extra ? n->extra : "";
                PQfreemem(n);
                // Splits at the first colon: "a1:bob" is account "bob" announced by instance "a1".
                const auto colon = payload.find(':');
                if (colon == std::string::npos)
                    continue;
                // This instance already told its own streams.
                if (payload.compare(0, colon, instanceId) != 0)
                    hub.publish(payload.substr(colon + 1));
            }
            if (PQstatus(conn.get()) != CONNECTION_OK)
                break;
        }
        std::fprintf(stderr, "change announcements: lost the PostgreSQL connection; reconnecting\n");
    }
}

} // namespace dravik::server
