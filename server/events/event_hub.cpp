/*
 * Keeps weak references to listeners under their account, so registering does not keep a stream
 * alive. Publishing turns the live ones into shared pointers under the mutex, then notifies them
 * after releasing it. Whoever owns a listener must hold it for as long as it should hear changes.
 */
#include "events/event_hub.h"

#include <algorithm>

namespace dravik::server {

void EventHub::add(const std::string& account, const std::shared_ptr<ChangeListener>& listener)
{
    std::lock_guard lock(mutex_);
    byAccount_[account].push_back(listener);
}

void EventHub::remove(const std::string& account, const ChangeListener* listener)
{
    std::lock_guard lock(mutex_);
    auto it = byAccount_.find(account);
    if (it == byAccount_.end())
        return;
    auto& list = it->second;
    std::erase_if(list, [listener](const std::weak_ptr<ChangeListener>& w) {
        const auto p = w.lock();
        // Expired entries go too, which also covers a listener removed from its own destructor,
        // when lock() already yields null.
        return !p || p.get() == listener;
    });
    if (list.empty())
        byAccount_.erase(it);
}

void EventHub::publish(const std::string& account)
{
    std::vector<std::shared_ptr<ChangeListener>> targets;
    {
        std::lock_guard lock(mutex_);
        auto it = byAccount_.find(account);
        if (it == byAccount_.end())
            return;
        targets.reserve(it->second.size());
        for (const auto& w : it->second)
            if (auto p = w.lock())
                targets.push_back(std::move(p));
    }
    // Called unlocked: a notify that came back into the hub would deadlock on this non-recursive
    // mutex.
    for (const auto& t : targets)
        t->notify();
}

void EventHub::publishAll()
{
    std::vector<std::shared_ptr<ChangeListener>> targets;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [account, list] : byAccount_)
            for (const auto& w : list)
                if (auto p = w.lock())
                    targets.push_back(std::move(p));
    }
    for (const auto& t : targets)
        t->notify();
}

std::size_t EventHub::streams() const
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    // Expired listeners still count until a remove for their account clears them.
    for (const auto& [account, list] : byAccount_)
        n += list.size();
    return n;
}

} // namespace dravik::server
