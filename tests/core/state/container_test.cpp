/*
 * Pins down the rules of the provider container: when nodes are created, recomputed, announced and
 * disposed of. Providers are declared once at namespace scope and hold no state; each test makes
 * its own ProviderContainer, which does. The run counters and logs beside the declarations are
 * shared by the tests, so a test that relies on them clears them first. Asynchronous runs sleep on
 * one shared fake clock and go on when a test advances it. A typical test changes a source node
 * through its controller, then compares how often computations and listeners ran.
 */
#include "core/state/state.h"
#include "core/utils/fake_clock.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <QList>

#include <map>

using namespace dravik;
using namespace std::chrono_literals;

namespace {

// A source that the test feeds by hand, counting live subscriptions.
template <typename T> class ManualSource {
public:
    // Each subscription is stored under its own id, and cancelling it erases that entry. The
    // closures point back to this object, so it must outlive the subscriptions it hands out.
    Source<T> source()
    {
        return Source<T>([this](typename Source<T>::DataFn d, typename Source<T>::ErrorFn e) {
            const int id = nextId_++;
            subs_[id] = {std::move(d), std::move(e)};
            ++subscribeCount;
            return SourceSubscription([this, id] { subs_.erase(id); });
        });
    }
    void push(const T& v)
    {
        // Walks a copy, because a callback may cancel or add subscriptions and so change the map
        // during the loop.
        auto subs = subs_;
        for (auto& [id, s] : subs)
            s.first(v);
    }
    // Passes an error to the subscribers without removing them, so `live` stays the same and more
    // values may follow.
    void fail(const std::string& what)
    {
        auto subs = subs_;
        for (auto& [id, s] : subs)
            s.second(std::make_exception_ptr(std::runtime_error(what)));
    }
    int live() const { return static_cast<int>(subs_.size()); }
    int subscribeCount = 0;

private:
    int nextId_ = 0;
    std::map<int, std::pair<typename Source<T>::DataFn, typename Source<T>::ErrorFn>> subs_;
};

// The time of the nodes below: they are declared once, like the application's.
FakeClock& testClock()
{
    // Made on first use, so providers at namespace scope can refer to it whatever the order of
    // their initialisation. Its time runs on from test to test and is never set back.
    static FakeClock clock{1'700'000'000'000'000};
    return clock;
}

class ContainerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Let runs still waiting on the clock finish, so their frames are released.
        clock.advance(std::chrono::hours(1));
    }
    FakeClock& clock = testClock();
};

// --- creation and lifetime -----------------------------------------------------------------

int lazyRuns = 0;
// The counter tells a fresh computation from a stored value, which the constant result 7 could
// not.
const auto lazyProvider = Provider<int>("lazyProvider", [](Ref&) {
    ++lazyRuns;
    return 7;
});

TEST_F(ContainerTest, NodesAreCreatedOnFirstUseOnly)
{
    lazyRuns = 0;
    ProviderContainer c;
    EXPECT_FALSE(c.exists(lazyProvider));
    EXPECT_EQ(lazyRuns, 0);
    EXPECT_EQ(c.read(lazyProvider), 7);
    EXPECT_TRUE(c.exists(lazyProvider));
    EXPECT_EQ(c.read(lazyProvider), 7);
    EXPECT_EQ(lazyRuns, 1);
}

int keptDisposed = 0;
// Given no lifetime, so the node stays when its last watcher goes; autoProvider below asks for the
// opposite.
const auto keptProvider = Provider<int>("keptProvider", [](Ref& ref) {
    ref.onDispose([] { ++keptDisposed; });
    return 1;
});
int autoRuns = 0;
int autoDisposed = 0;
const auto autoProvider = Provider<int>(
    "autoProvider",
    [](Ref& ref) {
        ++autoRuns;
        ref.onDispose([] { ++autoDisposed; });
        return 2;
    },
    Lifetime::autoDispose);

TEST_F(ContainerTest, KeepAliveOutlivesItsWatchersAutoDisposeDoesNot)
{
    // Other tests use the same providers, so the counts they left must go first.
    keptDisposed = autoDisposed = autoRuns = 0;
    ProviderContainer c;
    {
        auto a = c.listen(keptProvider, {});
        auto b = c.listen(autoProvider, {});
        EXPECT_TRUE(c.exists(autoProvider));
    }
    EXPECT_TRUE(c.exists(keptProvider));
    EXPECT_EQ(keptDisposed, 0);
    EXPECT_FALSE(c.exists(autoProvider));
    EXPECT_EQ(autoDisposed, 1);

    // Watched again: computed afresh.
    auto again = c.listen(autoProvider, {});
    // One run for the listeners in the block and one for this listener: the disposed node's value
    // is not used again.
    EXPECT_EQ(autoRuns, 2);
}

