#pragma once

#include "http/app.h"

#include <boost/asio/awaitable.hpp>

namespace dravik::server {

// The JSON endpoints: auth, sync, health and the update feed. The event stream keeps its
// connection and lives in the session.
boost::asio::awaitable<Response> handleRequest(App& app, const Call& call);

} // namespace dravik::server
