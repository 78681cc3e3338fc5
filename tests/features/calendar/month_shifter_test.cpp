/*
 * Feeds a month shifter scripted inputs and checks the step each one returns: 1 for the next
 * month, -1 for the previous, 0 for none. Arrow presses and scrolling are held to one change per
 * 350 ms, and scroll and wheel movement gathers in an accumulator until it passes 90 either way.
 * Times are passed in with the inputs, so nothing here waits.
 */
#include "features/calendar/month_shifter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dravik::calendar {
namespace {

// One input to the shifter at a monotonic time, and the step it must give.
struct Input {
    enum Kind { arrow, scroll, wheel, fling } kind;
    double value; // arrow: the step; scroll: the delta; wheel: see below; fling: the velocity
    std::int64_t atMs;
    int expected;
    Qt::ScrollPhase phase = Qt::NoScrollPhase;
    double angle = 0; // wheel: the angle delta beside `value`, the pixel delta
};

// The inputs go to one shifter in order, so their times must not run backwards. The accumulator is
// compared once, after the last input.
struct Case {
    std::string name;
    std::vector<Input> inputs;
    double accumulatorAfter;
};

// The value is a double shared by all kinds; the cast back to int is exact for the whole steps
// that arrows use.
int feed(MonthShifter& s, const Input& in)
{
    switch (in.kind) {
    case Input::arrow:
        return s.shift(int(in.value), in.atMs);
    case Input::scroll:
        return s.scroll(in.value, in.atMs);
    case Input::wheel:
        return s.wheel(in.phase, in.value, in.angle, in.atMs);
    case Input::fling:
        return s.fling(in.value, in.atMs);
    }
    return 0;
}

// The first movement changes the month at 1000, and the next nine, up to 1270, gather 900. The
// last comes at 1350, just as the limit ends, and the 901 gathered gives a single step and is then
// dropped.
std::vector<Input> tenOfHundredThenOneMore()
{
    std::vector<Input> out;
    // The first passes 90 and moves; the other nine come within the limit and gather.
    for (int i = 0; i < 10; ++i)
        out.push_back({Input::scroll, 100, 1000 + i * 30, i == 0 ? 1 : 0});
    out.push_back({Input::scroll, 1, 1000 + 350, 1});
    return out;
}

TEST(MonthShifter, DecidesEveryWayOfChangingTheMonth)
{
    // Wheel deltas count with the opposite sign of scroll deltas. In the case of a pan's begin,
    // the second -80 leaves 80 gathered only because the begin emptied the first; otherwise 160
    // would move the month one input too early.
    const std::vector<Case> cases = {
        {"two movements of 60 move at the second and empty the gathering",
            {{Input::scroll, 60, 5000, 0}, {Input::scroll, 60, 5010, 1}}, 0},
        {"ten movements of 100 within 300 ms move once, the gathered rest right after the limit",
            tenOfHundredThenOneMore(), 0},
        {"upward movement moves back",
            {{Input::scroll, -50, 5000, 0}, {Input::scroll, -41, 5001, -1}}, 0},
        {"exactly the threshold is not past it", {{Input::scroll, 90, 5000, 0}}, 90},
        {"two arrow presses within 350 ms move one month",
            {{Input::arrow, 1, 5000, 1}, {Input::arrow, 1, 5200, 0}}, 0},
        {"the limit holds for 349 ms and is over at 350",
            {{Input::arrow, -1, 5000, -1}, {Input::arrow, -1, 5349, 0},
                {Input::arrow, -1, 5350, -1}},
            0},
        {"the first change needs no wait, whatever the monotonic time", {{Input::arrow, 1, 0, 1}},
            0},
        {"a fling at -250 does nothing, at -251 moves on, at 251 back",
            {{Input::fling, -250, 5000, 0}, {Input::fling, -251, 5001, 1},
                {Input::fling, 251, 6000, -1}, {Input::fling, 250, 7000, 0}},
            0},
        // Wheel events in Qt's signs: a notch away from the person is +120, up.
        {"a wheel notch down moves on, one up moves back",
            {{Input::wheel, 0, 5000, 1, Qt::NoScrollPhase, -120},
                {Input::wheel, 0, 6000, -1, Qt::NoScrollPhase, 120}},
            0},
        {"the pixel delta counts instead of the angle delta when there is one",
            {{Input::wheel, 40, 5000, 0, Qt::ScrollUpdate, -600}}, -40},
        {"a pan's begin empties what an earlier pan left",
            {{Input::wheel, -80, 5000, 0, Qt::ScrollUpdate},
                {Input::wheel, 0, 5100, 0, Qt::ScrollBegin},
                {Input::wheel, -80, 5110, 0, Qt::ScrollUpdate},
                {Input::wheel, -20, 5120, 1, Qt::ScrollUpdate}},
            0},
        {"momentum after the fingers left moves nothing",
            {{Input::wheel, -500, 5000, 0, Qt::ScrollMomentum}}, 0},
        {"a pan moving on past the limit moves again",
            {{Input::wheel, 0, 5000, 0, Qt::ScrollBegin},
                {Input::wheel, -100, 5010, 1, Qt::ScrollUpdate},
                {Input::wheel, -100, 5200, 0, Qt::ScrollUpdate},
                {Input::wheel, -1, 5360, 1, Qt::ScrollUpdate}},
            0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shifter for each case, so that neither the limit nor gathered movement carries
        // over.
        MonthShifter s;
        for (std::size_t i = 0; i < c.inputs.size(); ++i)
            EXPECT_EQ(feed(s, c.inputs[i]), c.inputs[i].expected) << "input " << i;
        EXPECT_DOUBLE_EQ(s.accumulator(), c.accumulatorAfter);
    }
}

TEST(MonthShifter, DirectionFollowsTheLastChangeAndTodayResetsIt)
{
    MonthShifter s;
    EXPECT_EQ(s.direction(), 1);
    s.shift(-1, 1000);
    EXPECT_EQ(s.direction(), -1);
    // A blocked change leaves it.
    s.shift(1, 1100);
    EXPECT_EQ(s.direction(), -1);
    s.jumpedToToday();
    EXPECT_EQ(s.direction(), 1);
    // "Today" does not restart the limit.
    EXPECT_EQ(s.shift(-1, 1200), 0);
    // The limit runs from the change at 1000. The blocked tries at 1100 and 1200 do not extend it,
    // or 1350 would still be too soon.
    EXPECT_EQ(s.shift(-1, 1350), -1);
}

} // namespace
} // namespace dravik::calendar
