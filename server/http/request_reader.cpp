#include "http/request_reader.h"

#include <boost/asio/redirect_error.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace dravik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using boost::system::error_code;

namespace {

// Chunk extensions mean nothing to this server; a few are tolerated, not a stream of them.
constexpr std::size_t kMaxChunkExtensionBytes = 1024;

// RFC 9112 6.1 and 6.3: only a coding list that ends in one "chunked" frames a body; a
// message whose length cannot be told is refused, and so is a coding this server cannot undo.
Framing checkTransferCoding(const Request& req)
{
    std::vector<std::string> codings;
    bool present = false;
    const auto [first, last] = req.equal_range(http::field::transfer_encoding);
    for (auto field = first; field != last; ++field) {
        present = true;
        for (const auto& token : http::token_list(field->value())) {
            std::string coding(token);
            for (char& c : coding)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            codings.push_back(std::move(coding));
        }
    }
    if (!present)
        return Framing::ok;
    if (req.version() < 11 || codings.empty() || codings.back() != "chunked"
        || std::count(codings.begin(), codings.end(), "chunked") != 1)
        return Framing::malformed;
    return codings.size() == 1 ? Framing::ok : Framing::unsupportedCoding;
}

Framing framingFault(const error_code& ec)
{
    if (ec == http::error::header_limit)
        return Framing::headerTooLarge;
    if (ec == http::error::body_limit)
        return Framing::bodyTooLarge;
    if (ec.category() == make_error_code(http::error::need_more).category()
        && ec != http::error::end_of_stream && ec != http::error::partial_message)
        return Framing::malformed; // every parse error, and a chunk line or trailer past the buffer
    return Framing::closed;
}

} // namespace

template <typename Stream>
asio::awaitable<Framing> readRequest(
    Stream& stream, beast::flat_buffer& buffer, http::request_parser<http::string_body>& parser)
{
    error_code ec;
    co_await http::async_read_header(
        stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (ec)
        co_return framingFault(ec);
    const Framing coding = checkTransferCoding(parser.get());
    if (coding != Framing::ok)
        co_return coding;
    if (parser.is_done())
        co_return Framing::ok;
    const bool chunked = parser.chunked();
    std::size_t extensionBytes = 0;
    std::optional<std::size_t> headerFields;
    auto onChunk = [&](std::uint64_t, std::string_view extensions, error_code& fault) {
        if (!headerFields) {
            const Request& req = parser.get();
            headerFields = static_cast<std::size_t>(std::distance(req.begin(), req.end()));
        }
        extensionBytes += extensions.size();
        if (extensionBytes > kMaxChunkExtensionBytes)
            fault = http::error::bad_chunk_extension;
    };
    if (chunked)
        parser.on_chunk_header(onChunk);
    // A body that came with its header is parsed at once, without another trip through the
    // executor; only a body still on its way is waited for.
    parser.eager(true);
    while (buffer.size() > 0 && !parser.is_done()) {
        const std::size_t used = parser.put(buffer.data(), ec);
        buffer.consume(used);
        if (ec == http::error::need_more) {
            ec = {};
            break;
        }
        if (ec)
            co_return framingFault(ec);
        if (used == 0)
            break;
    }
    if (!parser.is_done()) {
        co_await http::async_read(
            stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return framingFault(ec);
    }
    if (chunked && headerFields) {
        Request& req = parser.get();
        auto it = std::next(req.begin(), static_cast<std::ptrdiff_t>(*headerFields));
        while (it != req.end())
            it = req.erase(it);
    }
    co_return Framing::ok;
}

template asio::awaitable<Framing> readRequest<PlainStream>(
    PlainStream&, beast::flat_buffer&, http::request_parser<http::string_body>&);
template asio::awaitable<Framing> readRequest<TlsStream>(
    TlsStream&, beast::flat_buffer&, http::request_parser<http::string_body>&);

} // namespace dravik::server
