/*
 * Accepts TCP connections and runs each as a coroutine, from the optional TLS handshake to the
 * close. acceptLoop picks a context and spawns session there; session applies the per-address
 * limit and then the total one, and hands the stream to serveConnection. That reads and answers
 * requests one after another until an answer, a framing error or an event stream ends the
 * connection. Exceptions that escape a session arrive in reportFailure, after ConnectionSlot has
 * given the counted places back.
 */
#include "http/connection.h"

#include "http/event_stream.h"
#include "http/request_reader.h"
#include "http/routes.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include <cstdio>
#include <optional>

namespace dravik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

template <typename Stream>
asio::awaitable<void> serveConnection(App& app, Stream& stream, const std::string& peer)
{
    // Bounded: no header, chunk-size line or trailer section may grow it further.
    beast::flat_buffer buffer(static_cast<std::size_t>(app.config.maxHeaderBytes) + kReadMargin);
    for (;;) {
        // A Beast parser handles a single message, so each request gets a new one. The buffer
        // stays outside the loop because it can already hold the start of the next request.
        std::optional<http::request_parser<http::string_body>> parser(std::in_place);
        parser->header_limit(static_cast<std::uint32_t>(app.config.maxHeaderBytes));
        parser->body_limit(static_cast<std::uint64_t>(app.config.maxBodyBytes));
        beast::get_lowest_layer(stream).expires_after(
            std::chrono::seconds(app.config.idleTimeoutS));
        const Framing framing = co_await readRequest(stream, buffer, *parser);
        const Clock::time_point start = Clock::now();
        if (framing == Framing::closed)
            break;
        if (framing != Framing::ok) {
            // The connection's framing cannot be trusted any more: answer and close.
            Request stub;
            stub.version(11);
            stub.keep_alive(false);
            http::status status = http::status::bad_request;
            std::string message = "the request is malformed";
            if (framing == Framing::headerTooLarge) {
                status = http::status::request_header_fields_too_large;
                message = "the request header is too large";
            } else if (framing == Framing::bodyTooLarge) {
                status = http::status::payload_too_large;
                message = "the request body is too large";
            } else if (framing == Framing::unsupportedCoding) {
                status = http::status::not_implemented;
                message = "the transfer coding is not supported";
            }
            Response res = errorResponse(stub, status, message);
            res.keep_alive(false);
            // Before the header is complete there is no dependable method or target to log, so
            // placeholders stand in.
            const bool known = parser->is_header_done();
            logRequest(app, peer, known ? parser->get().method() : http::verb::unknown,
                known ? parser->get().target() : "-", res.result_int(), start);
            co_await writeResponse(app, stream, res);
            break;
        }
        // A deadline that passed while the answer was being prepared could otherwise time out the
        // next operation on the stream.
        beast::get_lowest_layer(stream).expires_never();
        // The message is moved out and the parser destroyed, so that it holds no memory while the
        // request is served.
        Request req = parser->release();
        parser.reset();

        const RouteMatch match = findRoute(req.method(), req.target());
        if (match.route && match.route->streams()) {
            // An idle stream should hold as little as possible.
            buffer.clear();
            buffer.shrink_to_fit();
            const std::string client = clientAddress(app, req, peer);
            co_await serveEvents(app, stream, req, client, start);
            // Whatever serveEvents answered, no further request is read: the buffer was emptied,
            // and with it anything the client had sent ahead.
            break;
        }
        // Call refers to req instead of copying it, so req must outlive the awaited answer.
        const Call call{req, clientAddress(app, req, peer)};
        Response res = co_await answer(app, call, match);
        logRequest(app, call.peer, req.method(), req.target(), res.result_int(), start);
        co_await writeResponse(app, stream, res);
        if (!res.keep_alive())
            break;
    }
}

// Gives back what session counted, whether it returns or throws. It must be created only after
// both counts are taken; the refusals before that point undo their own. For a trusted proxy
// counted is false, and only the total goes down.
struct ConnectionSlot {
    App& app;
    std::string peer;
    bool counted;
    ~ConnectionSlot()
    {
        --app.openConnections;
        if (counted)
            app.connections.remove(peer);
    }
};

