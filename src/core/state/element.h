#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

// The mechanism behind the container: one element per node and container, holding the
// node's state, what its latest run watched, who watches it, and its on-dispose hooks.
// Changes propagate push-pull: a change marks direct watchers dirty and everything further
// down possibly stale; a stale element checks its dependencies before it answers, and
// elements that something observes are brought up to date right after the change.

namespace dravik {

class ContainerCore;
class ElementBase;

// Raised on wrong use of the graph (a cycle, or a handle used after its node went away).
class StateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Common part of every node declaration. Declarations are global and immutable; the
// container keys its elements by the declaration's address.
class ProviderBase {
public:
    ProviderBase(QString name, bool autoDispose)
        : name_(std::move(name))
        , autoDispose_(autoDispose)
    {
    }
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return name_; }
    bool isAutoDispose() const { return autoDispose_; }

    virtual std::shared_ptr<ElementBase> createElement(ContainerCore* core) const = 0;

private:
    QString name_;
    bool autoDispose_;
};

// Replaces how one node is created, in one container (tests, previews).
struct Override {
    const ProviderBase* provider = nullptr;
    std::function<std::shared_ptr<ElementBase>(ContainerCore*)> create;
};

class ElementBase : public std::enable_shared_from_this<ElementBase> {
public:
    ElementBase(ContainerCore* core, const ProviderBase* provider)
        : core_(core)
        , provider_(provider)
    {
    }
    virtual ~ElementBase() = default;

    const ProviderBase& provider() const { return *provider_; }
    ContainerCore& core() const { return *core_; }
    bool isDisposed() const { return disposed_; }
    // Bumped whenever the element's current run is discarded; late callbacks of an older
    // run compare it and drop out.
    std::uint64_t generation() const { return generation_; }

    // Brings the state up to date: checks possibly stale dependencies, rebuilds if dirty.
    void ensureFresh();
    // Discards the state now (hooks run) and has the node computed again.
    void invalidate();

    // A watch from `dependent`'s run `generation`; ignored when that run is over.
    void addDependent(ElementBase* dependent, std::uint64_t generation);
    void addDisposeHook(std::uint64_t generation, std::function<void()> hook);

    bool hasObservers() const { return !dependents_.empty() || listenerCount_ > 0; }
    void listenerAdded() { ++listenerCount_; }
    void listenerRemoved();
    // Removes a listener added by the typed layer (`entry` is its identity).
    virtual void removeListener(const void* entry) = 0;

protected:
    // Computes the node; sets the state through `changed()` when it differs.
    virtual void build() = 0;
    // Called at invalidation: the next state is announced even when it equals the old one.
    virtual void discard() { }
    // Tells watchers that the state changed (called by the typed layer).
    void changed();
    // Ends the current run: hooks run, late callbacks of it are ignored.
    void endRun();

private:
    friend class ContainerCore;

    void rebuild();
    void markStale();
    void dropDependency(ElementBase* dep);
    void disposeNow();

    ContainerCore* core_;
    const ProviderBase* provider_;
    std::vector<ElementBase*> deps_;
    std::vector<ElementBase*> dependents_;
    std::vector<std::function<void()>> disposeHooks_;
    int listenerCount_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t mountOrder_ = 0;
    bool dirty_ = true;
    bool maybeStale_ = false;
    bool building_ = false;
    bool disposed_ = false;
};

// The state of one container: its elements and the queue of work after a change.
class ContainerCore {
public:
    explicit ContainerCore(std::vector<Override> overrides);
    ~ContainerCore();

    ElementBase& elementFor(const ProviderBase& p);
    ElementBase* existing(const ProviderBase& p) const;
    // The element whose run is in progress (the caller of a watch), if any.
    ElementBase* building() const { return buildStack_.empty() ? nullptr : buildStack_.back(); }

    void enqueueRefresh(ElementBase* e);
    void enqueueCall(std::function<void()> call);
    void scheduleAutoDisposeCheck(ElementBase* e);
    void maybeAutoDispose(ElementBase* e);
    void disposeAll();
    bool isDisposed() const { return disposed_; }

    // Open while a public operation runs; the outermost one settles the graph at its end.
    class Batch {
    public:
        explicit Batch(ContainerCore& c);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        ContainerCore& c_;
    };

private:
    friend class ElementBase;
    void flush();

    std::unordered_map<const ProviderBase*,
        std::function<std::shared_ptr<ElementBase>(ContainerCore*)>>
        overrides_;
    std::unordered_map<const ProviderBase*, std::shared_ptr<ElementBase>> elements_;
    std::vector<ElementBase*> buildStack_;
    std::deque<std::weak_ptr<ElementBase>> refreshQueue_;
    std::deque<std::function<void()>> calls_;
    std::uint64_t nextMountOrder_ = 1;
    int depth_ = 0;
    bool flushing_ = false;
    bool disposed_ = false;
};

} // namespace dravik
