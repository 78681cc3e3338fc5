/*
 * Expands expense rules into dated occurrences within a time range, leaving the choice of days to
 * recurrenceDays.
 */
#include "core/db/recurring_expenses.h"

namespace dravik {

RecurrenceRule recurrenceRuleOf(const Expense& e)
{
    return {e.spentOn, e.recurrence, e.recurrenceUntil};
}

std::vector<ProjectedExpense> projectRecurring(
    const std::vector<Expense>& rules, const QDateTime& start, const QDateTime& end)
{
    std::vector<ProjectedExpense> out;
    for (const Expense& rule : rules) {
        const QStringList days = recurrenceDays(recurrenceRuleOf(rule), start, end);
        // Each occurrence holds its own copy of the rule; a rule without days adds nothing.
        for (const QString& day : days)
            out.push_back({rule, day});
    }
    return out;
}

} // namespace dravik
