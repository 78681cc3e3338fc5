#pragma once

#include "core/db/records.h"
#include "core/utils/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace dravik {

class AppLocalizations;

// What the calendar shows, computed from the values of the state nodes. Pure functions: the
// screen binds their results and only lays them out and animates.
namespace calendar {

// Blank cells before day 1 of the month of `month`: weeks start on Monday in every language.
int leadingBlanks(const QDate& month);
// Cells of the month's grid: the blanks and the days, no trailing blanks.
int cellCount(const QDate& month);

// The first character upper-cased, the rest kept; an empty text stays empty.
QString capitalize(const QString& text);
// The month in the CLDR year-and-full-month skeleton yMMMM of the interface language,
// capitalised: "March 2026", "Март 2026 г.".
QString monthTitle(const QDate& month, const QString& language);
// The standalone abbreviated weekday names of the interface language, Monday to Sunday,
// upper-cased: "MON" ... "SUN", "ПН" ... "ВС".
QStringList weekdayNames(const QString& language);

// One day's content.
struct DayItems {
    QList<Expense> expenses; // the day's expenses, in the month list's order
    QList<Expense> coming; // the rules of the payments still to come that day
    QList<WishlistItem> plans; // open plans dated that day

    bool isEmpty() const { return expenses.isEmpty() && coming.isEmpty() && plans.isEmpty(); }
};

// The month on show, by day key.
class MonthItems {
public:
    // The day's content; empty lists for a day without any.
    const DayItems& day(const QString& key) const;
    QHash<QString, DayItems> days;
};

// Groups the month of `month`: its expenses by day (rows of other months, left over while
// the month list reloads, are left out); the payments of `rules` that fall in the month after
// `today` (keys compared as text); the wishlist items not purchased with a planned day.
MonthItems groupMonth(const QDate& month, const QString& today, const QList<Expense>& monthExpenses,
    const QList<Expense>& rules, const QList<WishlistItem>& wishlist);

// A cell's sums: the day's expenses and coming payments per currency, roubles first, only
// the currencies that occur.
std::vector<std::pair<Currency, std::int64_t>> cellTotals(const DayItems& day);
// The day card's sums: the day's expenses alone, currencies in order of first occurrence.
CurrencyTotals cardTotals(const DayItems& day);

// A cell's sum in the compact form with its currency's sign, as the full form places it:
// "45k ₽", "3,9к ₽", "$24", "$15.99".
QString compactWithSign(std::int64_t amountMinor, Currency currency, const QString& language);

// One cell of the grid.
struct Cell {
    int day = 0; // 0 for a leading blank
    QString key;
    bool today = false;
    bool afterToday = false; // its sums are drawn dimmed
    bool coming = false; // amber marker
    bool plans = false; // violet marker
    std::vector<std::pair<Currency, std::int64_t>> totals;

    // Totals or plans.
    bool hasContent() const { return !totals.empty() || plans; }
};

// The cells of the month of `month`, blanks first.
std::vector<Cell> monthCells(const QDate& month, const QString& today, const MonthItems& items);

// Whether the "Today" button shows: unless the month on show is the current one and the
// selected day is today.
bool todayButtonShown(const QDate& shownMonth, const QDate& currentDate, const QString& selected,
    const QString& today);

// The day the arrow keys move the selection to, `days` on from `selected` (-1 a day back,
// 7 a week on; the month may change). A selection outside the month on show starts there
// instead: at today when the month holds it, else at its first day. Empty for a month key
// that is not a day.
QString movedSelection(
    const QString& selected, const QDate& shownMonth, const QString& today, int days);

// The day card's label: "Today", "Yesterday" (the key of the instant 24 hours back), else
// the full weekday name (EEEE), capitalised.
QString dayLabel(const QString& key, const QString& today, const QString& yesterday,
    const AppLocalizations& texts);
// The day card's heading beside the day number: the label, " · " and the full month name
// in the format context (MMMM).
QString dayHeading(const QString& key, const QString& today, const QString& yesterday,
    const AppLocalizations& texts);

// The day the card shows once the month of `month` is on show: `selected` when it lies in
// that month, else today when today does, else the same day of the month (the 31st becomes
// the month's last day). So the card always names a day of the grid on show.
QString dayInMonth(const QString& selected, const QDate& month, const QString& today);

// The grid column of the side-by-side layout: 0.56 of the screen's width, within 560 to 880.
double gridColumnWidth(double screenWidth);

} // namespace calendar
} // namespace dravik
