/*
 * Checks that QObjects which subscribe to providers pass on changes and close their subscriptions
 * when destroyed. lengthProvider is auto-disposed, so its absence from the container afterwards
 * shows that nothing holds it any more.
 */
#include "core/state/node_bridge.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace dravik;

namespace {

const auto titleProvider
    = StateProvider<QString>("titleProvider", [](Ref&) { return QString("a"); });
const auto lengthProvider = Provider<int>(
    "lengthProvider", [](Ref& ref) { return int(ref.watch(titleProvider).size()); },
    Lifetime::autoDispose);

TEST(NodeBridgeTest, ExposesTheValueAndAnnouncesChanges)
{
    ProviderContainer c;
    auto* bridge = new NodeBridge;
    bridge->bind(c, lengthProvider, [](int v) { return v; });
    EXPECT_EQ(bridge->value().toInt(), 1);
    EXPECT_FALSE(bridge->loading());
    QSignalSpy spy(bridge, &NodeBridge::changed);
    // The title grows from one letter to four. The change passes through lengthProvider and
    // reaches the bridge before `set` returns, so no event loop is needed.
    c.controller(titleProvider).set("abcd");
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(bridge->property("value").toInt(), 4);
    delete bridge;
    EXPECT_FALSE(c.exists(lengthProvider)) << "the bridge's subscription went with it";
}

TEST(NodeBridgeTest, StateScopeClosesItsSubscriptionsWithItsOwner)
{
    ProviderContainer c;
    int told = 0;
    {
        QObject owner;
        // Has `owner` as its parent, so QObject deletes it at the end of the block.
        auto* scope = new StateScope(&owner);
        scope->watch(c, lengthProvider, [&] { ++told; });
        c.controller(titleProvider).set("xy");
        EXPECT_EQ(told, 1);
    }
    EXPECT_FALSE(c.exists(lengthProvider));
    // The callback would raise `told` to 2 if it had outlived the scope.
    c.controller(titleProvider).set("xyz");
    EXPECT_EQ(told, 1);
}

} // namespace
