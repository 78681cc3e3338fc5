#pragma once

#include "core/db/records.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace dravik {

// The recurrence texts stored on expenses.
namespace recurrence {
inline const QString none = QStringLiteral("none");
inline const QString weekly = QStringLiteral("weekly");
inline const QString monthly = QStringLiteral("monthly");
inline const QString yearly = QStringLiteral("yearly");
} // namespace recurrence

// One computed (not stored) occurrence of a regular payment.
struct ProjectedExpense {
    Expense rule;
    QString date; // day key

    bool operator==(const ProjectedExpense&) const = default;
};

// A rule never yields more steps than this, counted from its first payment.
inline constexpr int maxRecurrenceSteps = 3000;

// Every occurrence of every rule that falls in [start, end] (instants, both inclusive), in
// rule order and, within a rule, in date order. Rules whose recurrence is "none" are passed
// over; unknown recurrences count as monthly. A rule whose first day (or end day) is not a
// readable key yields nothing.
std::vector<ProjectedExpense> projectRecurring(
    const std::vector<Expense>& rules, const QDateTime& start, const QDateTime& end);

// The id of a rule's occurrence on a day: a name-based UUID (v5, URL namespace) of
// "tallo:recur:<ruleId>:<dayKey>", lower case without braces, the same on every device.
QString occurrenceId(const QString& ruleId, const QString& dayKey);

namespace detail {
// Local midnight of day `day` (1..31) of the month `months` months after the month of
// `base`, or of that month's last day when it is shorter.
QDateTime addMonthClamped(const QDate& base, int months, int day);
} // namespace detail

} // namespace dravik