const auto switchProvider = StateProvider<bool>("switchProvider", [](Ref&) { return true; });
// autoProvider is watched only in the branch taken when the switch is on, so turning it off drops
// that watch.
const auto userOfAutoProvider = Provider<int>("userOfAutoProvider",
    [](Ref& ref) { return ref.watch(switchProvider) ? ref.watch(autoProvider) : -1; });

TEST_F(ContainerTest, AutoDisposeNodeGoesWhenItsLastWatchingNodeStopsWatching)
{
    autoDisposed = 0;
    ProviderContainer c;
    auto sub = c.listen(userOfAutoProvider, {});
    EXPECT_EQ(c.read(userOfAutoProvider), 2);
    EXPECT_TRUE(c.exists(autoProvider));
    // The new run does not reach autoProvider, which then has no watcher left and is disposed of
    // without a turn of the loop.
    c.controller(switchProvider).set(false);
    EXPECT_EQ(c.read(userOfAutoProvider), -1);
    EXPECT_FALSE(c.exists(autoProvider));
    EXPECT_EQ(autoDisposed, 1);
}

TEST_F(ContainerTest, AutoDisposeNodeReadOnceGoesOnTheNextTurnOfTheLoop)
{
    ProviderContainer c;
    // A plain read does not hold the node, but its disposal waits for the event loop, so it still
    // exists on the next line.
    EXPECT_EQ(c.read(autoProvider), 2);
    EXPECT_TRUE(c.exists(autoProvider));
    EXPECT_TRUE(test::waitUntil([&] { return !c.exists(autoProvider); }));
}

// --- invalidation --------------------------------------------------------------------------

int invRuns = 0;
std::vector<std::string> invLog;
const auto invProvider = Provider<int>("invProvider", [](Ref& ref) {
    const int run = ++invRuns;
    // The hook keeps the number of its run, so the log shows which run was disposed of.
    ref.onDispose([run] { invLog.push_back("dispose " + std::to_string(run)); });
    return run;
});

TEST_F(ContainerTest, InvalidateRunsHooksAtOnceAndRecomputesBeforeTheNextRead)
{
    invRuns = 0;
    invLog.clear();
    ProviderContainer c;
    EXPECT_EQ(c.read(invProvider), 1);
    c.invalidate(invProvider);
    EXPECT_EQ(invLog, std::vector<std::string>{"dispose 1"});
    EXPECT_EQ(invRuns, 1) << "nothing watches it: computed on the next read, not before";
    EXPECT_EQ(c.read(invProvider), 2);
    EXPECT_EQ(invRuns, 2);
}

TEST_F(ContainerTest, InvalidatedWatchedNodeRecomputesAtOnceAndTellsItsWatchers)
{
    invRuns = 0;
    invLog.clear();
    ProviderContainer c;
    std::vector<std::pair<std::optional<int>, int>> seen;
    auto sub = c.listen(invProvider,
        [&](const std::optional<int>& prev, const int& next) { seen.emplace_back(prev, next); });
    // A listener makes the node recompute inside this call, so the checks need no read in between.
    c.invalidate(invProvider);
    EXPECT_EQ(invRuns, 2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1);
    EXPECT_EQ(seen[0].second, 2);
}

// The computation arms a timer that invalidates its own node, so each run leads to the next. The
// timer's callback copies `ref`, since it fires after the computation has returned. The static
// count runs on across containers, so tests should compare differences and not fixed numbers.
const auto selfInvalidatingProvider = Provider<int>("selfInvalidatingProvider", [](Ref& ref) {
    static int n = 0;
    auto handle = testClock().singleShot(1000ms, [ref] { ref.invalidateSelf(); });
    // Shared ownership lets the hook below be a copyable lambda.
    auto shared = std::shared_ptr<TimerHandle>(std::move(handle));
    // Without this the timer of an earlier run would stay armed beside the new one.
    ref.onDispose([shared] { shared->cancel(); });
    return ++n;
});

