#pragma once

#include "http/app.h"

#include <boost/asio/awaitable.hpp>

namespace dravik::server {

// The JSON endpoints (routes.cpp names their paths and methods). A handler may throw; the
// route's caller turns that into a 503.
boost::asio::awaitable<Response> authRequest(App& app, const Call& call);
boost::asio::awaitable<Response> authVerify(App& app, const Call& call);
boost::asio::awaitable<Response> syncExchange(App& app, const Call& call);
boost::asio::awaitable<Response> health(App& app, const Call& call);
boost::asio::awaitable<Response> appcast(App& app, const Call& call);

} // namespace dravik::server
