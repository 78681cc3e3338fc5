/*
 * Turns gestures into month steps that all pass through shift(), which holds the shared time
 * limit.
 */
#include "features/calendar/month_shifter.h"

namespace dravik::calendar {

int MonthShifter::shift(int step, std::int64_t nowMs)
{
    // Returns before the accumulator is cleared, so blocked scrolling still counts later.
    if (lastShiftMs_ && nowMs - *lastShiftMs_ < limitMs)
        return 0;
    lastShiftMs_ = nowMs;
    accumulator_ = 0;
    direction_ = step;
    return step;
}

int MonthShifter::scroll(double delta, std::int64_t nowMs)
{
    accumulator_ += delta;
    // Movements of 40, 40 and 40 reach 120 and change the month; exactly 90 does not.
    if (accumulator_ > threshold)
        return shift(1, nowMs);
    if (accumulator_ < -threshold)
        return shift(-1, nowMs);
    return 0;
}

int MonthShifter::wheel(
    Qt::ScrollPhase phase, double pixelDeltaY, double angleDeltaY, std::int64_t nowMs)
{
    if (phase == Qt::ScrollMomentum)
        return 0;
    if (phase == Qt::ScrollBegin)
        accumulator_ = 0;
    const double up = pixelDeltaY != 0 ? pixelDeltaY : angleDeltaY;
    if (up == 0)
        return 0;
    // Qt's upward movement is positive, while scroll() counts towards the next month.
    return scroll(-up, nowMs);
}

int MonthShifter::fling(double velocityY, std::int64_t nowMs)
{
    if (velocityY < -flingSpeed)
        return shift(1, nowMs);
    if (velocityY > flingSpeed)
        return shift(-1, nowMs);
    return 0;
}

} // namespace dravik::calendar
