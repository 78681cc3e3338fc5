#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace dravik::server {

// At most `limit` calls per client address in each minute (a fixed window per address).
class PerMinuteLimit {
public:
    explicit PerMinuteLimit(int limit)
        : limit_(limit)
    {
    }
    bool allow(const std::string& key);

private:
    struct Window {
        std::chrono::steady_clock::time_point start;
        int count = 0;
    };
    int limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    std::chrono::steady_clock::time_point lastSweep_{};
};

// Open connections per client address.
class ConnectionCount {
public:
    explicit ConnectionCount(int limit)
        : limit_(limit)
    {
    }
    bool tryAdd(const std::string& key);
    void remove(const std::string& key);

private:
    int limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, int> open_;
};

} // namespace dravik::server
