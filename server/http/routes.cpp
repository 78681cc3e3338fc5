/*
 * Matches a request against a fixed table of endpoints and turns the match into a response.
 * findRoute gives pointers into that table, and answer calls the handler found there, or makes the
 * 404, 405 or 503 itself. The event stream's entry has no handler, so a match on it must not be
 * passed to answer.
 */
#include "http/routes.h"

#include "http/handlers.h"
#include "store/store.h"

#include <array>
#include <cstdio>
#include <string>

namespace dravik::server {

namespace asio = boost::asio;

namespace {

constexpr std::array kRoutes{
    Route{http::verb::post, "/v1/auth/request", &authRequest},
    Route{http::verb::post, "/v1/auth/verify", &authVerify},
    Route{http::verb::post, "/v1/sync", &syncExchange},
    Route{http::verb::get, "/v1/events", nullptr},
    Route{http::verb::get, "/healthz", &health},
    Route{http::verb::get, "/appcast.xml", &appcast},
};

} // namespace

std::span<const Route> routes()
{
    return kRoutes;
}

RouteMatch findRoute(http::verb method, std::string_view target)
{
    // Without a '?' find gives npos and substr keeps the whole target. The comparison is exact:
    // /v1/sync?x=1 matches, /v1/sync/ does not.
    const std::string_view path = target.substr(0, target.find('?'));
    RouteMatch match;
    for (const Route& route : kRoutes) {
        if (route.path != path)
            continue;
        if (route.method == method)
            match.route = &route;
        else if (!match.otherMethod)
            match.otherMethod = &route;
    }
    return match;
}

asio::awaitable<Response> answer(App& app, const Call& call, RouteMatch match)
{
    const Request& req = call.request;
    if (!match.route) {
        if (!match.otherMethod)
            co_return errorResponse(req, http::status::not_found, "not found");
        const std::string use = "use " + std::string(http::to_string(match.otherMethod->method));
        co_return errorResponse(req, http::status::method_not_allowed, use);
    }
    try {
        Response res = co_await match.route->handler(app, call);
        co_return res;
    } catch (const StoreError& e) {
        // Both kinds of failure fall through to the same 503; the cause goes to the log and not to
        // the client.
        std::fprintf(stderr, "database fault: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "request failed: %s\n", e.what());
    }
    co_return errorResponse(
        req, http::status::service_unavailable, "the server is busy; try again later");
}

} // namespace dravik::server
