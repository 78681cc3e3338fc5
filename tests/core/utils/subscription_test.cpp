/*
 * Checks that a Subscription runs its end action once, however the handle is closed, moved,
 * overwritten or destroyed. The first two tests count calls of a callback; the last one supplies
 * its own Link to control whether the other side is still alive.
 */
#include "core/utils/subscription.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace dravik;

TEST(Subscription, EndsExactlyOnceWhicheverWayItEnds)
{
    struct Case {
        const char* name;
        std::function<void(Subscription&)> act;
    };
    const Case cases[] = {
        {"destroyed", [](Subscription&) {}},
        {"cancelled, then destroyed", [](Subscription& s) { s.cancel(); }},
        {"closed twice, then destroyed",
            [](Subscription& s) {
                s.close();
                s.close();
            }},
        {"moved out, the new holder destroyed",
            [](Subscription& s) { Subscription t = std::move(s); }},
        {"moved into an empty one",
            [](Subscription& s) {
                Subscription t;
                t = std::move(s);
            }},
        {"assigned to itself",
            [](Subscription& s) {
                Subscription& same = s;
                // Moving through a second name avoids the compiler's self-move warning.
                s = std::move(same);
            }},
    };
    for (const auto& c : cases) {
        int ends = 0;
        {
            // The inner scope makes the destructor run before the count is read, so a second end
            // on destruction would show up as 2.
            Subscription s([&] { ++ends; });
            c.act(s);
        }
        EXPECT_EQ(ends, 1) << c.name;
    }
}

TEST(Subscription, AssigningOverAnOpenOneEndsTheOldOneAtOnce)
{
    int first = 0;
    int second = 0;
    Subscription s([&] { ++first; });
    s = Subscription([&] { ++second; });
    // Read while `s` is still in scope: the old action ran during the assignment.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(s.active());
    s.cancel();
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(s.active());
}

TEST(Subscription, IsActiveWhileOpenAndWhileTheOtherSideLives)
{
    class Side final : public Subscription::Link {
    public:
        void cancel() override { ++cancels; }
        bool live() const override { return alive; }
        bool alive = true;
        int cancels = 0;
    };
    EXPECT_FALSE(Subscription().active());
    // An empty std::function leaves nothing to call, so such a handle counts as inactive.
    EXPECT_FALSE(Subscription(std::function<void()>()).active());

    auto side = std::make_shared<Side>();
    Subscription s(side);
    EXPECT_TRUE(s.active());
    side->alive = false;
    EXPECT_FALSE(s.active()) << "the other side went by itself";
    s.cancel();
    EXPECT_EQ(side->cancels, 1);
    // The one remaining owner is the local `side`.
    EXPECT_EQ(side.use_count(), 1) << "the handle lets go of its link";
}
