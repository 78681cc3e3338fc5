#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <memory>
#include <string>

namespace dravik::server {

// How long database work may take before the server gives up on a connection.
struct DatabaseTimeouts {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds statement{15000};
};

struct PgConnDeleter {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using PgConn = std::unique_ptr<PGconn, PgConnDeleter>;
struct PgResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using PgResult = std::unique_ptr<PGresult, PgResultDeleter>;

// Starts a non-blocking connection; the setting's own parameters win over the server-side
// statement timeout put in front of them. Null or CONNECTION_BAD when it cannot even start.
PgConn startPgConnection(const std::string& conninfo, const DatabaseTimeouts& timeouts);

// Blocking forms for the worker threads: each gives up at its deadline, so a database that
// accepts but never answers costs a bounded wait. Both leave `error` set on failure.
PgConn connectPg(const std::string& conninfo, const DatabaseTimeouts& timeouts, std::string& error);
// Sends what is queued and reads every result of the command in flight; returns the first
// failed result, else the last one. Null when the deadline passed or the link broke.
PgResult awaitPgResult(
    PGconn* c, std::chrono::steady_clock::time_point deadline, std::string& error);
// The next result of the command in flight (single-row mode: the next row), sending what is
// queued first; null at the command's end, or with `error` set when the deadline passed or
// the link broke.
PgResult nextPgResult(
    PGconn* c, std::chrono::steady_clock::time_point deadline, std::string& error);

} // namespace dravik::server
