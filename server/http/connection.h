#pragma once

#include "http/app.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <exception>
#include <memory>
#include <vector>

namespace dravik::server {

// Accepts connections on `acceptor` and serves each on the next of `contexts` in turn, over
// TLS when `tls` is given, until the acceptor closes.
boost::asio::awaitable<void> acceptLoop(App& app, boost::asio::ip::tcp::acceptor& acceptor,
    std::vector<std::unique_ptr<boost::asio::io_context>>& contexts,
    boost::asio::ssl::context* tls);

// The end of a spawned coroutine: reports what failed, except a peer that went away.
void reportFailure(std::exception_ptr e);

} // namespace dravik::server
