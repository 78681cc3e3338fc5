#pragma once

#include "core/db/store_worker.h"
#include "core/db/table_set.h"
#include "core/utils/subscription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dravik {

class SqlConnection;

namespace detail {

// One live subscription's run loop; the Subscription handle holds it as its link. Lives on
// the UI thread only.
class WatcherBase : public Subscription::Link, public std::enable_shared_from_this<WatcherBase> {
public:
    explicit WatcherBase(TableSet tables)
        : tables_(tables)
    {
    }
    virtual ~WatcherBase() = default;

    TableSet tables() const { return tables_; }
    bool cancelled() const { return cancelled_; }
    void cancel() override { cancelled_ = true; }

    // A commit touched one of our tables: run again, or once more after the run in flight.
    void invalidate()
    {
        if (cancelled_)
            return;
        if (running_)
            dirty_ = true;
        else
            start();
    }

protected:
    void start()
    {
        running_ = true;
        dirty_ = false;
        run();
    }
    // Called when a run's result has been delivered.
    void finished()
    {
        running_ = false;
        if (dirty_ && !cancelled_)
            start();
    }
    virtual void run() = 0;

private:
    TableSet tables_;
    bool running_ = false;
    bool dirty_ = false;
    bool cancelled_ = false;
};

// The worker plus the list of live watchers that commits notify.
class StoreCore {
public:
    explicit StoreCore(StoreWorker::Locate locate)
        : worker(std::move(locate))
    {
    }

    // Re-runs every live watcher that reads one of `touched`. UI thread only.
    void notify(TableSet touched)
    {
        // Copy first: a watcher's callback may add or cancel subscriptions.
        std::vector<std::shared_ptr<WatcherBase>> hit;
        std::erase_if(watchers_, [](const auto& w) { return w.expired(); });
        for (const auto& weak : watchers_)
            if (auto w = weak.lock(); w && (w->tables() & touched))
                hit.push_back(std::move(w));
        for (const auto& w : hit)
            w->invalidate();
    }

    void add(const std::shared_ptr<WatcherBase>& w)
    {
        std::erase_if(watchers_, [](const auto& weak) { return weak.expired(); });
        watchers_.push_back(w);
    }

    StoreWorker worker;

private:
    std::vector<std::weak_ptr<WatcherBase>> watchers_;
};

template <typename T> class Watcher final : public WatcherBase {
public:
    using Query = std::function<T(SqlConnection&)>;
    using OnData = std::function<void(const T&)>;
    using OnError = std::function<void(std::exception_ptr)>;

    Watcher(std::shared_ptr<StoreCore> core, TableSet tables, Query query, OnData onData,
        OnError onError)
        : WatcherBase(tables)
        , core_(std::move(core))
        , query_(std::move(query))
        , onData_(std::move(onData))
        , onError_(std::move(onError))
    {
    }

    void begin() { start(); }

private:
    void run() override
    {
        auto result = std::make_shared<std::optional<T>>();
        std::weak_ptr<WatcherBase> weak = weak_from_this();
        core_->worker.post(
            [query = query_, result](SqlConnection& db) { result->emplace(query(db)); },
            [weak, result](std::exception_ptr error) {
                auto base = weak.lock();
                if (!base || base->cancelled())
                    return;
                auto self = std::static_pointer_cast<Watcher>(base);
                if (error) {
                    if (self->onError_)
                        self->onError_(error);
                } else {
                    self->onData_(**result);
                }
                self->finished();
            });
    }

    std::shared_ptr<StoreCore> core_;
    Query query_;
    OnData onData_;
    OnError onError_;
};

} // namespace detail

// A reactive query: a description (the tables it reads and the SQL job producing T) that
// can be subscribed to any number of times. Creating one runs nothing.
//
// subscribe(onData, onError):
// - runs the query at once and calls onData with the first result;
// - runs it again after every commit that touches one of tables() (AppDatabase's writes
//   and AppDatabase::transaction jobs) and calls onData with each new result;
// - commits that arrive while a run is in flight fold into one more run after it;
// - onData and onError are called on the thread that created the AppDatabase (the UI
//   thread), never on the worker; a failed run calls onError (with a StoreError) and the
//   subscription stays, so the next commit runs it again;
// - the subscription ends when the returned Subscription is destroyed or cancelled; a
//   result already on its way is dropped.
template <typename T> class WatchQuery {
public:
    using Query = std::function<T(SqlConnection&)>;

    WatchQuery(std::shared_ptr<detail::StoreCore> core, TableSet tables, Query query)
        : core_(std::move(core))
        , tables_(tables)
        , query_(std::move(query))
    {
    }

    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> onData,
        std::function<void(std::exception_ptr)> onError = {}) const
    {
        auto watcher = std::make_shared<detail::Watcher<T>>(
            core_, tables_, query_, std::move(onData), std::move(onError));
        core_->add(watcher);
        watcher->begin();
        return Subscription(watcher);
    }

    TableSet tables() const { return tables_; }

private:
    std::shared_ptr<detail::StoreCore> core_;
    TableSet tables_;
    Query query_;
};

} // namespace dravik
