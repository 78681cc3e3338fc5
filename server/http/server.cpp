#include "http/server.h"

#include "events/pg_listener.h"
#include "http/app.h"
#include "http/handlers.h"
#include "util/crypto.h"
#include "util/file_limit.h"
#include "util/offload.h"
#include "util/service_notify.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace dravik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;

namespace {

constexpr std::string_view kDataLine = "data: change\n\n";
constexpr std::string_view kKeepalive = ": keep-alive\n\n";
// The read buffer holds the header limit and this much more: enough for the read that ends
// a header, and the bound on a chunk-size line or a trailer section, which must fit whole.
constexpr std::size_t kReadMargin = 8 * 1024;
// Chunk extensions mean nothing to this server; a few are tolerated, not a stream of them.
constexpr std::size_t kMaxChunkExtensionBytes = 1024;
constexpr std::string_view kBusy = "the server is busy; try again later";

// The time runs from the end of reading the request to this call. Callers log before they write
// the response, so a slow reader does not show up in it.
void logRequest(const App& app, const std::string& peer, http::verb method,
    std::string_view target, unsigned status, Clock::time_point start)
{
    if (!app.config.logRequests)
        return;
    // The path only: no query, nothing a client could use to forge log lines.
    std::string path(target.substr(0, std::min<std::size_t>(target.find('?'), 200)));
    // Spaces are replaced too, which keeps the path one field of the line. Without the cast, bytes
    // from 0x80 up would be negative where char is signed and would become '?' as well.
    for (char& c : path)
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7f)
            c = '?';
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::string_view verb = http::to_string(method);
    std::fprintf(stderr, "%s %.*s %s %u %.1fms\n", peer.c_str(), static_cast<int>(verb.size()),
        verb.data(), path.c_str(), status, ms);
}

// Reaches the socket below an optional TLS layer. Waits started directly on it are not covered by
// tcp_stream's timeouts, which suits a stream that may stay quiet for long.
template <typename Stream> tcp::socket& rawSocket(Stream& s)
{
    return beast::get_lowest_layer(s).socket();
}

// The news side of one open event stream: set on its own executor, read by the stream's loop.
class EventStream final : public ChangeListener, public std::enable_shared_from_this<EventStream> {
public:
    EventStream(asio::any_io_executor ex, tcp::socket& socket)
        : ex_(std::move(ex))
        , socket_(&socket)
        , keepalive_(ex_)
    {
    }

    // May be called from another thread, so it only posts; flag and socket are touched on the
    // stream's executor. The captured pointer keeps the object alive until then, which requires
    // that a shared_ptr owns it. Three calls before the loop looks again leave one flag set and
    // send one line.
    void notify() override
    {
        auto wake = [self = shared_from_this()] {
            self->pending = true;
            self->wake();
        };
        asio::post(ex_, std::move(wake));
    }

    // Fires once; the loop arms it again after each keep-alive. A new expiry cancels a wait still
    // pending, whose handler then returns on its error code.
    void armKeepalive(std::chrono::seconds interval)
    {
        keepalive_.expires_after(interval);
        auto due = [self = shared_from_this()](error_code ec) {
            if (ec)
                return;
            self->keepaliveDue = true;
            self->wake();
        };
        keepalive_.async_wait(std::move(due));
    }

    // The connection is going away: nothing may touch its socket any more.
    void detach()
    {
        // A posted notify may still run after the stream has ended; the null pointer turns its
        // wake into a no-op.
        socket_ = nullptr;
        keepalive_.cancel();
    }

    // Plain bools are enough because the posted handlers, the timer and the loop all run on the
    // single thread of this executor's context.
    bool pending = false;
    bool keepaliveDue = false;
    bool waiting = false;

private:
    // Ends the loop's wait for the peer; only while it waits, never a write in flight.
    void wake()
    {
        // When the loop is not waiting the flag alone is enough, as the loop checks it before it
        // waits again. A cancelled wait ends with operation_aborted, which sends the loop back to
        // its flags.
        if (waiting && socket_) {
            error_code ec;
            socket_->cancel(ec);
        }
    }

    asio::any_io_executor ex_;
    tcp::socket* socket_;
    asio::steady_timer keepalive_;
};

template <typename Stream>
asio::awaitable<void> writeResponse(App& app, Stream& stream, Response& res)
{
    // The deadline covers this write alone. A peer too slow to take the response makes the write
    // throw, which ends the connection.
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
    co_await http::async_write(stream, res, asio::use_awaitable);
    beast::get_lowest_layer(stream).expires_never();
}