TEST_F(ContainerTest, InvalidateSelfFromATimerMovesAWatchedNodeOn)
{
    ProviderContainer c;
    std::vector<int> seen;
    auto sub = c.listen(
        selfInvalidatingProvider,
        [&](const std::optional<int>&, const int& v) { seen.push_back(v); }, true);
    // One millisecond short of the timer; `seen` holds just the value given when the listen began.
    clock.advance(999ms);
    EXPECT_EQ(seen.size(), 1u);
    clock.advance(1ms);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], seen[0] + 1);
    EXPECT_EQ(clock.pendingTimers(), 1) << "the old timer is cancelled, the new one armed";
    c.dispose();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// --- notification --------------------------------------------------------------------------

const auto counterProvider = StateProvider<int>("counterProvider", [](Ref&) { return 0; });
int parityRuns = 0;
const auto parityProvider = Provider<bool>("parityProvider", [](Ref& ref) {
    ++parityRuns;
    return ref.watch(counterProvider) % 2 == 0;
});
int labelRuns = 0;
const auto labelProvider = Provider<QString>("labelProvider", [](Ref& ref) {
    ++labelRuns;
    return ref.watch(parityProvider) ? QStringLiteral("even") : QStringLiteral("odd");
});

TEST_F(ContainerTest, ComputedNodeRecomputedToAnEqualValueTellsNobody)
{
    parityRuns = labelRuns = 0;
    ProviderContainer c;
    int told = 0;
    auto sub = c.listen(labelProvider, [&](const auto&, const auto&) { ++told; });
    // From 0 to 2 parity runs again but is true both times, so the change stops there and the
    // label keeps its value.
    c.controller(counterProvider).set(2);
    EXPECT_EQ(parityRuns, 2);
    EXPECT_EQ(labelRuns, 1) << "parity stayed true: its watcher is not recomputed";
    EXPECT_EQ(told, 0);
    // From 2 to 3 parity turns false, so the label runs again and its listener is told once.
    c.controller(counterProvider).set(3);
    EXPECT_EQ(labelRuns, 2);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(c.read(labelProvider), "odd");
}

const auto listProvider = StateProvider<QList<int>>("listProvider", [](Ref&) {
    return QList<int>{1, 2};
});
enum class Mode { a, b };
const auto modeProvider = StateProvider<Mode>("modeProvider", [](Ref&) { return Mode::a; });

TEST_F(ContainerTest, MutableNodeTellsOfEveryNewValueButTheSameMember)
{
    ProviderContainer c;
    int listTold = 0, modeTold = 0;
    auto s1 = c.listen(listProvider, [&](const auto&, const auto&) { ++listTold; });
    auto s2 = c.listen(modeProvider, [&](const auto&, const auto&) { ++modeTold; });
    c.controller(listProvider).set(QList<int>{1, 2}); // an equal but new value
    EXPECT_EQ(listTold, 1);
    // Setting the member it already has is silent, unlike the equal list above.
    c.controller(modeProvider).set(Mode::a);
    EXPECT_EQ(modeTold, 0);
    c.controller(modeProvider).set(Mode::b);
    EXPECT_EQ(modeTold, 1);
}

TEST_F(ContainerTest, ListenGetsPreviousAndNewValues)
{
    ProviderContainer c;
    std::vector<std::pair<std::optional<int>, int>> seen;
    // The last argument asks for a first call at once, which has no previous value.
    auto sub = c.listen(
        counterProvider, [&](const auto& prev, const int& next) { seen.emplace_back(prev, next); },
        true);
    c.controller(counterProvider).set(5);
    // Computes from the current value: 5 becomes 6.
    c.controller(counterProvider).update([](int v) { return v + 1; });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], (std::pair<std::optional<int>, int>{std::nullopt, 0}));
    EXPECT_EQ(seen[1], (std::pair<std::optional<int>, int>{0, 5}));
    EXPECT_EQ(seen[2], (std::pair<std::optional<int>, int>{5, 6}));
    sub.close();
    c.controller(counterProvider).set(9);
    EXPECT_EQ(seen.size(), 3u);
}

// A diamond: the bottom node runs once per change and never sees a mix of old and new.
const auto leftProvider
    = Provider<int>("leftProvider", [](Ref& ref) { return ref.watch(counterProvider) * 10; });
const auto rightProvider
    = Provider<int>("rightProvider", [](Ref& ref) { return ref.watch(counterProvider) * 100; });
