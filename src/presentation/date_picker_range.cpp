/*
 * Holds days and months within a range by plain date arithmetic; months are compared by their
 * first day, so day numbers never decide whether a month can be shown.
 */
#include "presentation/date_picker_range.h"

namespace dravik::date_picker {

namespace {
QDate firstOfMonth(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}
} // namespace

bool selectable(const QDate& day, const QDate& from, const QDate& to)
{
    return day.isValid() && from.isValid() && to.isValid() && from <= day && day <= to;
}

QDate shiftMonth(const QDate& shown, int months, const QDate& from, const QDate& to)
{
    const QDate target = firstOfMonth(shown).addMonths(months);
    const QDate first = firstOfMonth(from);
    const QDate last = firstOfMonth(to);
    if (target < first)
        return first;
    if (target > last)
        return last;
    return target;
}

QDate moveCursor(const QDate& cursor, int months, int days, const QDate& from, const QDate& to)
{
    // Months are added before days: 30 January 2024 moved by one month and one day goes to 29
    // February, then 1 March, while days first would end on 29 February.
    const QDate target = cursor.addMonths(months).addDays(days);
    if (target < from)
        return from;
    if (target > to)
        return to;
    return target;
}

bool canGoEarlier(const QDate& shown, const QDate& from)
{
    return firstOfMonth(shown) > firstOfMonth(from);
}

bool canGoLater(const QDate& shown, const QDate& to)
{
    return firstOfMonth(shown) < firstOfMonth(to);
}

} // namespace dravik::date_picker
