#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace dravik::server::test {

// What the proxy does to the next sync request.
enum class Fault {
    none,
    // Answered 500 by the proxy; the server never sees the request.
    fail500,
    // Answered 401 by the proxy, as a revoked or expired token would be.
    unauthorized,
    // The server stores the push, then the client gets a 500 instead of its answer.
    commitThen500,
    // The server stores the push, then the answer is cut off (a head and part of a body, or
    // nothing at all) and the connection closed.
    commitThenDrop,
    // The server stores the push, then the answer is held until release(): the client's own
    // time limit ends the exchange.
    commitThenHold,
    // The request is held before it reaches the server until release(), then goes through.
    holdBeforeForward,
};

const char* faultName(Fault f);

// An HTTP proxy on 127.0.0.1 in front of a server on loopback: one request per connection,
// forwarded on a fresh connection, each on its own thread. Faults are armed one sync request
// at a time; every other request passes unchanged.
class FaultProxy {
public:
    explicit FaultProxy(int serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int port() const { return port_; }
    // The next POST /v1/sync meets `fault`.
    void arm(Fault fault);
    // Whether the armed fault was taken by a request.
    bool armed() const;
    // How many requests or answers have been held so far: a hold has begun once this moves
    // past the count read before arming it.
    int holds() const { return holds_.load(); }
    // Lets every held request or answer go on.
    void release();
    // Sync requests that reached the server.
    int forwardedSyncs() const { return forwardedSyncs_.load(); }
    // Whether a request the server took (answered 200) carried this version of a row:
    // `key` is "expense <id>" or "plan <id>", `stamp` its updated_at_ms.
    bool delivered(const std::string& key, std::int64_t stamp) const;
    void forgetDelivered();

private:
    void acceptLoop();
    void serve(int fd);
    void waitForRelease();
    void remember(const std::string& body, const std::string& answer);

    int serverPort_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> holds_{0};
    std::atomic<int> forwardedSyncs_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::uint64_t releaseCount_ = 0;
    Fault armed_ = Fault::none;
    std::set<std::pair<std::string, std::int64_t>> delivered_;
    std::atomic<int> active_{0};
    std::thread acceptor_;
};

} // namespace dravik::server::test
