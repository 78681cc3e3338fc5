#pragma once

#include "http/app.h"

#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <string>
#include <string_view>

namespace dravik::server {

// The two kinds of connection a request arrives on.
using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
using Clock = std::chrono::steady_clock;

inline constexpr std::string_view kBusy = "the server is busy; try again later";

// One line per request on stderr when --log-requests is on.
void logRequest(const App& app, const std::string& peer, http::verb method, std::string_view target,
    unsigned status, Clock::time_point start);

template <typename Stream> boost::asio::ip::tcp::socket& rawSocket(Stream& s)
{
    return boost::beast::get_lowest_layer(s).socket();
}

// A write a peer must take within the idle timeout.
template <typename Stream>
boost::asio::awaitable<void> writeResponse(App& app, Stream& stream, Response& res)
{
    boost::beast::get_lowest_layer(stream).expires_after(
        std::chrono::seconds(app.config.idleTimeoutS));
    co_await http::async_write(stream, res, boost::asio::use_awaitable);
    boost::beast::get_lowest_layer(stream).expires_never();
}

} // namespace dravik::server
