/*
 * Propagates changes through a graph of nodes in two phases. Marking sets flags and queues
 * elements: an invalidated element and the direct dependents of a changed one become dirty, deeper
 * ones maybe stale. Settling starts when the outermost Batch closes: flush() calls ensureFresh()
 * on queued elements that have observers, while the others keep their marks until they are read.
 * Each edge is stored twice, in the watcher's deps_ and the watched element's dependents_, as raw
 * pointers; ownership lies with the container's map.
 */
#include "core/state/element.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>

namespace dravik {

namespace {

template <typename T> bool contains(const std::vector<T>& v, const T& x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

template <typename T> void eraseOne(std::vector<T>& v, const T& x)
{
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end())
        v.erase(it);
}

} // namespace

// --- ElementBase ---------------------------------------------------------------------------

void ElementBase::ensureFresh()
{
    if (disposed_)
        return;
    // Still building here means the call came from inside this element's own build(): if A watches
    // B and B watches A, building A builds B, whose watch arrives back at A.
    if (building_)
        throw StateError("Cyclic dependency: " + provider_->name().toStdString()
            + " watches itself, directly or through other nodes");
    if (maybeStale_ || dirty_) {
        maybeStale_ = false;
        // Dependencies first, so a rebuild never sees a stale input and a dependency that
        // turns out unchanged leaves this element clean.
        const auto deps = deps_;
        // A dependency that rebuilds to a different value calls changed(), which sets dirty_ here;
        // that is what turns a stale mark into a rebuild below.
        for (ElementBase* d : deps) {
            d->ensureFresh();
            if (disposed_)
                return;
        }
    }
    if (dirty_)
        rebuild();
}

void ElementBase::rebuild()
{
    // Cleared before build(), so an invalidate() made during the run leaves the element dirty for
    // another one.
    dirty_ = false;
    maybeStale_ = false;
    endRun();
    // The old dependencies keep their dependents_ entry until build() is done, so an auto-dispose
    // node that is watched again is not disposed and recreated in between.
    auto old = std::move(deps_);
    deps_.clear();

    building_ = true;
    core_->buildStack_.push_back(this);
    try {
        build();
    } catch (...) {
        core_->buildStack_.pop_back();
        building_ = false;
        throw;
    }
    core_->buildStack_.pop_back();
    building_ = false;
    // Numbered after build(), so dependencies first built during it get lower numbers: if A
    // watches B, B gets 1 and A gets 2. Later rebuilds keep the number.
    if (mountOrder_ == 0)
        mountOrder_ = core_->nextMountOrder_++;

    // Only what this run watched keeps it subscribed.
    for (ElementBase* d : old) {
        if (!contains(deps_, d))
            dropDependency(d);
    }
}

void ElementBase::dropDependency(ElementBase* dep)
{
    eraseOne(dep->dependents_, this);
    core_->maybeAutoDispose(dep);
}

void ElementBase::endRun()
{
    // Advanced before the hooks run, so a hook registered meanwhile for the old run executes at
    // once instead of joining the next run's list.
    ++generation_;
    auto hooks = std::move(disposeHooks_);
    disposeHooks_.clear();
    for (auto& h : hooks) {
        try {
            h();
        } catch (...) {
            // A failing hook must not keep the others from releasing their resources.
        }
    }
}

void ElementBase::invalidate()
{
    if (disposed_)
        return;
    ContainerCore::Batch batch(*core_);
    endRun();
    discard();
    // An element already marked has passed the mark on to its dependents, so the walk is not
    // repeated.
    const bool wasMarked = dirty_ || maybeStale_;
    dirty_ = true;
    core_->enqueueRefresh(this);
    if (!wasMarked) {
        for (ElementBase* d : dependents_)
            d->markStale();
    }
}

void ElementBase::markStale()
{
    if (building_ || maybeStale_ || dirty_ || disposed_)
        return;
    maybeStale_ = true;
    core_->enqueueRefresh(this);
    for (ElementBase* d : dependents_)
        d->markStale();
}

void ElementBase::changed()
{
    const auto dependents = dependents_;
    for (ElementBase* d : dependents) {
        // A dependent that is building is pulling this value right now; marking it would make it
        // run again for a value it is about to receive.
        if (d->building_ || d->disposed_)
            continue;
        const bool wasMarked = d->dirty_ || d->maybeStale_;
        d->dirty_ = true;
        core_->enqueueRefresh(d);
        if (!wasMarked) {
            for (ElementBase* dd : d->dependents_)
                dd->markStale();
        }
    }
}

void ElementBase::addDependent(ElementBase* dependent, std::uint64_t generation)
{
    if (dependent->disposed_ || dependent->generation_ != generation || disposed_)
        return;
    if (contains(dependent->deps_, this))
        return;
    dependent->deps_.push_back(this);
    // During a rebuild deps_ starts empty while the previous run's entry may still be here; a
    // second one would survive eraseOne(), which removes a single match.
    if (!contains(dependents_, dependent))
        dependents_.push_back(dependent);
}

void ElementBase::addDisposeHook(std::uint64_t generation, std::function<void()> hook)
{
    if (disposed_ || generation != generation_) {
        // The run that registered it is already over: release at once.
        hook();
        return;
    }
    disposeHooks_.push_back(std::move(hook));
}

void ElementBase::listenerRemoved()
{
    --listenerCount_;
    core_->maybeAutoDispose(this);
}

void ElementBase::disposeNow()
{
    // Erasing the map entry below may release the last other owner, so this reference keeps the
    // element alive until the function returns.
    auto self = shared_from_this();
    disposed_ = true;
    endRun();
    const auto deps = std::move(deps_);
    deps_.clear();
    for (ElementBase* d : deps)
        dropDependency(d);
    core_->elements_.erase(provider_);
}

// --- ContainerCore -------------------------------------------------------------------------

ContainerCore::ContainerCore(std::vector<Override> overrides)
{
    for (auto& o : overrides)
        overrides_[o.provider] = std::move(o.create);
}

ContainerCore::~ContainerCore()
{
    disposeAll();
}

ElementBase& ContainerCore::elementFor(const ProviderBase& p)
{
    if (disposed_)
        throw StateError("The container of " + p.name().toStdString() + " is disposed");
    auto it = elements_.find(&p);
    if (it != elements_.end())
        return *it->second;
    auto o = overrides_.find(&p);
    auto e = o != overrides_.end() ? o->second(this) : p.createElement(this);
    auto& ref = *e;
    elements_.emplace(&p, std::move(e));
    return ref;
}

ElementBase* ContainerCore::existing(const ProviderBase& p) const
{
    auto it = elements_.find(&p);
    return it == elements_.end() ? nullptr : it->second.get();
}

void ContainerCore::enqueueRefresh(ElementBase* e)
{
    refreshQueue_.push_back(e->weak_from_this());
}

void ContainerCore::enqueueCall(std::function<void()> call)
{
    calls_.push_back(std::move(call));
}

void ContainerCore::scheduleAutoDisposeCheck(ElementBase* e)
{
    if (!e->provider().isAutoDispose() || e->hasObservers())
        return;
    // The check waits for the event loop and looks at observers again, so a node that was only
    // read survives if something starts watching it before then.
    std::weak_ptr<ElementBase> weak = e->weak_from_this();
    auto check = [weak] {
        if (auto el = weak.lock())
            el->core().maybeAutoDispose(el.get());
    };
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, check, Qt::QueuedConnection);
}

