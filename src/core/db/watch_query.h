#pragma once

#include "core/db/store_worker.h"
#include "core/db/table_set.h"
#include "core/utils/subscription.h"

#include <QList>
#include <QSet>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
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

    // A commit touched one of our tables.
    void invalidate(const Written& written)
    {
        if (!cancelled_)
            onWrite(written);
    }

protected:
    // By default every write means one more full run.
    virtual void onWrite(const Written&) { request(); }
    // Run again, or once more after the run in flight.
    void request()
    {
        if (running_)
            dirty_ = true;
        else
            start();
    }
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

    // Brings every live watcher that reads one of `touched.tables` up to date. UI thread only.
    void notify(const Written& touched)
    {
        // Copy first: a watcher's callback may add or cancel subscriptions.
        std::vector<std::shared_ptr<WatcherBase>> hit;
        std::erase_if(watchers_, [](const auto& w) { return w.expired(); });
        for (const auto& weak : watchers_)
            if (auto w = weak.lock(); w && (w->tables() & touched.tables))
                hit.push_back(std::move(w));
        for (const auto& w : hit)
            w->invalidate(touched);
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

// How a query over one table can be brought up to date from the rows a write names, without
// reading the table again: which rows belong in the result, in which order (a strict, total
// order equal to the SQL's), and how to read rows by id (deleted ones included).
template <typename Record> struct RowPatch {
    Table table;
    std::function<bool(const Record&)> keep;
    std::function<bool(const Record&, const Record&)> before;
    std::function<QList<Record>(SqlConnection&, const QStringList&)> fetch;
};

namespace detail {

// Drops the rows named by `ids` from `list` and merges in those of `fresh` that `patch` keeps,
// in the patch's order. `list` must already be in that order. Returns whether the list
// changed: false when none of the named rows was in it or may join it.
template <typename Record>
bool applyPatch(
    QList<Record>& list, const QStringList& ids, QList<Record> fresh, const RowPatch<Record>& patch)
{
    const QSet<QString> named(ids.begin(), ids.end());
    const qsizetype dropped = list.removeIf([&](const Record& r) { return named.contains(r.id); });
    fresh.removeIf([&](const Record& r) { return !patch.keep(r); });
    if (fresh.isEmpty())
        return dropped > 0;
    std::sort(fresh.begin(), fresh.end(), patch.before);
    QList<Record> merged;
    merged.reserve(list.size() + fresh.size());
    std::merge(std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()),
        std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()),
        std::back_inserter(merged), patch.before);
    list = std::move(merged);
    return true;
}