// Past the connection budget the descriptors left belong to the database: a connection gets
// a 503 written at once, without waiting for its request, and is closed.
void refuseBusy(tcp::socket& socket)
{
    static const std::string answer = [] {
        const std::string body = "{\"error\":\"" + std::string(kBusy) + "\"}";
        return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
               "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
            + std::to_string(body.size()) + "\r\n\r\n" + body;
    }();
    error_code ec;
    // The write below is tried once and must not block, since this runs on a thread that serves
    // other connections too.
    socket.non_blocking(true, ec);
    socket.write_some(asio::buffer(answer), ec);
    socket.shutdown(tcp::socket::shutdown_send, ec);
    // What the client sent already is read away, so that closing does not reset the answer.
    char sink[4096];
    while (socket.available(ec) > 0 && !ec)
        socket.read_some(asio::buffer(sink), ec);
    socket.close(ec);
}

asio::awaitable<void> session(App& app, tcp::socket socket, ssl::context* tls)
{
    error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec)
        co_return;
    std::string peer = remote.address().to_string();
    // A trusted proxy carries many clients over its own connections.
    const bool counted = !app.trustedProxies.contains(peer);
    if (counted && !app.connections.tryAdd(peer))
        co_return; // closing the socket is the answer
    // fetch_add returns the count before this connection. With a maximum of 100, the one that sees
    // 99 is admitted as the hundredth, and the one that sees 100 steps back. Adding before
    // comparing keeps two threads from both taking the last place.
    if (app.openConnections.fetch_add(1) >= app.maxConnections) {
        --app.openConnections;
        if (counted)
            app.connections.remove(peer);
        // A TLS client expects a handshake and could not read a plain HTTP answer, so its
        // connection is just closed.
        if (!tls)
            refuseBusy(socket);
        co_return;
    }
    ConnectionSlot slot{app, peer, counted};
    socket.set_option(tcp::no_delay(true), ec);

    if (tls) {
        beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
        // The deadline covers the handshake, so a peer that connects and stays silent does not
        // keep its slot.
        beast::get_lowest_layer(stream).expires_after(
            std::chrono::seconds(app.config.idleTimeoutS));
        co_await stream.async_handshake(
            ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
        co_await serveConnection(app, stream, peer);
        // The closing exchange waits for the peer, so it gets a short deadline of its own. Its
        // error is ignored because the connection ends either way.
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
        co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, ec));
    } else {
        beast::tcp_stream stream(std::move(socket));
        co_await serveConnection(app, stream, peer);
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
}

} // namespace

void reportFailure(std::exception_ptr e)
{
    if (!e)
        return;
    // The order of the handlers matters: system_error derives from std::exception, so the general
    // handler would catch it if it came first.
    try {
        std::rethrow_exception(e);
    } catch (const boost::system::system_error&) {
        // A peer that went away mid-write: nothing to report.
    } catch (const std::exception& x) {
        std::fprintf(stderr, "connection failed: %s\n", x.what());
    }
}

asio::awaitable<void> acceptLoop(App& app, tcp::acceptor& acceptor,
    std::vector<std::unique_ptr<asio::io_context>>& contexts, ssl::context* tls)
{
    std::size_t next = 0;
    for (;;) {
        // With three contexts, accepts go to 0, 1, 2, 0 and so on; a failed accept uses up a turn
        // too. The socket is tied to this executor and its session is spawned on the same one, so
        // both run on one context. The vector must not be empty, as the remainder would divide by
        // zero.
        asio::any_io_executor target = contexts[next++ % contexts.size()]->get_executor();
        error_code ec;
        tcp::socket socket
            = co_await acceptor.async_accept(target, asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted || !acceptor.is_open())
            co_return;
        if (ec) {
            // Out of descriptors: let some connections end before trying again.
            auto here = co_await asio::this_coro::executor;
            asio::steady_timer pause(here, std::chrono::milliseconds(50));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        asio::co_spawn(target, session(app, std::move(socket), tls), reportFailure);
    }
}

} // namespace dravik::server