template <typename Stream>
asio::awaitable<void> writeEventText(App& app, Stream& stream, std::string_view text, bool chunked)
{
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
    // HTTP/1.1 peers get each text as one chunk; older ones get it bare, and the closing
    // connection marks the end. The text is not copied, so it must outlive the write.
    if (chunked) {
        auto chunk = http::make_chunk(asio::buffer(text.data(), text.size()));
        co_await asio::async_write(stream, chunk, asio::use_awaitable);
    } else {
        co_await asio::async_write(stream, asio::buffer(text.data(), text.size()), asio::use_awaitable);
    }
    beast::get_lowest_layer(stream).expires_never();
}

// What an accepted event stream keeps while it waits: no request, no parser, no buffers.
struct OpenStream {
    std::string account;
    // Kept instead of the token, to check at each keep-alive that it still belongs to an account.
    std::string tokenHash;
    bool chunked = true;
};

// Checks the token and sends the stream's header and its first data line; empties `req`
// so that nothing of the request stays behind for the life of the stream.
template <typename Stream>
asio::awaitable<std::optional<OpenStream>> openEvents(
    App& app, Stream& stream, Request& req, const std::string& peer, Clock::time_point start)
{
    const std::string token = bearerToken(req);
    std::optional<std::string> account;
    const std::string hash = sha256Hex(token);
    if (!token.empty()) {
        auto lookup = [&app, &hash] { return app.store->accountForToken(hash); };
        // Carries the failure out of the catch block, where co_await is not allowed. A database
        // fault must stay apart from an unknown token, or the client would be told it is signed
        // out.
        bool fault = false;
        try {
            std::optional<std::string> found = co_await offload(app.workers, lookup);
            account = std::move(found);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "database fault: %s\n", e.what());
            fault = true;
        }
        if (fault) {
            Response res = errorResponse(req, http::status::service_unavailable, "the server is busy; try again later");
            logRequest(app, peer, req.method(), req.target(), 503, start);
            co_await writeResponse(app, stream, res);
            co_return std::nullopt;
        }
    }
    if (!account) {
        Response res = errorResponse(req, http::status::unauthorized, "unauthorized");
        logRequest(app, peer, req.method(), req.target(), 401, start);
        co_await writeResponse(app, stream, res);
        co_return std::nullopt;
    }

    // Beast stores the version as ten times major plus minor: HTTP/1.1 is 11 and gets chunks,
    // HTTP/1.0 is 10 and does not.
    OpenStream open{*account, hash, req.version() >= 11};
    http::response<http::empty_body> res{http::status::ok, req.version()};
    res.set(http::field::content_type, "text/event-stream");
    res.set(http::field::cache_control, "no-cache");
    res.set("X-Accel-Buffering", "no");
    res.keep_alive(false);
    if (open.chunked)
        res.chunked(true);
    // Logging reads the method and target, so it has to come before the request is emptied.
    logRequest(app, peer, req.method(), req.target(), 200, start);
    req = Request();

    http::response_serializer<http::empty_body> serializer(res);
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
    co_await http::async_write_header(stream, serializer, asio::use_awaitable);
    // The client does not sync when it reconnects: this first line makes it catch up.
    co_await writeEventText(app, stream, kDataLine, open.chunked);
    co_return open;
}