// A watcher whose writes with named rows cost a lookup of those rows by id instead of a new
// run of the whole query; a write without names, and the first delivery, still run it in full.
template <typename Record> class PatchedWatcher final : public WatcherBase {
public:
    using List = QList<Record>;
    using Query = std::function<List(SqlConnection&)>;
    using OnData = std::function<void(const List&)>;
    using OnError = std::function<void(std::exception_ptr)>;

    PatchedWatcher(std::shared_ptr<StoreCore> core, TableSet tables, Query query,
        std::shared_ptr<const RowPatch<Record>> patch, OnData onData, OnError onError)
        : WatcherBase(tables)
        , core_(std::move(core))
        , query_(std::move(query))
        , patch_(std::move(patch))
        , onData_(std::move(onData))
        , onError_(std::move(onError))
    {
    }

    void begin() { start(); }

private:
    void onWrite(const Written& written) override
    {
        // Writes to our other tables cannot change a list of patch_->table's rows.
        if (!(written.tables & patch_->table))
            return;
        if (const QStringList* ids = written.idsIn(patch_->table); ids && !full_)
            pendingIds_.append(*ids);
        else
            full_ = true;
        request();
    }

    void run() override
    {
        std::weak_ptr<WatcherBase> weak = weak_from_this();
        if (full_ || !current_) {
            full_ = false;
            pendingIds_.clear();
            auto result = std::make_shared<std::optional<List>>();
            core_->worker.post(
                [query = query_, result](SqlConnection& db) { result->emplace(query(db)); },
                [weak, result](std::exception_ptr error) {
                    if (auto self = alive(weak))
                        self->deliver(error, [&] {
                            self->current_ = std::move(**result);
                            return true;
                        });
                });
            return;
        }
        QStringList ids = std::exchange(pendingIds_, {});
        ids.removeDuplicates();
        auto fresh = std::make_shared<List>();
        core_->worker.post(
            [fetch = patch_->fetch, ids, fresh](SqlConnection& db) { *fresh = fetch(db, ids); },
            [weak, ids, fresh](std::exception_ptr error) {
                if (auto self = alive(weak))
                    self->deliver(error, [&] {
                        return applyPatch(*self->current_, ids, std::move(*fresh), *self->patch_);
                    });
            });
    }

    static std::shared_ptr<PatchedWatcher> alive(const std::weak_ptr<WatcherBase>& weak)
    {
        auto base = weak.lock();
        if (!base || base->cancelled())
            return nullptr;
        return std::static_pointer_cast<PatchedWatcher>(base);
    }

    // `update` brings current_ up to date and says whether it changed. A write that left the
    // list as it was (an expense of another month, a one-off beside the rules) is not
    // delivered, so nothing downstream recomputes for it.
    template <typename Update> void deliver(std::exception_ptr error, Update update)
    {
        if (error) {
            // The list may have missed rows: the next run reads it whole.
            full_ = true;
            if (onError_)
                onError_(error);
        } else if (update()) {
            onData_(*current_);
        }
        finished();
    }

    std::shared_ptr<StoreCore> core_;
    Query query_;
    std::shared_ptr<const RowPatch<Record>> patch_;
    OnData onData_;
    OnError onError_;
    std::optional<List> current_;
    QStringList pendingIds_;
    bool full_ = false;
};

template <typename T> struct PatchFor {
    using Spec = void;
};
template <typename Record> struct PatchFor<QList<Record>> {
    using Spec = RowPatch<Record>;
};

} // namespace detail

// A reactive query: a description (the tables it reads and the SQL job producing T) that
// can be subscribed to any number of times. Creating one runs nothing.
//
// subscribe(onData, onError):
// - runs the query at once and calls onData with the first result;
// - runs it again after every commit that touches one of tables() (AppDatabase's writes
//   and AppDatabase::transaction jobs) and calls onData with each new result; a query made
//   with a RowPatch is brought up to date from the rows a write names instead (the same list
//   a full run would give), runs in full only after writes that name no rows, and calls
//   onData only when the named rows changed the list;
// - commits that arrive while a run is in flight fold into one more run after it;
// - onData and onError are called on the thread that created the AppDatabase (the UI
//   thread), never on the worker; a failed run calls onError (with a StoreError) and the
//   subscription stays, so the next commit runs it again;
// - the subscription ends when the returned Subscription is destroyed or cancelled; a
//   result already on its way is dropped.
template <typename T> class WatchQuery {
public:
    using Query = std::function<T(SqlConnection&)>;
    using Patch = typename detail::PatchFor<T>::Spec;

    WatchQuery(std::shared_ptr<detail::StoreCore> core, TableSet tables, Query query)
        : core_(std::move(core))
        , tables_(tables)
        , query_(std::move(query))
    {
    }

    // A query over one table's rows that writes naming their rows patch instead of re-run.
    template <typename P = Patch>
    requires(!std::is_void_v<P>)
        WatchQuery(std::shared_ptr<detail::StoreCore> core, TableSet tables, Query query, P patch)
        : WatchQuery(std::move(core), tables, std::move(query))
    {
        patch_ = std::make_shared<const P>(std::move(patch));
    }

    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> onData,
        std::function<void(std::exception_ptr)> onError = {}) const
    {
        if constexpr (!std::is_void_v<Patch>) {
            if (patch_) {
                using Record = typename T::value_type;
                auto watcher = std::make_shared<detail::PatchedWatcher<Record>>(
                    core_, tables_, query_, patch_, std::move(onData), std::move(onError));
                core_->add(watcher);
                watcher->begin();
                return Subscription(watcher);
            }
        }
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
    std::shared_ptr<const std::conditional_t<std::is_void_v<Patch>, int, Patch>> patch_;
};

} // namespace dravik
