#pragma once

#include "http/stream_io.h"

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>

namespace dravik::server {

// The read buffer holds the header limit and this much more: enough for the read that ends
// a header, and the bound on a chunk-size line or a trailer section, which must fit whole.
inline constexpr std::size_t kReadMargin = 8 * 1024;

// How a request's framing failed, when it did.
enum class Framing { ok, closed, headerTooLarge, bodyTooLarge, malformed, unsupportedCoding };

// Reads one request into `parser`, the header first so that its framing is checked before a
// byte of the body is taken. Trailers are dropped: nothing here reads them.
template <typename Stream>
boost::asio::awaitable<Framing> readRequest(Stream& stream, boost::beast::flat_buffer& buffer,
    http::request_parser<http::string_body>& parser);

extern template boost::asio::awaitable<Framing> readRequest<PlainStream>(
    PlainStream&, boost::beast::flat_buffer&, http::request_parser<http::string_body>&);
extern template boost::asio::awaitable<Framing> readRequest<TlsStream>(
    TlsStream&, boost::beast::flat_buffer&, http::request_parser<http::string_body>&);

} // namespace dravik::server
