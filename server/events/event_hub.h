#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace dravik::server {

// Whoever waits for an account's changes: an open event stream. `notify` may be called on
// any thread; the listener moves the news to its own executor.
class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void notify() = 0;
};

// In-process fan-out of "this account changed" to every open stream of the account.
class EventHub {
public:
    void add(const std::string& account, const std::shared_ptr<ChangeListener>& listener);
    void remove(const std::string& account, const ChangeListener* listener);
    void publish(const std::string& account);
    // After announcements may have been missed (a lost database link), everyone catches up.
    void publishAll();
    std::size_t streams() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::vector<std::weak_ptr<ChangeListener>>> byAccount_;
};

} // namespace dravik::server
