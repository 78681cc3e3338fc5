/*
 * Listens on a loopback port, reads one HTTP request from each connection and passes it to the
 * server, then writes the answer back. The acceptor thread starts a detached worker for each
 * connection, and the worker runs serve(). A sync request takes the armed fault with it, which
 * decides whether the request is answered at once, held, or has its answer replaced, cut or
 * withheld. mutex_ guards the armed fault, the release count and the set of delivered row
 * versions, which tests read while workers run. The destructor depends on a fixed order: stop,
 * release the holds, join the acceptor, wait for the workers.
 */
#include "fault_proxy.h"

#include "harness/server_harness.h"

#include <boost/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace dravik::server::test {

namespace {

std::string lower(std::string s)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Reads into `buf` until it holds `want` bytes, the peer closes, or 30 s pass.
bool readUntil(int fd, std::string& buf, std::size_t want)
{
    // The deadline is set once for the whole call, so a peer sending a byte at a time cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char chunk[16384];
    while (buf.size() < want) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0)
            return false;
        // One recv may bring more than was asked for, so `buf` can end up longer than `want`.
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buf.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

struct Request {
    std::string method;
    std::string target;
    std::vector<std::string> headers; // passed on: everything but the framing ones
    std::string body;
};

bool readRequest(int fd, Request& out)
{
    std::string buf;
    std::size_t headEnd = std::string::npos;
    // Asking for one byte more than is held makes a round end after a single successful recv,
    // whatever its size. Each round has its own 30 seconds.
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos)
        if (!readUntil(fd, buf, buf.size() + 1))
            return false;
    const std::string head = buf.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    // For "GET /x HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from
    // position 4.
    const std::size_t sp1 = first.find(' ');
    const std::size_t sp2 = first.find(' ', sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos)
        return false;
    out.method = first.substr(0, sp1);
    out.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t length = 0;
    // lineEnd is the position of the CRLF before the next header line. It must move on before the
    // `continue` below, or a line without a colon would loop forever.
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const std::size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line = head.substr(
            lineEnd + 2, (next == std::string::npos ? head.size() : next) - lineEnd - 2);
        lineEnd = next;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string name = lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        // The name is compared in lower case, but a kept line is passed on as it came. Headers
        // other than authorization and content-type are dropped, and without a content-length the
        // body is empty.
        if (name == "content-length")
            length = std::stoul(value);
        else if (name == "authorization" || name == "content-type")
            out.headers.push_back(line);
    }
    // Reading the head may already have brought in part of the body, so the wanted size counts
    // from the start of `buf`.
    const std::size_t bodyStart = headEnd + 4;
    if (!readUntil(fd, buf, bodyStart + length))
        return false;
    out.body = buf.substr(bodyStart, length);
    return true;
}

void writeAll(int fd, const std::string& data)
{
    std::size_t off = 0;
    while (off < data.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would by default end the whole test process.
        const ssize_t n = ::send(fd, data.data() + off, data.size() - off, MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client has gone; nothing to tell it
        off += static_cast<std::size_t>(n);
    }
}

std::string response(
    int status, const std::string& reason, const std::string& contentType, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n"
        + body;
}

} // namespace

const char* faultName(Fault f)
{
    switch (f) {
    case Fault::none:
        return "none";
    case Fault::fail500:
        return "500";
    case Fault::unauthorized:
        return "401";
    case Fault::commitThen500:
        return "500 after commit";
    case Fault::commitThenDrop:
        return "answer lost after commit";
    case Fault::commitThenHold:
        return "time-out after commit";
    case Fault::holdBeforeForward:
        return "held on the way";
    }
    return "?";
}

