/*
 * Keeps a month on show and a keyboard day, both held within a range of dates. open, moveCursor
 * and shiftMonths settle the cursor first and then call show, which rebuilds the month's day keys
 * and emits changed. That order matters: the signal is sent once, at the end of show, so state set
 * after it would go unnoticed by bindings.
 */
#include "presentation/date_picker_model.h"

#include "core/providers/app_providers.h"
#include "core/providers/session.h"
#include "core/utils/dates.h"
#include "presentation/date_picker_range.h"

namespace dravik {

DatePickerModel::DatePickerModel(QObject* parent)
    : SessionViewModel(parent)
    , from_(2020, 1, 1)
    , to_(2040, 1, 1)
    , shown_(QDate(2020, 1, 1))
{
}

DatePickerModel::DatePickerModel(Session& session, QObject* parent)
    : DatePickerModel(parent)
{
    attach(session);
}

void DatePickerModel::open(const QString& initialKey, const QString& fromKey, const QString& toKey)
{
    from_ = Dates::parseDay(fromKey).value_or(QDate(2020, 1, 1));
    to_ = Dates::parseDay(toKey).value_or(QDate(2040, 1, 1));
    selected_ = initialKey;
    const QDate initial = Dates::parseDay(initialKey).value_or(from_);
    const QDate today = Dates::parseDay(todayKey()).value_or(QDate());
    if (date_picker::selectable(initial, from_, to_))
        cursor_ = initial;
    else if (date_picker::selectable(today, from_, to_))
        cursor_ = today;
    else
        cursor_ = from_;
    // The month follows the initial day, not the cursor. With an initial day of 2019-05-10, a
    // range from 2020-01-01 and today 2024-03-15, the cursor lands on today while January 2020 is
    // shown.
    show(date_picker::shiftMonth(initial, 0, from_, to_));
}

void DatePickerModel::moveCursor(int months, int days)
{
    cursor_ = date_picker::moveCursor(cursor_, months, days, from_, to_);
    show(date_picker::shiftMonth(cursor_, 0, from_, to_));
}

QString DatePickerModel::cursorKey() const
{
    return cursor_.isValid() ? Dates::key(cursor_) : QString();
}

QString DatePickerModel::todayKey() const
{
    if (!session())
        return {};
    return readNode(
        Dates::today(session()->clock()), [](auto& from) { return from.read(todayProvider); });
}

void DatePickerModel::shiftMonths(int months)
{
    // The cursor and the month on show step separately, each from its own position, so they need
    // not end in the same month.
    cursor_ = date_picker::moveCursor(cursor_, months, 0, from_, to_);
    show(date_picker::shiftMonth(shown_, months, from_, to_));
}

bool DatePickerModel::canGoEarlier() const
{
    return date_picker::canGoEarlier(shown_, from_);
}

bool DatePickerModel::canGoLater() const
{
    return date_picker::canGoLater(shown_, to_);
}

void DatePickerModel::show(const QDate& month)
{
    shown_ = month;
    const QString today = todayKey();
    selectableKeys_.clear();
    shownTodayKey_.clear();
    // The month must be given as a valid first day, as date_picker::shiftMonth returns it: earlier
    // days would be left out, and the loop ends when addDays reaches the next month.
    for (QDate day = month; day.month() == month.month(); day = day.addDays(1)) {
        const QString key = Dates::key(day);
        if (date_picker::selectable(day, from_, to_))
            selectableKeys_.append(key);
        if (key == today)
            shownTodayKey_ = key;
    }
    emit changed();
}

} // namespace dravik
