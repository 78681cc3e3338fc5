#pragma once

#include "auth/rate_limit.h"
#include "events/event_hub.h"
#include "mail/mailer.h"
#include "store/store.h"
#include "util/config.h"

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <memory>
#include <set>
#include <string>

namespace dravik::server {

// What every connection shares: settings, the store, the hub, the mailer and the pool of
// workers that run blocking calls.
struct App {
    App(Config c, std::unique_ptr<Store> s, std::unique_ptr<Mailer> m, std::string secret,
        std::size_t workers);

    Config config;
    std::unique_ptr<Store> store;
    std::unique_ptr<Mailer> mailer;
    std::string codeSecret;
    EventHub hub;
    CodePolicy codePolicy;
    RowLimits rowLimits;
    SyncPolicy syncPolicy;
    PerMinuteLimit authLimit;
    // With PostgreSQL the sign-in limit is also counted in the database, so that instances
    // behind one balancer share it; this instance's own count turns floods away first.
    bool sharedAuthLimit = false;
    std::atomic<std::int64_t> authSweptMs{0};
    ConnectionCount connections;
    // What the open-file limit leaves for connections and event streams once the database,
    // the mailer and the server's own descriptors are provided for.
    std::size_t maxConnections = 0;
    std::size_t maxStreams = 0;
    std::atomic<std::size_t> openConnections{0};
    std::atomic<std::size_t> openStreams{0};
    // Normalised addresses of the proxies trusted to name their clients.
    std::set<std::string> trustedProxies;
    boost::asio::thread_pool workers;
};

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The body of a request and the peer it came from.
struct Call {
    const Request& request;
    std::string peer;
};

Response jsonResponse(const Request& req, http::status status, std::string body);
Response errorResponse(const Request& req, http::status status, const std::string& message);
// The client a request is from: the peer, or for a trusted proxy the last address its
// X-Forwarded-For header names (the one the proxy itself added).
std::string clientAddress(const App& app, const Request& req, const std::string& peer);
// Who a wrong sign-in code is counted against: an IPv4 address, or an IPv6 address's /64
// (one host usually holds a whole /64).
std::string clientNetwork(const std::string& address);
// The token of an "Authorization: Bearer" header, or empty.
std::string bearerToken(const Request& req);

} // namespace dravik::server
