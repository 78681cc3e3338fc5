#include "http/event_stream.h"

#include "util/crypto.h"
#include "util/offload.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>

#include <cstdio>
#include <memory>
#include <optional>

namespace dravik::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

constexpr std::string_view kDataLine = "data: change\n\n";
constexpr std::string_view kKeepalive = ": keep-alive\n\n";

// The news side of one open event stream: set on its own executor, read by the stream's loop.
class EventStream final : public ChangeListener, public std::enable_shared_from_this<EventStream> {
public:
    EventStream(asio::any_io_executor ex, tcp::socket& socket)
        : ex_(std::move(ex))
        , socket_(&socket)
        , keepalive_(ex_)
    {
    }

    void notify() override
    {
        auto wake = [self = shared_from_this()] {
            self->pending = true;
            self->wake();
        };
        asio::post(ex_, std::move(wake));
    }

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
        socket_ = nullptr;
        keepalive_.cancel();
    }

    bool pending = false;
    bool keepaliveDue = false;
    bool waiting = false;

private:
    // Ends the loop's wait for the peer; only while it waits, never a write in flight.
    void wake()
    {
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
asio::awaitable<void> writeEventText(App& app, Stream& stream, std::string_view text, bool chunked)
{
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
    if (chunked) {
        auto chunk = http::make_chunk(asio::buffer(text.data(), text.size()));
        co_await asio::async_write(stream, chunk, asio::use_awaitable);
    } else {
        co_await asio::async_write(
            stream, asio::buffer(text.data(), text.size()), asio::use_awaitable);
    }
    beast::get_lowest_layer(stream).expires_never();
}

// What an accepted event stream keeps while it waits: no request, no parser, no buffers.
struct OpenStream {
    std::string account;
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
        bool fault = false;
        try {
            std::optional<std::string> found = co_await offload(app.workers, lookup);
            account = std::move(found);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "database fault: %s\n", e.what());
            fault = true;
        }
        if (fault) {
            Response res = errorResponse(
                req, http::status::service_unavailable, "the server is busy; try again later");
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

    OpenStream open{*account, hash, req.version() >= 11};
    http::response<http::empty_body> res{http::status::ok, req.version()};
    res.set(http::field::content_type, "text/event-stream");
    res.set(http::field::cache_control, "no-cache");
    res.set("X-Accel-Buffering", "no");
    res.keep_alive(false);
    if (open.chunked)
        res.chunked(true);
    logRequest(app, peer, req.method(), req.target(), 200, start);
    req = Request();

    http::response_serializer<http::empty_body> serializer(res);
    beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(app.config.idleTimeoutS));
    co_await http::async_write_header(stream, serializer, asio::use_awaitable);
    // The client does not sync when it reconnects: this first line makes it catch up.
    co_await writeEventText(app, stream, kDataLine, open.chunked);
    co_return open;
}

template <typename Stream>
asio::awaitable<void> streamEvents(App& app, Stream& stream, const OpenStream& open)
{
    auto ex = co_await asio::this_coro::executor;
    auto state = std::make_shared<EventStream>(ex, rawSocket(stream));
    app.hub.add(open.account, state);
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
            state->armKeepalive(interval);
            continue;
        }
        error_code ec;
        state->waiting = true;
        co_await rawSocket(stream).async_wait(
            tcp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
        state->waiting = false;
        // Readable means the peer spoke or hung up; either way the stream is over.
        if (ec != asio::error::operation_aborted)
            break;
    }
    if (open.chunked && rawSocket(stream).is_open()) {
        error_code ec;
        beast::get_lowest_layer(stream).expires_after(std::chrono::seconds(5));
        auto last = http::make_chunk_last();
        co_await asio::async_write(stream, last, asio::redirect_error(asio::use_awaitable, ec));
    }
}

// Counts one open event stream for as long as it lives.
struct StreamSlot {
    std::atomic<std::size_t>& open;
    ~StreamSlot() { --open; }
};

} // namespace

template <typename Stream>
asio::awaitable<void> serveEvents(
    App& app, Stream& stream, Request& req, const std::string& client, Clock::time_point start)
{
    if (app.openStreams.fetch_add(1) >= app.maxStreams) {
        --app.openStreams;
        Response res = errorResponse(req, http::status::service_unavailable, std::string(kBusy));
        res.keep_alive(false);
        logRequest(app, client, req.method(), req.target(), res.result_int(), start);
        co_await writeResponse(app, stream, res);
        co_return;
    }
    StreamSlot slot{app.openStreams};
    const std::optional<OpenStream> open = co_await openEvents(app, stream, req, client, start);
    if (open)
        co_await streamEvents(app, stream, *open);
}

template asio::awaitable<void> serveEvents<PlainStream>(
    App&, PlainStream&, Request&, const std::string&, Clock::time_point);
template asio::awaitable<void> serveEvents<TlsStream>(
    App&, TlsStream&, Request&, const std::string&, Clock::time_point);

} // namespace dravik::server
