/*
 * Puts deadlines on libpq by using its non-blocking calls and waiting in poll between them.
 * connectPg drives the handshake to its end and then makes the connection non-blocking; the result
 * functions first flush the queued command, then wait until a result is complete, and only then
 * fetch it, so that PQgetResult does not block. The deadline is a fixed point in time shared by
 * all steps of a call.
 */
#include "util/pg_conn.h"

#include <poll.h>

#include <cerrno>

namespace dravik::server {

using Clock = std::chrono::steady_clock;

namespace {

// Waits until the socket is ready for `events`; false at the deadline or on an error.
bool waitFor(PGconn* c, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                  .count();
        // Recomputed on each round, so an interrupted poll doesn't extend the wait. Less than a
        // whole millisecond left counts as expired.
        if (left <= 0)
            return false;
        // The socket is asked for each time because libpq may replace it while connecting. An
        // error or hang-up also makes poll return a positive number, which leaves it to the next
        // libpq call to report the cause.
        pollfd p{PQsocket(c), events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool failedResult(PGresult* r)
{
    const ExecStatusType s = PQresultStatus(r);
    return s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
}

} // namespace

PgConn startPgConnection(const std::string& conninfo, const DatabaseTimeouts& timeouts)
{
    const std::string options
        = "-c statement_timeout=" + std::to_string(timeouts.statement.count());
    // The final argument 1 makes libpq expand dbname as a whole connection string or URL. Later
    // keywords override earlier ones, so dbname must come after options for the setting's own
    // parameters to win.
    const char* keys[] = {"options", "dbname", nullptr};
    const char* values[] = {options.c_str(), conninfo.c_str(), nullptr};
    return PgConn(PQconnectStartParams(keys, values, 1));
}

PgConn connectPg(const std::string& conninfo, const DatabaseTimeouts& timeouts, std::string& error)
{
    const auto deadline = Clock::now() + timeouts.connect;
    PgConn c = startPgConnection(conninfo, timeouts);
    if (!c) {
        error = "out of memory";
        return nullptr;
    }
    // libpq expects the first wait to be for writing, before PQconnectPoll has been called at all.
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(c.get()) != CONNECTION_BAD && state != PGRES_POLLING_OK) {
        if (state == PGRES_POLLING_FAILED)
            break;
        if (!waitFor(c.get(), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
            error = "no answer within " + std::to_string(timeouts.connect.count()) + " ms";
            return nullptr;
        }
        state = PQconnectPoll(c.get());
    }
    if (state != PGRES_POLLING_OK || PQstatus(c.get()) != CONNECTION_OK) {
        error = PQerrorMessage(c.get());
        return nullptr;
    }
    if (PQsetnonblocking(c.get(), 1) != 0) {
        error = PQerrorMessage(c.get());
        return nullptr;
    }
    return c;
}

namespace {

// Sends what libpq has queued, reading meanwhile (the server may be blocked sending to us).
bool flushQueued(PGconn* c, Clock::time_point deadline, std::string& error)
{
    for (;;) {
        const int flushed = PQflush(c);
        if (flushed == 0)
            return true;
        // A positive PQflush means data is still queued, so it waits for either direction, takes
        // in what has arrived and tries again.
        if (flushed < 0 || !waitFor(c, POLLIN | POLLOUT, deadline) || PQconsumeInput(c) != 1) {
            error = flushed < 0 ? PQerrorMessage(c) : "no answer in time";
            return false;
        }
    }
}

// Waits until the next result can be taken without blocking.
bool awaitReady(PGconn* c, Clock::time_point deadline, std::string& error)
{
    while (PQisBusy(c)) {
        if (!waitFor(c, POLLIN, deadline)) {
            error = "no answer in time";
            return false;
        }
        if (PQconsumeInput(c) != 1) {
            error = PQerrorMessage(c);
            return false;
        }
    }
    return true;
}

} // namespace

PgResult awaitPgResult(PGconn* c, Clock::time_point deadline, std::string& error)
{
    if (!flushQueued(c, deadline, error))
        return nullptr;
    PgResult kept;
    for (;;) {
        if (!awaitReady(c, deadline, error))
            return nullptr;
        // Reading goes on to the null result even after a failure, because the connection accepts
        // a new command only then.
        PgResult r(PQgetResult(c));
        if (!r)
            break;
        // The first failure is the one to report; otherwise the last result.
        if (!kept || !failedResult(kept.get()))
            kept = std::move(r);
    }
    if (!kept)
        error = PQerrorMessage(c);
    return kept;
}

PgResult nextPgResult(PGconn* c, Clock::time_point deadline, std::string& error)
{
    // At the command's end `error` is left untouched, so pass it in empty to tell that null from a
    // failure.
    if (!flushQueued(c, deadline, error) || !awaitReady(c, deadline, error))
        return nullptr;
    return PgResult(PQgetResult(c));
}

} // namespace dravik::server
