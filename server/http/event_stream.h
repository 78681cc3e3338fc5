#pragma once

#include "http/stream_io.h"

#include <boost/asio/awaitable.hpp>

namespace dravik::server {

// Serves an event stream (GET /v1/events) on `stream`: checks the token, then writes a data
// line for every change of the account and a keep-alive comment in between, until the peer
// speaks or leaves, the token is revoked or the server stops. Past --max-streams it answers
// 503. `req` is emptied once the stream is open.
template <typename Stream>
boost::asio::awaitable<void> serveEvents(
    App& app, Stream& stream, Request& req, const std::string& client, Clock::time_point start);

extern template boost::asio::awaitable<void> serveEvents<PlainStream>(
    App&, PlainStream&, Request&, const std::string&, Clock::time_point);
extern template boost::asio::awaitable<void> serveEvents<TlsStream>(
    App&, TlsStream&, Request&, const std::string&, Clock::time_point);

} // namespace dravik::server