FaultProxy::FaultProxy(int serverPort)
    : serverPort_(serverPort)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname then reads back.
    addr.sin_port = 0;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 64) != 0)
        throw std::runtime_error("the proxy cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy()
{
    // Set before release(), so that a worker reaching waitForRelease() later finds it and does not
    // block.
    stopping_ = true;
    release();
    // Only the acceptor raises active_, so once it has ended the count can only fall.
    acceptor_.join();
    // Workers run detached (a long run makes hundreds of thousands); wait for the last.
    while (active_.load() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(listenFd_);
}

void FaultProxy::arm(Fault fault)
{
    std::lock_guard lock(mutex_);
    // Replaces a fault that no request has taken yet; arming Fault::none disarms.
    armed_ = fault;
}

bool FaultProxy::armed() const
{
    std::lock_guard lock(mutex_);
    // True while the fault still waits for a sync request, false once serve() has taken it.
    return armed_ != Fault::none;
}

void FaultProxy::release()
{
    {
        std::lock_guard lock(mutex_);
        // A count rather than a flag: a release frees the holds already begun, and a later hold
        // waits for the next one.
        ++releaseCount_;
    }
    released_.notify_all();
}

void FaultProxy::waitForRelease()
{
    std::unique_lock lock(mutex_);
    const std::uint64_t seen = releaseCount_;
    // Raised under the lock, so a test that sees the count move and calls release() cannot get in
    // before the wait begins. With `seen` at 3, that release makes it 4 and ends the wait.
    ++holds_;
    released_.wait(lock, [&] { return releaseCount_ != seen || stopping_.load(); });
}

void FaultProxy::acceptLoop()
{
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit bounds how long the loop takes to notice stopping_.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Counted before the thread starts, or the destructor could see zero and finish while a
        // worker is about to run.
        ++active_;
        std::thread([this, fd] {
            serve(fd);
            ::close(fd);
            // The worker's last use of this object, which may be destroyed as soon as the count
            // reaches zero.
            --active_;
        }).detach();
    }
}

bool FaultProxy::delivered(const std::string& key, std::int64_t stamp) const
{
    std::lock_guard lock(mutex_);
    // The stamp must match exactly; a newer version of the same row does not count.
    return delivered_.count({key, stamp}) > 0;
}

void FaultProxy::forgetDelivered()
{
    std::lock_guard lock(mutex_);
    delivered_.clear();
}

void FaultProxy::remember(const std::string& body, const std::string& answer)
{
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(body, ec);
    if (ec || !doc.is_object())
        return;
    // The rows the server refused reached it but were not taken.
    std::set<std::string> refused;
    // If the answer cannot be parsed, `refused` stays empty and the rows of the request count as
    // delivered.
    const boost::json::value reply = boost::json::parse(answer, ec);
    if (!ec && reply.is_object())
        if (const boost::json::value* rejected = reply.as_object().if_contains("rejected");
            rejected && rejected->is_array())
            for (const boost::json::value& r : rejected->as_array()) {
                const boost::json::object* o = r.if_object();
                const boost::json::value* table = o ? o->if_contains("table") : nullptr;
                const boost::json::value* id = o ? o->if_contains("id") : nullptr;
                if (table && table->is_string() && id && id->is_string())
                    refused.insert(
                        std::string(table->as_string()) + " " + std::string(id->as_string()));
            }
    const boost::json::value* changes = doc.as_object().if_contains("changes");
    if (!changes || !changes->is_object())
        return;
    std::lock_guard lock(mutex_);
    // Refusals are matched by array name, while the stored key uses the prefix: id 7 in "wishlist"
    // is checked as "wishlist 7" and kept as "plan 7".
    for (const auto& [array, prefix] :
        {std::pair{"expenses", "expense "}, std::pair{"wishlist", "plan "}}) {
        const boost::json::value* rows = changes->as_object().if_contains(array);
        if (!rows || !rows->is_array())
            continue;
        for (const boost::json::value& row : rows->as_array()) {
            if (!row.is_object())
                continue;
            const boost::json::object& o = row.as_object();
            const boost::json::value* id = o.if_contains("id");
            const boost::json::value* stamp = o.if_contains("updated_at_ms");
            if (!id || !id->is_string() || !stamp || !stamp->is_number())
                continue;
            if (refused.count(std::string(array) + " " + std::string(id->as_string())))
                continue;
            delivered_.insert(
                {prefix + std::string(id->as_string()), stamp->to_number<std::int64_t>()});
        }
    }
}

void FaultProxy::serve(int fd)
{
    Request req;
    if (!readRequest(fd, req))
        return;
    Fault fault = Fault::none;
    const bool sync = req.target == "/v1/sync";
    if (sync) {
        std::lock_guard lock(mutex_);
        // Taking and clearing the fault under one lock gives it to a single request even when
        // several syncs arrive together.
        fault = std::exchange(armed_, Fault::none);
    }
    // Faults that act before the server sees the request; the commit ones fall to default and are
    // handled after forwarding.
    switch (fault) {
    case Fault::fail500:
        writeAll(fd,
            response(
                500, "Internal Server Error", "application/json", R"({"error":"internal error"})"));
        return;
    case Fault::unauthorized:
        writeAll(
            fd, response(401, "Unauthorized", "application/json", R"({"error":"unauthorized"})"));
        return;
    case Fault::holdBeforeForward:
        waitForRelease();
        break;
    default:
        break;
    }

    HttpResult res;
    try {
        res = request(serverPort_, req.method, req.target, req.body, req.headers);
    } catch (const std::exception&) {
        return; // the server did not answer: the client sees the connection close
    }
    // Recorded before anything is written back, so the row versions are known even when the client
    // never gets the answer.
    if (sync && res.status == 200) {
        ++forwardedSyncs_;
        remember(req.body, res.body);
    }

    switch (fault) {
    case Fault::commitThen500:
        writeAll(fd, response(500, "Internal Server Error", "text/plain", "upstream failed"));
        return;
    // The declared length stays that of the full body, so the client can tell the answer is short.
    // A 200 answer with a 200-byte body has a 91-byte head; 180 bytes are sent, 89 of them body.
    case Fault::commitThenDrop:
        // Half an answer when it has a body to cut, nothing otherwise.
        if (res.body.size() > 2)
            writeAll(fd,
                response(res.status, "OK", "application/json", res.body)
                    .substr(0, res.body.size() / 2 + 80));
        return;
    case Fault::commitThenHold:
        waitForRelease();
        // Nothing is written even after the release; the connection just closes.
        return;
    default:
        break;
    }
    auto type = res.headers.find("content-type");
    writeAll(fd,
        response(res.status, res.status == 200 ? "OK" : "Error",
            type == res.headers.end() ? "application/json" : type->second, res.body));
}

} // namespace dravik::server::test
