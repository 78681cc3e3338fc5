#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The recurrence texts stored on expenses.
namespace recurrence {
inline const QString none = QStringLiteral("none");
inline const QString weekly = QStringLiteral("weekly");
inline const QString monthly = QStringLiteral("monthly");
inline const QString yearly = QStringLiteral("yearly");
} // namespace recurrence

// What decides when a regular payment falls.
struct RecurrenceRule {
    QString firstDay; // day key of the first payment
    QString recurrence; // one of the texts above
    std::optional<QString> until; // day key of the last day a payment may fall on
};

// A rule never yields more steps than this, counted from its first payment.
inline constexpr int maxRecurrenceSteps = 3000;

// The day keys of the rule's payments that fall in [start, end] (instants, both inclusive),
// in date order. A rule whose recurrence is "none" yields nothing; unknown recurrences
// count as monthly. A rule whose first day (or end day) is not a readable key yields
// nothing.
QStringList recurrenceDays(
    const RecurrenceRule& rule, const QDateTime& start, const QDateTime& end);

// The id of a rule's occurrence on a day: a name-based UUID (v5, URL namespace) of
// "tallo:recur:<ruleId>:<dayKey>", lower case without braces, the same on every device.
QString occurrenceId(const QString& ruleId, const QString& dayKey);

namespace detail {
// Local midnight of day `day` (1..31) of the month `months` months after the month of
// `base`, or of that month's last day when it is shorter.
QDateTime addMonthClamped(const QDate& base, int months, int day);
} // namespace detail

} // namespace dravik
