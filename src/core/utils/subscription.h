#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace dravik {

// Keeps one subscription open while it lives: a listener on a state node, a stream node's
// source, a store query. Destroying it, or cancel(), ends it at once; moving hands it over.
class Subscription {
public:
    // The delivering side of one subscription.
    class Link {
    public:
        virtual ~Link() = default;
        // Stops further deliveries.
        virtual void cancel() = 0;
        // False once the delivering side has gone by itself (a disposed container).
        virtual bool live() const { return true; }
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<Link> link)
        : link_(std::move(link))
    {
    }
    // A subscription ended by calling `cancel` once.
    explicit Subscription(std::function<void()> cancel)
        : link_(cancel ? std::make_shared<FunctionLink>(std::move(cancel)) : nullptr)
    {
    }
    Subscription(Subscription&& other) noexcept
        : link_(std::exchange(other.link_, nullptr))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            link_ = std::exchange(other.link_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    void cancel()
    {
        if (auto link = std::exchange(link_, nullptr))
            link->cancel();
    }
    // Same as cancel(); the container's listeners have always said close.
    void close() { cancel(); }
    bool active() const { return link_ && link_->live(); }

private:
    class FunctionLink final : public Link {
    public:
        explicit FunctionLink(std::function<void()> f)
            : f_(std::move(f))
        {
        }
        void cancel() override { f_(); }

    private:
        std::function<void()> f_;
    };

    std::shared_ptr<Link> link_;
};

} // namespace dravik