int bottomRuns = 0;
std::vector<std::pair<int, int>> bottomSeen;
const auto bottomProvider = Provider<int>("bottomProvider", [](Ref& ref) {
    ++bottomRuns;
    const int l = ref.watch(leftProvider);
    const int r = ref.watch(rightProvider);
    // Records the pair as this run saw it, so a mix of old and new inputs would stay in the log.
    bottomSeen.emplace_back(l, r);
    return l + r;
});

TEST_F(ContainerTest, DiamondRecomputesOnceWithConsistentInputs)
{
    bottomRuns = 0;
    bottomSeen.clear();
    ProviderContainer c;
    auto sub = c.listen(bottomProvider, {});
    // Both sides change from one source. Running after the left side alone would record (10, 0)
    // and bring the runs to 3.
    c.controller(counterProvider).set(1);
    EXPECT_EQ(bottomRuns, 2);
    EXPECT_EQ(bottomSeen.back(), (std::pair{10, 100}));
    EXPECT_EQ(c.read(bottomProvider), 110);
}

// --- dependencies --------------------------------------------------------------------------

const auto flagProvider = StateProvider<bool>("flagProvider", [](Ref&) { return true; });
const auto aProvider = StateProvider<int>("aProvider", [](Ref&) { return 1; });
const auto bProvider = StateProvider<int>("bProvider", [](Ref&) { return 2; });
int pickRuns = 0;
// Each run watches the flag and one of the two numbers, so what it depends on changes with the
// flag.
const auto pickProvider = Provider<int>("pickProvider", [](Ref& ref) {
    ++pickRuns;
    return ref.watch(flagProvider) ? ref.watch(aProvider) : ref.watch(bProvider);
});

TEST_F(ContainerTest, WatchesAreCollectedAnewOnEveryRun)
{
    pickRuns = 0;
    ProviderContainer c;
    auto sub = c.listen(pickProvider, {});
    // The flag is on, so the latest run watched just the flag and a; a change to b concerns
    // nobody.
    c.controller(bProvider).set(20);
    EXPECT_EQ(pickRuns, 1) << "b is not watched yet";
    c.controller(flagProvider).set(false);
    EXPECT_EQ(pickRuns, 2);
    EXPECT_EQ(c.read(pickProvider), 20);
    c.controller(aProvider).set(10);
    EXPECT_EQ(pickRuns, 2) << "a was dropped by the latest run";
    // Now b is the watched one, and its change causes the third run.
    c.controller(bProvider).set(21);
    EXPECT_EQ(pickRuns, 3);
    EXPECT_EQ(c.read(pickProvider), 21);
}

TEST_F(ContainerTest, UnwatchedDependentIsRecomputedLazilyOnRead)
{
    pickRuns = 0;
    ProviderContainer c;
    EXPECT_EQ(c.read(pickProvider), 1);
    // Nothing listens to the node, so it may stay stale until it is read; that read must then give
    // 5, not the stored 1.
    c.controller(aProvider).set(5);
    EXPECT_EQ(c.read(pickProvider), 5);
}

// --- errors --------------------------------------------------------------------------------

const auto failSwitchProvider
    = StateProvider<bool>("failSwitchProvider", [](Ref&) { return true; });
const auto failingProvider = Provider<int>("failingProvider", [](Ref& ref) {
    // The watch comes before the throw, so a failed run still depends on the switch and can
    // recover when it changes.
    if (ref.watch(failSwitchProvider))
        throw std::runtime_error("broken");
    return 3;
});
// Has no handling of its own: watching a failed node raises that error here, and this node fails
// as well.
const auto afterFailingProvider = Provider<int>(
    "afterFailingProvider", [](Ref& ref) { return ref.watch(failingProvider) + 1; });

TEST_F(ContainerTest, ComputedErrorIsRaisedToReadersAndWatchersAndClearsOnRecovery)
{
    ProviderContainer c;
    int errors = 0;
    auto sub = c.listen(afterFailingProvider, {}, false, [&](std::exception_ptr) { ++errors; });
    EXPECT_THROW(c.read(failingProvider), std::runtime_error);
    EXPECT_THROW(c.read(afterFailingProvider), std::runtime_error);
    c.controller(failSwitchProvider).set(false);
    EXPECT_EQ(c.read(afterFailingProvider), 4);
    c.controller(failSwitchProvider).set(true);
    // The listener did not ask for the state at the start, so the first failure is not counted;
    // the one after the recovery is.
    EXPECT_EQ(errors, 1);
}

// --- asynchronous computed -----------------------------------------------------------------