// Holds the stream open until the peer speaks or leaves, a write fails or the token is revoked.
// Each pass deals with one flag and starts over; with neither set, it waits on the socket.
template <typename Stream>
asio::awaitable<void> streamEvents(App& app, Stream& stream, const OpenStream& open)
{
    auto ex = co_await asio::this_coro::executor;
    auto state = std::make_shared<EventStream>(ex, rawSocket(stream));
    app.hub.add(open.account, state);
    // The destructor runs on each way out, also when a write throws or shutdown destroys the
    // suspended coroutine. It leaves the hub first and then detaches the state, which a posted
    // handler may still keep alive.
    struct Leave {
        App& app;
        const std::string& account;
        const std::shared_ptr<EventStream>& state;
        ~Leave()
        {
            app.hub.remove(account, state.get());
            state->detach();
        }
    } leave{app, open.account, state};
    const auto interval = std::chrono::seconds(app.config.keepaliveS);
    state->armKeepalive(interval);

    for (;;) {
        if (state->pending) {
            // Cleared before the write, so that news arriving while the write is under way sets it
            // again and gets its own line on the next pass.
            state->pending = false;
            co_await writeEventText(app, stream, kDataLine, open.chunked);
            continue;
        }
        if (state->keepaliveDue) {
            state->keepaliveDue = false;
            // A token revoked meanwhile ends the stream; the reconnect then gets its 401.
            auto recheck = [&app, &open] { return app.store->accountForToken(open.tokenHash); };
            bool revoked = false;
            try {
                const std::optional<std::string> still = co_await offload(app.workers, recheck);
                revoked = !still;
            } catch (const std::exception&) {
                // A database hiccup is no reason to drop the stream.
            }
            if (revoked)
                break;
            co_await writeEventText(app, stream, kKeepalive, open.chunked);
            // Armed only after the write, so a slow check or write does not make keep-alives pile
            // up. Data lines do not restart the interval.
            state->armKeepalive(interval);
            continue;
        }
        error_code ec;
        // Nothing suspends between the flag checks and this wait, so on this one thread a posted
        // wake cannot slip in between and be lost.
        state->waiting = true;
        co_await rawSocket(stream).async_wait(
            tcp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
        state->waiting = false;
        // Readable means the peer spoke or hung up; either way the stream is over.
        if (ec != asio::error::operation_aborted)
            break;
    }
    // The last chunk tells an HTTP/1.1 client that the stream is complete. The attempt is limited
    // to five seconds and its errors are ignored, as the peer may be gone.
    if (open.chunked && rawSocket(stream).is_open()) {
        error_code ec;
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
        auto last = http::make_chunk_last();
        co_await asio::async_write(stream, last, asio::redirect_error(asio::use_awaitable, ec));
    }
}

// How a request's framing failed, when it did.
enum class Framing { ok, closed, headerTooLarge, bodyTooLarge, malformed, unsupportedCoding };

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
        && ec != http::error::end_of_stream
        && ec != http::error::partial_message)
        return Framing::malformed; // every parse error, and a chunk line or trailer past the buffer
    return Framing::closed;
}

// Reads one request into `parser`, the header first so that its framing is checked before a
// byte of the body is taken. Trailers are dropped: nothing here reads them.
template <typename Stream>
asio::awaitable<Framing> readRequest(
    Stream& stream, beast::flat_buffer& buffer, http::request_parser<http::string_body>& parser)
{
    error_code ec;
    co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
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
        co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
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

// Counts one open event stream for as long as it lives.
struct StreamSlot {
    std::atomic<std::size_t>& open;
    ~StreamSlot() { --open; }
};

template <typename Stream>
asio::awaitable<void> serveConnection(App& app, Stream& stream, const std::string& peer)
{
    // Bounded: no header, chunk-size line or trailer section may grow it further.
    beast::flat_buffer buffer(static_cast<std::size_t>(app.config.maxHeaderBytes) + kReadMargin);
    for (;;) {
        std::optional<http::request_parser<http::string_body>> parser(std::in_place);
        parser->header_limit(static_cast<std::uint32_t>(app.config.maxHeaderBytes));
        parser->body_limit(static_cast<std::uint64_t>(app.config.maxBodyBytes));
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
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
            const bool known = parser->is_header_done();
            logRequest(app, peer, known ? parser->get().method() : http::verb::unknown,
                known ? parser->get().target() : "-", res.result_int(), start);
            co_await writeResponse(app, stream, res);
            break;
        }
        beast::get_lowest_layer(stream).expires_never();
        Request req = parser->release();
        parser.reset();

        std::string_view target = req.target();
        if (target.substr(0, target.find('?')) == "/v1/events" && req.method() == http::verb::get) {
            // An idle stream should hold as little as possible.
            buffer.clear();
            buffer.shrink_to_fit();
            const std::string client = clientAddress(app, req, peer);
            if (app.openStreams.fetch_add(1) >= app.maxStreams) {
                --app.openStreams;
                Response res = errorResponse(req, http::status::service_unavailable, std::string(kBusy));
                res.keep_alive(false);
                logRequest(app, client, req.method(), req.target(), res.result_int(), start);
                co_await writeResponse(app, stream, res);
                break;
            }
            StreamSlot slot{app.openStreams};
            const std::optional<OpenStream> open = co_await openEvents(app, stream, req, client, start);
            if (open)
                co_await streamEvents(app, stream, *open);
            break;
        }
        const Call call{req, clientAddress(app, req, peer)};
        Response res = co_await handleRequest(app, call);
        logRequest(app, call.peer, req.method(), req.target(), res.result_int(), start);
        co_await writeResponse(app, stream, res);
        if (!res.keep_alive())
            break;
    }
}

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
    if (app.openConnections.fetch_add(1) >= app.maxConnections) {
        --app.openConnections;
        if (counted)
            app.connections.remove(peer);
        if (!tls)
            refuseBusy(socket);
        co_return;
    }
    ConnectionSlot slot{app, peer, counted};
    socket.set_option(tcp::no_delay(true), ec);

    if (tls) {
        beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), *tls);
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
        co_await stream.async_handshake(ssl::stream_base::server, asio::redirect_error(asio::use_awaitable, ec));
        if (ec)
            co_return;
        co_await serveConnection(app, stream, peer);
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
        co_await stream.async_shutdown(asio::redirect_error(asio::use_awaitable, ec));
    } else {
        beast::tcp_stream stream(std::move(socket));
        co_await serveConnection(app, stream, peer);
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }
}

