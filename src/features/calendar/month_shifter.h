#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>
#include <optional>

namespace dravik::calendar {

// Decides when the calendar moves to another month: the arrows, the mouse wheel, a trackpad
// pan and a vertical fling. Times are milliseconds of a monotonic clock, so a wall clock set
// back cannot block month changes. Every call returns the step taken (+1 the next month, -1
// the previous one) or 0 for none.
class MonthShifter {
public:
    // At most one change in this time.
    static constexpr std::int64_t limitMs = 350;
    // Scroll movement collected before a change.
    static constexpr double threshold = 90;
    // A fling faster than this, in logical pixels per second, changes the month.
    static constexpr double flingSpeed = 250;

    // An arrow button: `step` unless the last change was less than the limit ago.
    int shift(int step, std::int64_t nowMs);
    // Movement towards the next month (positive) or the previous one (negative). It gathers
    // until it passes the threshold; movement blocked by the limit keeps gathering.
    int scroll(double delta, std::int64_t nowMs);
    // A Qt wheel event, from a mouse wheel or a trackpad (Qt's signs: positive is up). The
    // pixel delta counts when there is one, else the angle delta; a pan's begin phase starts
    // gathering afresh, and the momentum after the fingers left is not the person's gesture.
    int wheel(Qt::ScrollPhase phase, double pixelDeltaY, double angleDeltaY, std::int64_t nowMs);
    // The release velocity of a vertical drag, downwards positive.
    int fling(double velocityY, std::int64_t nowMs);
    // "Today" moves without the limit and leaves the last-change time as it was.
    void jumpedToToday() { direction_ = 1; }
    // The keyboard moved the selected day into the next (1) or previous (-1) month: no limit.
    void steppedTo(int step) { direction_ = step; }

    double accumulator() const { return accumulator_; }
    // The direction of the last change.
    int direction() const { return direction_; }

private:
    double accumulator_ = 0;
    int direction_ = 1;
    // None before the first change: the limit does not hold then.
    std::optional<std::int64_t> lastShiftMs_;
};

} // namespace dravik::calendar