struct AsyncScript {
    // Settings are looked up by run number from 0; a run beyond the end of a list waits 10 ms or
    // succeeds.
    int runs = 0;
    std::vector<std::chrono::milliseconds> delays;
    std::vector<bool> fail;
};
AsyncScript script;
// Takes `ref` by value, since the coroutine goes on after the call that started it has returned
// and a reference could dangle.
const auto asyncProvider = FutureProvider<int>("asyncProvider", [](Ref ref) -> QCoro::Task<int> {
    // The number is taken before the wait, so overlapping runs keep their own. The first gives 100
    // and the second 200, which tells their results apart.
    const int run = script.runs++;
    const auto delay = run < int(script.delays.size()) ? script.delays[run] : 10ms;
    const bool fail = run < int(script.fail.size()) && script.fail[run];
    co_await sleepFor(testClock(), delay);
    if (fail)
        throw std::runtime_error("run failed");
    co_return (run + 1) * 100;
});

TEST_F(ContainerTest, AsyncValueKeepsTheLastDataThroughLoadingAndError)
{
    script = {};
    // The first run succeeds and the second fails.
    script.fail = {false, true};
    ProviderContainer c;
    auto v = c.read(asyncProvider);
    EXPECT_TRUE(v.isLoading());
    EXPECT_FALSE(v.value().has_value());

    clock.advance(10ms);
    v = c.read(asyncProvider);
    ASSERT_EQ(v.kind(), AsyncValue<int>::Kind::data);
    EXPECT_EQ(v.value(), 100);

    c.invalidate(asyncProvider);
    // Nothing listens, so this read is what starts the second run.
    v = c.read(asyncProvider);
    EXPECT_TRUE(v.isLoading());
    EXPECT_EQ(v.value(), 100) << "loading shows the last data";

    clock.advance(10ms);
    v = c.read(asyncProvider);
    EXPECT_TRUE(v.hasError());
    EXPECT_EQ(v.value(), 100) << "an error after data still gives that data";
}

TEST_F(ContainerTest, AsyncErrorWithoutDataIsRaisedToTheReader)
{
    script = {};
    script.fail = {true};
    ProviderContainer c;
    // The value is not needed; the read starts the run that fails 10 ms later.
    c.read(asyncProvider);
    clock.advance(10ms);
    const auto v = c.read(asyncProvider);
    EXPECT_TRUE(v.hasError());
    // With no earlier data to fall back on, value() raises the run's own error, while valueOrNull
    // gives nothing.
    EXPECT_THROW(v.value(), std::runtime_error);
    EXPECT_EQ(v.valueOrNull(), std::nullopt);
}

TEST_F(ContainerTest, OnlyTheNewestOfSupersededRunsSetsTheState)
{
    script = {};
    // The first run takes longer than the second, so they finish in the reverse order.
    script.delays = {100ms, 10ms};
    ProviderContainer c;
    std::vector<AsyncValue<int>::Kind> kinds;
    auto sub = c.listen(
        asyncProvider, [&](const auto&, const AsyncValue<int>& v) { kinds.push_back(v.kind()); });
    c.invalidate(asyncProvider); // run 2 starts while run 1 is in flight
    clock.advance(10ms);
    // The second run is done after 10 ms; the first still has 90 ms to go.
    EXPECT_EQ(c.read(asyncProvider).value(), 200);
    clock.advance(200ms); // run 1 finishes late
    EXPECT_EQ(c.read(asyncProvider).value(), 200);
    // loading -> loading is not told; loading -> data is.
    EXPECT_EQ(kinds, std::vector<AsyncValue<int>::Kind>{AsyncValue<int>::Kind::data});
}

TEST_F(ContainerTest, InvalidatedRunFinishingBeforeTheNextReadIsIgnored)
{
    script = {};
    ProviderContainer c;
    c.read(asyncProvider); // run 1, not watched
    c.invalidate(asyncProvider);
    clock.advance(10ms); // run 1 finishes, superseded
    const auto v = c.read(asyncProvider); // run 2 starts
    // The result 100 of the superseded run is dropped altogether: it is neither the state nor the
    // last data kept while loading.
    EXPECT_TRUE(v.isLoading());
    EXPECT_FALSE(v.hasValue());
    clock.advance(10ms);
    EXPECT_EQ(c.read(asyncProvider).value(), 200);
}

// --- stream --------------------------------------------------------------------------------

