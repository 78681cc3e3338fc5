#include "core/state/state_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace dravik;

namespace {

const auto titleProvider
    = StateProvider<QString>("titleProvider", [](Ref&) { return QString("a"); });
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
        auto* scope = new StateScope(&owner);
        scope->watch(c, lengthProvider, [&] { ++told; });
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
    scope.clear();
    EXPECT_EQ(told, 0);
}

TEST(StateScopeTest, ReadOrFallsBackOnlyWhenTheReadFails)
{
    ProviderContainer c;
    const auto length = [](ProviderContainer& from) { return from.read(lengthProvider); };
    EXPECT_EQ(readOr(c, -1, length), 1);
    c.controller(titleProvider).set("fail");
    EXPECT_EQ(readOr(c, -1, length), -1);
}

} // namespace
