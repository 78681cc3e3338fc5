/*
 * Turns expense records and totals into what the feed shows: which expenses are listed, how they
 * fall into day cards, and the texts of the labels, month title and budget. Nothing is stored
 * between calls, and the current day comes in as a key argument, not from a clock. Day keys are
 * filtered and sorted as plain text, so their text order has to be their date order.
 */
#include "features/expenses/feed_logic.h"

#include "core/utils/dates.h"
#include "l10n/app_localizations.h"
#include "presentation/date_text.h"

#include <algorithm>
#include <map>

namespace dravik::feed {

QList<Expense> feedList(const QList<Expense>& monthExpenses, const QString& today)
{
    QList<Expense> out;
    out.reserve(monthExpenses.size());
    for (const Expense& e : monthExpenses)
        if (e.spentOn.compare(today) <= 0)
            out.append(e);
    return out;
}

std::vector<DayGroup> groupByDay(const QList<Expense>& feed)
{
    // Holds positions and not pointers, because `groups` may move its elements as it grows.
    std::map<QString, qsizetype> index;
    std::vector<DayGroup> groups;
    for (const Expense& e : feed) {
        auto [it, added] = index.try_emplace(e.spentOn, qsizetype(groups.size()));
        if (added)
            groups.push_back(DayGroup{e.spentOn, {}});
        groups[it->second].expenses.append(e);
    }
    std::stable_sort(groups.begin(), groups.end(),
        [](const DayGroup& a, const DayGroup& b) { return a.day.compare(b.day) > 0; });
    return groups;
}

QString dayLabel(const QString& day, const QString& today, const QString& yesterday,
    const AppLocalizations& texts)
{
    if (day == today)
        return texts.today();
    if (day == yesterday)
        return texts.yesterday();
    // A key that does not parse as a day is shown as it stands.
    const auto date = Dates::parseDay(day);
    return date ? formatDateOfYear(*date, QStringLiteral("d MMMM, EEEE"),
               QStringLiteral("d MMMM yyyy, EEEE"), today, texts.localeName())
                : day;
}

CurrencyTotals dayTotals(const QList<Expense>& dayExpenses)
{
    CurrencyTotals totals;
    if (dayExpenses.size() < 2)
        return totals;
    for (const Expense& e : dayExpenses)
        totals.add(e.currency, e.amountMinor);
    return totals;
}

std::vector<std::pair<Currency, std::int64_t>> headerTotals(const CurrencyTotals& monthTotals)
{
    std::vector<std::pair<Currency, std::int64_t>> out;
    for (Currency c : allCurrencies)
        if (monthTotals.get(c) > 0)
            out.emplace_back(c, monthTotals.get(c));
    if (out.empty())
        out.emplace_back(Currency::rub, 0);
    return out;
}

QString monthTitle(const QDate& month, const QString& today, const AppLocalizations& texts)
{
    // The standalone (nominative) name: "за январь", not the "за января" of a date.
    return texts.spentIn(formatDateOfYear(
        month, QStringLiteral("LLLL"), QStringLiteral("LLLL yyyy"), today, texts.localeName()));
}

std::vector<BudgetLine> budgetLines(const QDate& selectedMonth, const QString& today,
    const CurrencyTotals& limits, const CurrencyTotals& monthTotals, const AppLocalizations& texts)
{
    std::vector<BudgetLine> out;
    const auto todayDate = Dates::parseDay(today);
    if (!todayDate || limits.isEmpty())
        return out;
    if (Dates::key(Dates::monthStart(selectedMonth)) != Dates::key(Dates::monthStart(*todayDate)))
        return out;
    const std::int64_t daysInMonth = Dates::monthEnd(selectedMonth).date().day();
    // Today counts as a day left, and both dates lie in the same month here, so the divisor is at
    // least 1. On the 20th of a 31-day month it is 31 - 20 + 1 = 12, and 10000 left gives 833 a
    // day.
    const std::int64_t daysLeft = daysInMonth - todayDate->day() + 1;
    for (const auto& [currency, limit] : limits) {
        // A limit used up exactly leaves 0, which is not over. With a limit of 5000 and 6200 spent
        // this is -1200, negated below to print as a positive amount.
        const std::int64_t left = limit - monthTotals.get(currency);
        BudgetLine line{currency, {}, left < 0};
        if (line.over) {
            line.text = texts.overBudget(Money::format(-left, currency));
        } else {
            // C++ division truncates toward zero, as the per-day figure wants.
            line.text = texts.budgetLeft(
                Money::format(left, currency), Money::format(left / daysLeft, currency));
        }
        out.push_back(std::move(line));
    }
    return out;
}

bool isEmpty(const QList<Expense>& feed, qsizetype upcomingItemCount)
{
    return feed.isEmpty() && upcomingItemCount == 0;
}

} // namespace dravik::feed
