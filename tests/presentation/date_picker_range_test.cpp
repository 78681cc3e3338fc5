/*
 * Pins the date arithmetic of a picker at the edges of its range: which days may be chosen, where
 * month steps stop, and where the keyboard's day lands. The tests share one wide range, except the
 * one-month case, which builds its own. Month steps are checked against the first day of a month
 * and cursor steps against an exact day, so the two clamp differently at a bound that falls inside
 * a month.
 */
#include "presentation/date_picker_range.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

// Both bounds are the first of a month, so clamping to the month and clamping to the day give the
// same date here. The narrow range further down tells them apart.
const QDate from(2020, 1, 1);
const QDate to(2040, 1, 1);

TEST(DatePickerRange, BothEndsCanBeChosenAndNothingBeyond)
{
    EXPECT_TRUE(date_picker::selectable(from, from, to));
    EXPECT_TRUE(date_picker::selectable(to, from, to));
    EXPECT_TRUE(date_picker::selectable(QDate(2026, 3, 18), from, to));
    EXPECT_FALSE(date_picker::selectable(QDate(2019, 12, 31), from, to));
    EXPECT_FALSE(date_picker::selectable(QDate(2040, 1, 2), from, to));
    // A default QDate is invalid and has to be refused like a day outside the range.
    EXPECT_FALSE(date_picker::selectable(QDate(), from, to));
}

TEST(DatePickerRange, MonthAndYearStepsStopAtTheEndsOfTheRange)
{
    struct Case {
        QDate shown;
        int months;
        QDate expected;
    };
    const Case cases[] = {
        {{2026, 3, 1}, 1, {2026, 4, 1}},
        {{2026, 12, 1}, 1, {2027, 1, 1}},
        {{2026, 3, 1}, 12, {2027, 3, 1}},
        {{2026, 3, 1}, -12, {2025, 3, 1}},
        // A year from the range's ends stops at their months.
        {{2039, 6, 1}, 12, {2040, 1, 1}},
        {{2020, 8, 1}, -12, {2020, 1, 1}},
        {{2020, 1, 1}, -1, {2020, 1, 1}},
        {{2040, 1, 1}, 1, {2040, 1, 1}},
        // A day inside the month counts as the month.
        {{2026, 3, 18}, 0, {2026, 3, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(date_picker::shiftMonth(c.shown, c.months, from, to), c.expected)
            << c.shown.toString(Qt::ISODate).toStdString() << " " << c.months;
}

TEST(DatePickerRange, ARangeInsideOneMonthAllowsNoStep)
{
    // The end pill's range starts at the first payment's day.
    const QDate start(2026, 3, 18);
    const QDate end(2026, 3, 31);
    EXPECT_FALSE(date_picker::canGoEarlier(QDate(2026, 3, 1), start));
    EXPECT_FALSE(date_picker::canGoLater(QDate(2026, 3, 1), end));
    // The result is 1 March although the range starts on the 18th: shiftMonth clamps to the
    // bound's month, not to its day.
    EXPECT_EQ(date_picker::shiftMonth(QDate(2026, 3, 1), -12, start, end), QDate(2026, 3, 1));
    EXPECT_TRUE(date_picker::canGoEarlier(QDate(2026, 4, 1), start));
    EXPECT_TRUE(date_picker::canGoLater(QDate(2026, 2, 1), end));
}

TEST(DatePickerRange, TheKeyboardDayStepsWithinTheRange)
{
    struct Case {
        QDate cursor;
        int months;
        int days;
        QDate expected;
    };
    // Each row moves by months or by days, not both. Seven days back from 2 March 2026 crosses a
    // 28-day February to the 23rd; a month on from 20 December 2039 would be 20 January 2040, past
    // the end, so it lands on 1 January.
    const Case cases[] = {
        {{2026, 3, 15}, 0, 1, {2026, 3, 16}},
        {{2026, 3, 31}, 0, 1, {2026, 4, 1}},
        {{2026, 3, 2}, 0, -7, {2026, 2, 23}},
        // A month on keeps the day, clamped into a shorter month.
        {{2026, 1, 31}, 1, 0, {2026, 2, 28}},
        {{2026, 3, 15}, -12, 0, {2025, 3, 15}},
        // Past either end the step stops on it.
        {{2020, 1, 3}, 0, -7, {2020, 1, 1}},
        {{2039, 12, 20}, 1, 0, {2040, 1, 1}},
        {{2040, 1, 1}, 0, 1, {2040, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(date_picker::moveCursor(c.cursor, c.months, c.days, from, to), c.expected)
            << c.cursor.toString(Qt::ISODate).toStdString() << " " << c.months << " " << c.days;
}

} // namespace
} // namespace dravik
