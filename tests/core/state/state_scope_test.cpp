/*
 * Tests two helpers that hold provider subscriptions for a limited lifetime: one calls back on
 * each change, the other gathers changes into a single refresh run later from the event queue.
 * Each test writes titleProvider and counts callbacks, with lengthProvider as a derived node that
 * can be made to fail. Whether that node still exists shows if a subscription was really closed.
 */
#include "core/state/queued_refresh.h"
#include "core/state/state_scope.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dravik;

namespace {

const auto titleProvider
    = StateProvider<QString>("titleProvider", [](Ref&) { return QString("a"); });
// Recomputed from the title: "xy" gives 2, and "fail" puts the node into an error state. With
// autoDispose it lives only while something watches it, so exists() reveals a leaked subscription.
const auto lengthProvider = Provider<int>(
    "lengthProvider",
    [](Ref& ref) {
        const QString title = ref.watch(titleProvider);
        if (title == QLatin1String("fail"))
            throw std::runtime_error("no length");
        return int(title.size());
    },
    Lifetime::autoDispose);

TEST(StateScopeTest, ClosesItsSubscriptionsWithItsOwner)
{
    ProviderContainer c;
    int told = 0;
    {
        QObject owner;
        // Owned by the parent QObject, which deletes it at the end of the block.
        auto* scope = new StateScope(&owner);
        scope->watch(c, lengthProvider, [&] { ++told; });
        // The count is 1 after this write, so watch() itself made no call.
        c.controller(titleProvider).set("xy");
        EXPECT_EQ(told, 1);
        c.controller(titleProvider).set("fail");
        EXPECT_EQ(told, 2) << "an error is a change too";
    }
    EXPECT_FALSE(c.exists(lengthProvider)) << "the watched node went with the scope";
    c.controller(titleProvider).set("xyz");
    EXPECT_EQ(told, 2);
}

TEST(StateScopeTest, OutlivingItsContainerIsHarmless)
{
    StateScope scope;
    int told = 0;
    {
        ProviderContainer c;
        scope.watch(c, lengthProvider, [&] { ++told; });
    }
    // The container is already gone, so clearing must not reach into it.
    scope.clear();
    EXPECT_EQ(told, 0);
}

TEST(StateScopeTest, ReadOrFallsBackOnlyWhenTheReadFails)
{
    ProviderContainer c;
    const auto length = [](ProviderContainer& from) { return from.read(lengthProvider); };
    // The initial title "a" has length 1.
    EXPECT_EQ(readOr(c, -1, length), 1);
    c.controller(titleProvider).set("fail");
    EXPECT_EQ(readOr(c, -1, length), -1);
}

TEST(QueuedRefreshTest, ChangesOfOneTurnRefreshOnceOnTheNext)
{
    ProviderContainer c;
    int refreshes = 0;
    QueuedRefresh updates([&] { ++refreshes; });
    updates.watch(c, titleProvider);
    updates.watch(c, lengthProvider);
    c.controller(titleProvider).set("xy");
    // Two writes seen through two watched providers still add up to one refresh.
    c.controller(titleProvider).set("fail");
    EXPECT_EQ(refreshes, 0) << "nothing runs inside the write";
    // Delivers the queued refresh without running an event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(refreshes, 1);
    c.controller(titleProvider).set("abc");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(refreshes, 2);
}

TEST(QueuedRefreshTest, ARefreshDoneNowDropsTheQueuedOne)
{
    ProviderContainer c;
    int refreshes = 0;
    QueuedRefresh updates([&] { ++refreshes; });
    updates.watch(c, titleProvider);
    c.controller(titleProvider).set("xy");
    EXPECT_TRUE(updates.queued());
    updates.markFresh();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(refreshes, 0);
    c.controller(titleProvider).set("xyz");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(refreshes, 1) << "the next change queues again";
}

TEST(QueuedRefreshTest, GoingWithARefreshQueuedCallsNothing)
{
    ProviderContainer c;
    int refreshes = 0;
    {
        QObject owner;
        auto* updates = new QueuedRefresh([&] { ++refreshes; }, &owner);
        updates->watch(c, lengthProvider);
        c.controller(titleProvider).set("xy");
        EXPECT_TRUE(updates->queued());
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(c.exists(lengthProvider)) << "the watched node went with the owner";
}

} // namespace
