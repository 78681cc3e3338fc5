#pragma once

#include "core/db/records.h"
#include "core/utils/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace dravik {

class AppLocalizations;

// The plans section's rules, apart from drawing: grouping, totals, the texts of its tiles,
// and the change sets of its two sheets.
namespace plans {

inline constexpr int kPriorities = 3;

// The priority an item is listed under: 1 to 3 as they are; anything else (a row from another
// device) under the nearest of them, so that it is never left out of every section.
int listedPriority(std::int64_t priority);

// "Must do", "Should do", "Nice to have" for 1, 2, 3 (by listedPriority).
QString priorityLabel(std::int64_t priority, const AppLocalizations& texts);

// The node's items split into open ones per listed priority (index 0 for priority 1) and
// purchased ones, each keeping the node's order.
struct Grouped {
    std::array<QList<WishlistItem>, kPriorities> open;
    QList<WishlistItem> purchased;
    int openCount() const;
};
Grouped group(const QList<WishlistItem>& items);

// The sums of one priority: per currency, in the order the currencies first occur among
// its items with an amount.
struct PriorityTotal {
    int priority = 2;
    QList<std::pair<Currency, std::int64_t>> sums;
};
// The totals of the open items of each priority, 1 to 3; a priority without any amount
// greater than 0 is left out.
QList<PriorityTotal> priorityTotals(const QList<WishlistItem>& open);
// "45 000 ₽ + $120".
QString totalsText(const PriorityTotal& total);

// The amount field's text of an amount: 150050 -> "1500.50", 150000 -> "1500", 0 -> "".
QString amountText(std::int64_t amountMinor);

// The next day of a rule: its first occurrence from `now` to 500 days later. Occurrences fall
// on local midnight, so one today is already past. Nothing once its end has passed.
std::optional<QString> nextDay(const Expense& rule, const QDateTime& now);
// "Monthly · next — 5 April · Until 1 Jan 2027", the parts that apply.
QString ruleDetails(const Expense& rule, const QDateTime& now, const AppLocalizations& texts);
// "12 April · note", either alone, or "" when the item has neither; a day of another year
// than `today`'s (a day key) names it: "12 April 2027".
QString wishDetails(const WishlistItem& item, const QString& today, const QString& language);

// The add-plan sheet's date button: "Date" without a day, else "d MMMM" ("d MMMM yyyy" in
// another year than `today`'s).
QString plannedDayLabel(
    const std::optional<QString>& plannedOn, const QString& today, const AppLocalizations& texts);

// The add-plan date picker's range, as day keys: it takes in the planned day, so an old plan
// opens at its own day and keeps it.
struct PickerRange {
    QString from;
    QString initial;
    QString to;
};
PickerRange plannedDayRange(const std::optional<QString>& plannedOn, const QDate& today);

// What the add-plan sheet holds when Save is pressed.
struct PlanFields {
    QString title;
    QString amount;
    QString note;
    Currency currency = Currency::rub;
    std::int64_t priority = 2;
    std::optional<QString> tagId;
    std::optional<QString> plannedOn;
};
// The change set of a save, or nothing when the title is blank. `edit` keeps the edited
// item's id and purchased flag; otherwise `newId` makes one and the plan is open. An amount
// that does not parse is stored as 0.
std::optional<WishlistItemsCompanion> buildPlan(const PlanFields& fields,
    const std::optional<WishlistItem>& edit, const std::function<QString()>& newId,
    std::int64_t nowMs);

// The two rows of a purchase of `item` for the amount text on `day`: the ordinary expense
// and the item marked purchased (keeping its own amount, or taking the one paid when it had
// none). Nothing when the amount does not parse or is 0.
struct Purchase {
    ExpensesCompanion expense;
    WishlistItemsCompanion item;
};
std::optional<Purchase> buildPurchase(const WishlistItem& item, const QString& amount,
    const QString& day, const std::function<QString()>& newId, std::int64_t nowMs);

// The purchase sheet's date button: "Today", else "d MMM".
QString purchaseDayLabel(const QString& day, const QString& today, const AppLocalizations& texts);

// A random version-4 UUID, lower case, without braces.
QString newId();

} // namespace plans
} // namespace dravik