ManualSource<int>* currentSource = nullptr;
const auto offsetProvider = StateProvider<int>("offsetProvider", [](Ref&) { return 0; });
// Watching the offset ties the subscription to one run: a new offset means a new run and a new
// subscription. The mapping keeps the offset of its own run.
const auto streamProvider = StreamProvider<int>("streamProvider", [](Ref& ref) {
    const int offset = ref.watch(offsetProvider);
    return currentSource->source().map([offset](int v) { return v + offset; });
});

TEST_F(ContainerTest, StreamNodeFollowsItsSourceAndResubscribesOnRecompute)
{
    // Declared before the container, so it is destroyed after it; cancelling a subscription still
    // touches this object.
    ManualSource<int> src;
    currentSource = &src;
    ProviderContainer c;
    std::vector<std::optional<int>> seen;
    auto sub = c.listen(streamProvider,
        [&](const auto&, const AsyncValue<int>& v) { seen.push_back(v.valueOrNull()); });
    EXPECT_TRUE(c.read(streamProvider).isLoading());
    EXPECT_EQ(src.live(), 1);
    src.push(1);
    src.push(2);
    EXPECT_EQ(c.read(streamProvider).value(), 2);

    c.controller(offsetProvider).set(1000);
    EXPECT_EQ(src.live(), 1) << "the old subscription is cancelled";
    EXPECT_EQ(src.subscribeCount, 2);
    EXPECT_TRUE(c.read(streamProvider).isLoading());
    // The last data is kept as it was, not mapped again with the new offset.
    EXPECT_EQ(c.read(streamProvider).value(), 2);
    src.push(3);
    EXPECT_EQ(c.read(streamProvider).value(), 1003);

    src.fail("query failed");
    EXPECT_TRUE(c.read(streamProvider).hasError());
    EXPECT_EQ(c.read(streamProvider).value(), 1003);
    c.dispose();
    EXPECT_EQ(src.live(), 0);
    // The values are 1 and 2, then loading with the kept 2, then 3 + 1000, then the error with the
    // kept 1003. The first loading state is missing because the listener did not ask for it.
    EXPECT_EQ(seen, (std::vector<std::optional<int>>{1, 2, 2, 1003, 1003}));
}

// --- controllers ---------------------------------------------------------------------------

class NameController : public AsyncController<QString> {
public:
    // Static, because the container makes the controller and a test needs the count without
    // holding one.
    static inline int builds = 0;
    QCoro::Task<QString> build() override
    {
        ++builds;
        // Watched before the wait, so the name is built from the counter as it was when the build
        // started.
        const int counter = ref().watch(counterProvider);
        co_await sleepFor(testClock(), 5ms);
        co_return QStringLiteral("name %1").arg(counter);
    }
    // Puts a value in place without a build; it lasts until the next build finishes.
    void rename(const QString& n) { setData(n); }
    void reload() { invalidateSelf(); }
};
const auto nameProvider = AsyncNotifierProvider<NameController>("nameProvider");

TEST_F(ContainerTest, AsyncControllerBuildsSetsStateAndRebuildsOnInvalidation)
{
    NameController::builds = 0;
    ProviderContainer c;
    // Asking for the controller creates the node and starts its first build, which then waits 5
    // ms.
    auto& ctl = c.controller(nameProvider);
    auto watched = c.listen(nameProvider, {});
    clock.advance(5ms);
    EXPECT_EQ(c.read(nameProvider).value(), "name 0");
    ctl.rename("direct");
    EXPECT_EQ(c.read(nameProvider).value(), "direct");
    EXPECT_EQ(&c.controller(nameProvider), &ctl) << "the same object across rebuilds";
    ctl.reload();
    // The node is listened to, so the second build has started already, with no read.
    EXPECT_EQ(NameController::builds, 2);
    // The directly set value counts as the last data and is shown while the new build waits.
    EXPECT_EQ(c.read(nameProvider).value(), "direct");
    clock.advance(5ms);
    EXPECT_EQ(c.read(nameProvider).value(), "name 0");
    c.controller(counterProvider).set(4); // a watched node changed: build runs again
    clock.advance(5ms);
    EXPECT_EQ(c.read(nameProvider).value(), "name 4");
}

TEST_F(ContainerTest, DirectStateSupersedesABuildInFlight)
{
    ProviderContainer c;
    auto& ctl = c.controller(nameProvider);
    // Set while the first build still sleeps; that build's "name 0" arrives later and must not
    // replace it.
    ctl.rename("chosen");
    clock.advance(5ms);
    EXPECT_EQ(c.read(nameProvider).value(), "chosen");
}

