#pragma once

#include "events/event_hub.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>

#include <string>

namespace dravik::server {

// Hears the commits of other instances on one PostgreSQL (LISTEN/NOTIFY) and hands them to
// this process's hub. Waits on libpq's socket through Asio, so no thread blocks on it; a
// lost connection is made again, and every local stream is then told to catch up.
boost::asio::awaitable<void> listenForChanges(
    std::string conninfo, std::string instanceId, EventHub& hub);

} // namespace dravik::server
