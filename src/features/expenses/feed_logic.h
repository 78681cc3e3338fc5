#pragma once

#include "core/db/records.h"
#include "core/utils/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace dravik {

class AppLocalizations;

// What the home feed shows, computed from the values of the state nodes. Pure functions:
// the screen binds their results and only lays them out.
namespace feed {

// The month's one-off expenses up to today: keys after `today` (compared as text) are left
// for the upcoming card. Order is kept.
QList<Expense> feedList(const QList<Expense>& monthExpenses, const QString& today);

struct DayGroup {
    QString day; // day key
    QList<Expense> expenses; // in feed order: latest change first
};

// One group per day, newest day first; within a day the feed order is kept.
std::vector<DayGroup> groupByDay(const QList<Expense>& feed);

// "Today", "Yesterday" (the key of the instant 24 hours back), else "d MMMM, EEEE" in the
// interface language.
QString dayLabel(const QString& day, const QString& today, const QString& yesterday,
    const AppLocalizations& texts);

// The day's totals per currency in order of first appearance; empty when the day holds a
// single expense (the card then shows none).
CurrencyTotals dayTotals(const QList<Expense>& dayExpenses);

// The month totals the header shows: rub then usd, those above 0; rub with 0 when none is.
std::vector<std::pair<Currency, std::int64_t>> headerTotals(const CurrencyTotals& monthTotals);

// "Spent in December" / "Потрачено за декабрь" (the month's own name, standalone), with the
// year when it is not the year of `today` (a day key): "Spent in December 2025".
QString monthTitle(const QDate& month, const QString& today, const AppLocalizations& texts);

struct BudgetLine {
    Currency currency = Currency::rub;
    QString text;
    bool over = false;
};

// The budget items of the selected month: none unless it is the current month and a limit
// is set. Per day = left / (days in month - today's day + 1), truncated toward zero.
std::vector<BudgetLine> budgetLines(const QDate& selectedMonth, const QString& today,
    const CurrencyTotals& limits, const CurrencyTotals& monthTotals, const AppLocalizations& texts);

// Nothing in the feed and nothing upcoming (undated plans do not count).
bool isEmpty(const QList<Expense>& feed, qsizetype upcomingItemCount);

} // namespace feed
} // namespace dravik