void ContainerCore::maybeAutoDispose(ElementBase* e)
{
    if (disposed_ || e->disposed_ || e->building_ || !e->provider().isAutoDispose()
        || e->hasObservers())
        return;
    e->disposeNow();
}

void ContainerCore::disposeAll()
{
    if (disposed_)
        return;
    // Set before any hook runs: from here elementFor() throws, and maybeAutoDispose() and flush()
    // return early, so hooks cannot create elements or alter the map.
    disposed_ = true;
    std::vector<std::shared_ptr<ElementBase>> all;
    all.reserve(elements_.size());
    for (auto& [p, e] : elements_)
        all.push_back(e);
    // Watchers before what they watch: nodes built later go first.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        // Elements never built carry 0 and count as the largest: orders 0, 1, 2 are disposed as 0,
        // 2, 1.
        const auto ka = a->mountOrder_ == 0 ? UINT64_MAX : a->mountOrder_;
        const auto kb = b->mountOrder_ == 0 ? UINT64_MAX : b->mountOrder_;
        return ka > kb;
    });
    for (auto& e : all) {
        e->disposed_ = true;
        e->endRun();
    }
    for (auto& e : all) {
        e->deps_.clear();
        e->dependents_.clear();
    }
    refreshQueue_.clear();
    calls_.clear();
    elements_.clear();
}

ContainerCore::Batch::Batch(ContainerCore& c)
    : c_(c)
{
    ++c_.depth_;
}

ContainerCore::Batch::~Batch()
{
    if (--c_.depth_ == 0)
        c_.flush();
}

void ContainerCore::flush()
{
    if (flushing_ || disposed_)
        return;
    flushing_ = true;
    // Keeps batches opened by builds and listeners from reaching depth zero; what they queue is
    // picked up by this loop.
    ++depth_;
    for (;;) {
        if (disposed_)
            break;
        if (!refreshQueue_.empty()) {
            auto e = refreshQueue_.front().lock();
            refreshQueue_.pop_front();
            if (e && !e->disposed_ && (e->dirty_ || e->maybeStale_) && e->hasObservers()) {
                try {
                    e->ensureFresh();
                } catch (...) {
                    // A cycle shows up again at the next read, to that reader.
                }
            }
            continue;
        }
        // Reached only with an empty refresh queue, so each call starts on a settled graph, and
        // refreshes it causes run before the next call.
        if (!calls_.empty()) {
            auto call = std::move(calls_.front());
            calls_.pop_front();
            try {
                call();
            } catch (...) {
                // A listener's failure is its own; the graph goes on settling.
            }
            continue;
        }
        break;
    }
    --depth_;
    flushing_ = false;
}

} // namespace dravik