enum class Light { red, green };
class LightController : public Controller<Light> {
public:
    Light build() override { return Light::red; }
    void go() { setState(Light::green); }
};
const auto lightProvider = NotifierProvider<LightController>("lightProvider");

TEST_F(ContainerTest, PlainControllerTellsOnADifferentMemberOnly)
{
    ProviderContainer c;
    int told = 0;
    auto sub = c.listen(lightProvider, [&](const auto&, const auto&) { ++told; });
    c.controller(lightProvider).go();
    // The light is green already, so the second call tells nobody.
    c.controller(lightProvider).go();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(c.read(lightProvider), Light::green);
}

// --- disposal ------------------------------------------------------------------------------

std::vector<std::string> disposeOrder;
const auto baseProvider = Provider<int>("baseProvider", [](Ref& ref) {
    ref.onDispose([] { disposeOrder.push_back("base"); });
    return 1;
});
// Watches base, so it must be disposed of first: a hook of a watching node may still need what it
// watches.
const auto topProvider = Provider<int>("topProvider", [](Ref& ref) {
    ref.onDispose([] { disposeOrder.push_back("top"); });
    return ref.watch(baseProvider) + 1;
});

TEST_F(ContainerTest, DisposingTheContainerRunsEveryHookWatchersFirst)
{
    disposeOrder.clear();
    {
        // No call to `dispose` here: the end of the block must run the hooks by itself.
        ProviderContainer c;
        EXPECT_EQ(c.read(topProvider), 2);
    }
    EXPECT_EQ(disposeOrder, (std::vector<std::string>{"top", "base"}));
}

TEST_F(ContainerTest, HandleOfADisposedNodeRaises)
{
    // Lives outside the block, so the handle is still there to be tried once its container has
    // gone.
    Ref kept;
    const Provider<int> keeper("keeper", [&](Ref& ref) {
        kept = ref;
        return 0;
    });
    {
        ProviderContainer c;
        c.read(keeper);
        EXPECT_TRUE(kept.mounted());
    }
    EXPECT_FALSE(kept.mounted());
    // A handle that outlives its node must raise an error and not reach into the container that is
    // gone.
    EXPECT_THROW(kept.read(counterProvider), StateError);
}

TEST_F(ContainerTest, OverrideReplacesANodeInOneContainer)
{
    // The override belongs to this container; the shared declaration is unchanged, so the other
    // one still computes 7.
    ProviderContainer c({lazyProvider.overrideWithValue(42)});
    ProviderContainer d;
    EXPECT_EQ(c.read(lazyProvider), 42);
    EXPECT_EQ(d.read(lazyProvider), 7);
}

// --- what every kind shares ------------------------------------------------------------------

// One declaration of each kind, all auto-disposed, each giving 1; their overrides give 2.
Source<int> constantSource(int v)
{
    // Gives its value during the subscribe call, so a listening stream node has data at once.
    // There is nothing to cancel, hence the empty subscription.
    return Source<int>([v](Source<int>::DataFn onData, Source<int>::ErrorFn) {
        onData(v);
        return SourceSubscription();
    });
}

class NumberController : public AsyncController<int> {
public:
    explicit NumberController(int n = 1)
        : n_(n)
    {
    }
    // Has nothing to wait for, so the value is there as soon as the node is listened to and the
    // clock need not move.
    QCoro::Task<int> build() override { co_return n_; }

private:
    int n_;
};

class PlainNumberController : public Controller<int> {
public:
    explicit PlainNumberController(int n = 1)
        : n_(n)
    {
    }
    int build() override { return n_; }

private:
    int n_;
};

const auto oneComputed = Provider<int>(
    "oneComputed", [](Ref&) { return 1; }, Lifetime::autoDispose);
const auto oneFuture = FutureProvider<int>(
    "oneFuture", [](Ref) -> QCoro::Task<int> { co_return 1; }, Lifetime::autoDispose);
const auto oneStream = StreamProvider<int>(
    "oneStream", [](Ref&) { return constantSource(1); }, Lifetime::autoDispose);
const auto oneMutable = StateProvider<int>(
    "oneMutable", [](Ref&) { return 1; }, Lifetime::autoDispose);
// Given a function that makes the controller, which lets the override pass the same class built
// with 2.
const auto oneAsyncController = AsyncNotifierProvider<NumberController>(
    "oneAsyncController", [] { return std::make_unique<NumberController>(); },
    Lifetime::autoDispose);
