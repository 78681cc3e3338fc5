#pragma once

#include "http/app.h"

#include <boost/asio/awaitable.hpp>

#include <span>
#include <string_view>

namespace dravik::server {

// One endpoint: its method, its path, and what answers it. The event stream has no handler:
// it keeps its connection, and the connection loop serves it.
struct Route {
    using Handler = boost::asio::awaitable<Response> (*)(App&, const Call&);
    http::verb method;
    std::string_view path;
    Handler handler;
    bool streams() const { return handler == nullptr; }
};

// Every endpoint the server answers.
std::span<const Route> routes();

// What a request's method and target (its query ignored) name: the route, or none with the
// route of the same path when only the method is wrong.
struct RouteMatch {
    const Route* route = nullptr;
    const Route* otherMethod = nullptr;
};
RouteMatch findRoute(http::verb method, std::string_view target);

// Answers a request that is not an event stream: its handler's answer, 404 or 405, or a 503
// when the handler failed.
boost::asio::awaitable<Response> answer(App& app, const Call& call, RouteMatch match);

} // namespace dravik::server
