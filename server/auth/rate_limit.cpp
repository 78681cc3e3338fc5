/*
 * Keeps two in-memory tallies by key, each under its own mutex: calls in the current minute, and
 * connections held, where each successful tryAdd needs one matching remove.
 */
#include "auth/rate_limit.h"

namespace dravik::server {

bool PerMinuteLimit::allow(const std::string& key)
{
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Old keys would otherwise pile up. The sweep drops only windows over a minute old, which the
    // next call would restart anyway.
    if (now - lastSweep_ > std::chrono::minutes(5)) {
        std::erase_if(windows_,
            [&](const auto& kv) { return now - kv.second.start > std::chrono::minutes(1); });
        lastSweep_ = now;
    }
    Window& w = windows_[key];
    if (w.count == 0 || now - w.start >= std::chrono::minutes(1)) {
        w.start = now;
        w.count = 0;
    }
    if (w.count >= limit_)
        return false;
    ++w.count;
    return true;
}

bool ConnectionCount::tryAdd(const std::string& key)
{
    std::lock_guard lock(mutex_);
    int& n = open_[key];
    if (n >= limit_)
        return false;
    ++n;
    return true;
}

void ConnectionCount::remove(const std::string& key)
{
    std::lock_guard lock(mutex_);
    auto it = open_.find(key);
    if (it != open_.end() && --it->second <= 0)
        open_.erase(it);
}

} // namespace dravik::server