// Completion handler of the spawned coroutines. system_error has to be caught first because it
// derives from std::exception; a write that timed out also arrives this way and is not logged.
void reportFailure(std::exception_ptr e)
{
    if (!e)
        return;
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
        // Contexts take turns: with three, the picks run 0, 1, 2, 0. The socket is created on its
        // target, where its session also runs, while accepting stays on the first context.
        asio::any_io_executor target = contexts[next++ % contexts.size()]->get_executor();
        error_code ec;
        tcp::socket socket = co_await acceptor.async_accept(target, asio::redirect_error(asio::use_awaitable, ec));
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

// Returns the first line of the file, or creates the file with a new secret. The value must
// survive restarts, since code hashes in the store are keyed with it.
std::string loadOrCreateSecret(const std::string& path)
{
    {
        std::ifstream in(path);
        if (in) {
            std::string secret;
            std::getline(in, secret);
            if (secret.size() < 32)
                throw ConfigError("the secret in " + path + " is shorter than 32 characters");
            return secret;
        }
    }
    const std::string secret = toHex(randomBytes(32));
    // O_EXCL makes this fail if the file exists after all, because it is unreadable or another
    // process just made it, so an existing secret is not overwritten. Mode 0600 limits access to
    // the owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ConfigError("cannot create the secret file " + path);
    const std::string line = secret + "\n";
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!ok)
        throw ConfigError("cannot write the secret file " + path);
    return secret;
}

} // namespace