const auto onePlainController = NotifierProvider<PlainNumberController>(
    "onePlainController", [] { return std::make_unique<PlainNumberController>(); },
    Lifetime::autoDispose);

int number(int v)
{
    return v;
}
// This pair of overloads lets one check read nodes with plain and with asynchronous values alike.
int number(const AsyncValue<int>& v)
{
    return v.valueOr(-1); // -1: still loading
}

TEST_F(ContainerTest, EveryKindTakesItsLifetimeAndAnOverride)
{
    // Generic, because each kind of provider has its own type; the trace names the provider when a
    // check fails.
    auto check = [](const auto& p, Override o) {
        SCOPED_TRACE(p.name().toStdString());
        ProviderContainer plain;
        {
            // The subscription holds the auto-disposed node during the read and ends with the
            // block.
            auto sub = plain.listen(p, {});
            EXPECT_EQ(number(plain.read(p)), 1);
        }
        EXPECT_FALSE(plain.exists(p)) << "auto-disposed once nothing listens";

        // A second container, so the override starts with no state from the plain one.
        ProviderContainer overridden({std::move(o)});
        auto sub = overridden.listen(p, {});
        EXPECT_EQ(number(overridden.read(p)), 2);
    };
    check(oneComputed, oneComputed.overrideWith([](Ref&) { return 2; }));
    check(oneFuture, oneFuture.overrideWith([](Ref) -> QCoro::Task<int> { co_return 2; }));
    check(oneStream, oneStream.overrideWith([](Ref&) { return constantSource(2); }));
    check(oneMutable, oneMutable.overrideWith([](Ref&) { return 2; }));
    check(oneAsyncController,
        oneAsyncController.overrideWith([] { return std::make_unique<NumberController>(2); }));
    check(onePlainController,
        onePlainController.overrideWith([] { return std::make_unique<PlainNumberController>(2); }));
}

// --- subscriptions -------------------------------------------------------------------------

TEST_F(ContainerTest, ListenLastsUntilClosedReplacedOrTheContainerGoes)
{
    ProviderContainer c;
    int told = 0;
    // The listeners add 1, 10 and 100, so the sum shows which of them were told.
    auto closed = c.listen(counterProvider, [&](const auto&, const auto&) { told += 1; });
    auto kept = c.listen(counterProvider, [&](const auto&, const auto&) { told += 10; });
    EXPECT_TRUE(closed.active());
    closed.close();
    EXPECT_FALSE(closed.active());
    c.controller(counterProvider).set(1);
    EXPECT_EQ(told, 10);

    // Moving hands the listener over; assigning over an open subscription closes it.
    ProviderSubscription moved = std::move(kept);
    EXPECT_TRUE(moved.active());
    // The assignment closes the listener that adds 10: the next change gives 10 + 100 = 110, where
    // keeping both would give 120.
    moved = c.listen(counterProvider, [&](const auto&, const auto&) { told += 100; });
    c.controller(counterProvider).set(2);
    EXPECT_EQ(told, 110);

    c.dispose();
    EXPECT_FALSE(moved.active()) << "a listen ends with its container";
    // Closing a subscription that has already ended with its container must be accepted.
    moved.close();
}

} // namespace

namespace {

std::vector<std::pair<std::optional<int>, int>> heard;
const auto listenerProvider = Provider<int>("listenerProvider", [](Ref& ref) {
    // Belongs to the current run of the computation. Keeping it past that run would add one more
    // listener per run.
    ref.listen(counterProvider,
        [](const std::optional<int>& prev, const int& next) { heard.emplace_back(prev, next); });
    // Watching the flag gives a test a way to force a new run without touching the counter.
    return ref.watch(flagProvider) ? 1 : 0;
});

TEST_F(ContainerTest, ListenFromAComputationLastsUntilItsRunEnds)
{
    heard.clear();
    ProviderContainer c;
    auto sub = c.listen(listenerProvider, {});
    c.controller(counterProvider).set(3);
    EXPECT_EQ(heard, (std::vector<std::pair<std::optional<int>, int>>{{0, 3}}));
    c.controller(flagProvider).set(false); // a new run: the old listener goes, a new one comes
    // A listener left from the first run would make three entries instead of two.
    c.controller(counterProvider).set(4);
    EXPECT_EQ(heard.size(), 2u) << "one listener only, not two";
    sub.close();
    c.dispose();
    // Repeated on purpose: disposing of a container again must do no harm.
    c.dispose();
}

} // namespace
