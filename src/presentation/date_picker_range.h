#pragma once

#include <QDate>

namespace dravik::date_picker {

// The rules of the sheets' date picker: which days can be chosen and which
// months can be shown. Months are given by their first day.

// Whether `day` can be chosen: `from` <= day <= `to`, both ends included.
bool selectable(const QDate& day, const QDate& from, const QDate& to);

// The month `months` away from `shown` (12 for a year), held within the months of `from`
// and `to`: a step past either end stops at that end's month.
QDate shiftMonth(const QDate& shown, int months, const QDate& from, const QDate& to);

// The keyboard's day after a step of `months` then `days` from `cursor` (a month step keeps
// the day number, clamped into a shorter month), held within `from`..`to`.
QDate moveCursor(const QDate& cursor, int months, int days, const QDate& from, const QDate& to);

// Whether a step back, or forward, shows another month.
bool canGoEarlier(const QDate& shown, const QDate& from);
bool canGoLater(const QDate& shown, const QDate& to);

} // namespace dravik::date_picker
