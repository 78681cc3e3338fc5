#pragma once

// Regular payments among the expenses: the rows whose recurrence is not "none" are rules,
// and their occurrences are computed, not stored.

#include "core/db/records.h"
#include "core/utils/recurrence.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace dravik {

// One computed occurrence of a regular payment.
struct ProjectedExpense {
    Expense rule;
    QString date; // day key

    bool operator==(const ProjectedExpense&) const = default;
};

// The fields of an expense that decide when it recurs.
RecurrenceRule recurrenceRuleOf(const Expense& e);

// Every occurrence of every rule that falls in [start, end] (instants, both inclusive), in
// rule order and, within a rule, in date order (see recurrenceDays).
std::vector<ProjectedExpense> projectRecurring(
    const std::vector<Expense>& rules, const QDateTime& start, const QDateTime& end);

} // namespace dravik