int runServer(const Config& given)
{
    std::signal(SIGPIPE, SIG_IGN);
    const std::size_t fileLimit = raiseOpenFileLimit();
    Config config = given;
    error_code ec;
    const asio::ip::address address = asio::ip::make_address(config.address, ec);
    if (ec)
        throw ConfigError("--address: \"" + config.address + "\" is not an IP address");
    const bool loopback = address.is_loopback();
    if (config.tlsCert.empty() != config.tlsKey.empty())
        throw ConfigError("--tls-cert and --tls-key go together");
    const bool tls = !config.tlsCert.empty();
    if (!tls && !loopback && !config.behindTlsProxy)
        throw ConfigError("refusing plain HTTP on " + config.address
            + ": give --tls-cert and --tls-key, or --behind-tls-proxy when a TLS proxy sits in front");

    std::unique_ptr<Mailer> mailer;
    if (!config.smtpUrl.empty()) {
        mailer = std::make_unique<SmtpMailer>(config);
    } else if (!config.mailLog.empty()) {
        // Codes written to a file are for a server nobody else can reach.
        if (!loopback)
            throw ConfigError("--mail-log is for a server on 127.0.0.1 only; give --smtp-url");
        mailer = std::make_unique<MailLog>(config.mailLog);
    } else {
        throw ConfigError("no way to deliver sign-in codes: give --smtp-url or --mail-log");
    }

    const bool postgres = isPostgresSetting(config.database);
    std::string secretFile = config.secretFile;
    if (secretFile.empty()) {
        if (postgres)
            throw ConfigError("--secret-file is required with PostgreSQL (the same file for every instance)");
        secretFile = config.database + ".secret";
    }
    const std::string secret = loadOrCreateSecret(secretFile);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = config.threads > 0 ? static_cast<unsigned>(config.threads) : cores;
    const std::size_t dbConnections = config.dbConnections > 0
        ? static_cast<std::size_t>(config.dbConnections)
        : std::max<std::size_t>(2, cores);
    const DatabaseTimeouts timeouts{std::chrono::seconds(config.dbConnectTimeoutS),
        std::chrono::seconds(config.dbStatementTimeoutS)};
    auto store = std::make_unique<Store>(openDatabase(config.database, timeouts), randomUuid(), dbConnections);

    // Descriptors kept for everything but client connections: what is open now, each I/O
    // thread's poller, the pool's database connections (an SQLite one holds the file, its WAL
    // and its shared memory), a mail or file at a time per worker, the change listener.
    const std::size_t perDatabaseConnection = postgres ? 1 : 4;
    const std::size_t reserved = openDescriptors() + 4 * threads + perDatabaseConnection * dbConnections
        + 2 * dbConnections + 4 + 32;
    const std::size_t budget = fileLimit > reserved + 16 ? fileLimit - reserved : 16;
    if (config.maxConnectionsPerIp == 0)
        config.maxConnectionsPerIp = static_cast<int>(std::clamp<std::size_t>(budget / 64, 4, 64));
    const std::size_t maxStreams = config.maxStreams > 0
        ? std::min<std::size_t>(static_cast<std::size_t>(config.maxStreams), budget)
        : budget - budget / 8; // the rest stays for plain requests
    std::fprintf(stderr,
        "open file limit %zu: up to %zu connections, %zu event streams, %d per address\n",
        fileLimit, budget, maxStreams, config.maxConnectionsPerIp);

    App app(config, std::move(store), std::move(mailer), secret, dbConnections);
    app.maxConnections = budget;
    app.maxStreams = maxStreams;
    app.sharedAuthLimit = postgres;

    std::unique_ptr<ssl::context> tlsContext;
    if (tls) {
        tlsContext = std::make_unique<ssl::context>(ssl::context::tls_server);
        tlsContext->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2
            | ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        tlsContext->use_certificate_chain_file(config.tlsCert);
        tlsContext->use_private_key_file(config.tlsKey, ssl::context::pem);
    }

    std::vector<std::unique_ptr<asio::io_context>> contexts;
    for (unsigned i = 0; i < threads; ++i)
        contexts.push_back(std::make_unique<asio::io_context>(1));
    asio::io_context& main = *contexts[0];

    tcp::acceptor acceptor(main);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(config.port));
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint, ec);
    if (ec)
        throw ConfigError("cannot listen on " + config.address + ":" + std::to_string(config.port)
            + ": " + ec.message());
    acceptor.listen(asio::socket_base::max_listen_connections);
    const tcp::endpoint bound = acceptor.local_endpoint();

    const std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
    std::printf("listening on %s://%s:%u\n", tls ? "https" : "http", host.c_str(), bound.port());
    if (!tls)
        std::printf(loopback ? "no TLS certificate: plain HTTP on loopback only\n"
                             : "plain HTTP: a TLS proxy in front is expected\n");
    if (!config.mailLog.empty() && config.smtpUrl.empty())
        std::printf("mail log: %s\n", config.mailLog.c_str());
    std::printf("database: %s\n", postgres ? "PostgreSQL" : config.database.c_str());
    std::fflush(stdout);
    notifyReady();

    asio::co_spawn(main, acceptLoop(app, acceptor, contexts, tlsContext.get()), reportFailure);
    if (postgres)
        asio::co_spawn(main,
            listenForChanges(postgresConninfo(config.database), app.store->instanceId(), app.hub,
                timeouts, std::chrono::seconds(config.keepaliveS)),
            reportFailure);

    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    for (auto& c : contexts)
        guards.push_back(asio::make_work_guard(*c));
    asio::signal_set signals(main, SIGINT, SIGTERM);
    signals.async_wait([&](error_code, int) {
        notifyStopping();
        error_code ignored;
        acceptor.close(ignored);
        for (auto& c : contexts)
            c->stop();
    });

    std::vector<std::thread> runners;
    for (unsigned i = 1; i < threads; ++i)
        runners.emplace_back([&contexts, i] { contexts[i]->run(); });
    main.run();
    for (auto& t : runners)
        t.join();
    guards.clear();
    app.workers.join();
    // Leaving the scope ends the signal set and acceptor, then the contexts with every
    // suspended connection, and only then the app and the store they use.
    return 0;
}

} // namespace dravik::server
