#pragma once

#include "events/event_hub.h"
#include "util/pg_conn.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <chrono>
#include <string>

namespace dravik::server {

// Hears the commits of other instances on one PostgreSQL (LISTEN/NOTIFY) and hands them to
// this process's hub. Connects and waits on libpq's socket through Asio, each step with a
// deadline, so no thread blocks on a database that does not answer; a quiet link is checked
// every `checkEvery`, a lost one made again, and every local stream is then told to catch up.
boost::asio::awaitable<void> listenForChanges(std::string conninfo, std::string instanceId,
    EventHub& hub, DatabaseTimeouts timeouts, std::chrono::seconds checkEvery);

} // namespace dravik::server
