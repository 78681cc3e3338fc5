/*
 * Checks the calendar's date, money and text rules by calling plain functions. The current day is
 * passed in as an argument, so the results do not depend on when the tests run. The tests of cell
 * contents go in two steps: groupMonth sorts expenses, recurring rules and plans into days, and
 * monthCells turns that result into cells, which are then looked up by day number. Days travel as
 * ISO text, months as a QDate whose day of the month need not be the first.
 */
#include "features/calendar/calendar_logic.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <string>

namespace dravik::calendar {
namespace {

// The amount is in minor units, so 25000 stands for 250 roubles. A recurrence other than "none"
// makes the expense usable as a rule whose day is the first payment.
Expense expense(const QString& day, std::int64_t amount,
    const QString& currency = QStringLiteral("RUB"),
    const QString& recurrence = QStringLiteral("none"))
{
    Expense e;
    // Built from day, amount and currency only: two expenses that differ just in recurrence would
    // share an id.
    e.id = day + QString::number(amount) + currency;
    e.title = QStringLiteral("Item");
    e.amountMinor = amount;
    e.currency = currency;
    e.spentOn = day;
    e.recurrence = recurrence;
    return e;
}

// Without a day the id becomes "plan-none", so two undated plans in one list would collide.
WishlistItem plan(const std::optional<QString>& day, bool purchased = false)
{
    WishlistItem w;
    w.id = QStringLiteral("plan-") + day.value_or(QStringLiteral("none"));
    w.title = QStringLiteral("Lamp");
    w.plannedOn = day;
    w.purchased = purchased;
    return w;
}

// The reference points into the vector passed in, so that vector must be a named one that outlives
// the result. Asking for day 0 would give the first leading blank, if there is one.
const Cell& cellOf(const std::vector<Cell>& cells, int day)
{
    for (const Cell& c : cells)
        if (c.day == day)
            return c;
    // GoogleTest turns the exception into a failure of the running test, and there is no cell to
    // return a reference to.
    throw std::runtime_error("no such day");
}

// Blanks are the ISO weekday of the 1st minus one, and cells are blanks plus the days of the
// month. March 2026 starts on a Sunday, weekday 7, which gives 6 blanks and 6 + 31 = 37 cells.
TEST(CalendarGrid, WeeksStartOnMondayWithoutTrailingBlanks)
{
    struct Row {
        QDate month;
        int blanks;
        int cells;
    };
    const Row rows[] = {
        {QDate(2025, 12, 1), 0, 31}, // starts on a Monday
        {QDate(2026, 3, 10), 6, 37}, // starts on a Sunday; any day of the month will do
        {QDate(2026, 2, 1), 6, 34}, // a Sunday and 28 days: five rows, the last holding six
        {QDate(2024, 2, 1), 3, 32}, // a Thursday in a leap year
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.month.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(leadingBlanks(r.month), r.blanks);
        EXPECT_EQ(cellCount(r.month), r.cells);
        // A today far from the months tested and no items leave only the layout to compare.
        const auto cells = monthCells(r.month, QStringLiteral("2000-01-01"), {});
        // Must stop the test on a mismatch, since the checks below index by these counts.
        ASSERT_EQ(int(cells.size()), r.cells);
        for (int i = 0; i < r.blanks; ++i)
            EXPECT_EQ(cells[std::size_t(i)].day, 0);
        EXPECT_EQ(cells[std::size_t(r.blanks)].day, 1);
        EXPECT_EQ(cells.back().day, r.month.daysInMonth());
        // Steps from the row's own day to the month's last: 10 March plus 31 - 10 = 21 days is 31
        // March.
        EXPECT_EQ(cells.back().key,
            r.month.addDays(r.month.daysInMonth() - r.month.day()).toString(Qt::ISODate));
    }
}

// The button hides only when both conditions hold. The second check breaks the selection, the
// third the month on show.
TEST(CalendarGrid, TodayButtonShowsUnlessTodayIsSelectedInTheCurrentMonth)
{
    const QDate now(2026, 3, 18);
    const QString today = QStringLiteral("2026-03-18");
    EXPECT_FALSE(todayButtonShown(QDate(2026, 3, 1), now, today, today));
    EXPECT_TRUE(todayButtonShown(QDate(2026, 3, 1), now, QStringLiteral("2026-03-05"), today));
    EXPECT_TRUE(todayButtonShown(QDate(2026, 4, 1), now, today, today));
}

TEST(CalendarGrid, PaymentsStillToComeAreMarkedAndDimmedAndPlansMarkedWhenOpenAndDated)
{
    const QDate march(2026, 3, 1);
    const QString today = QStringLiteral("2026-03-18");
    // Monthly from the 18th (today) and from the 19th (tomorrow); a weekly one from the 4th.
    const QList<Expense> rules = {
        expense(
            QStringLiteral("2026-01-18"), 100000, QStringLiteral("RUB"), QStringLiteral("monthly")),
        expense(QStringLiteral("2026-02-19"), 4500000, QStringLiteral("RUB"),
            QStringLiteral("monthly")),
        expense(QStringLiteral("2026-03-04"), 299, QStringLiteral("USD"), QStringLiteral("weekly")),
    };
    const QList<WishlistItem> plans = {plan(QStringLiteral("2026-03-20")),
        plan(QStringLiteral("2026-03-21"), true), plan(std::nullopt)};
    // The month's own expense list is empty, so the sums in the cells can come only from the
    // rules.
    const MonthItems items = groupMonth(march, today, {}, rules, plans);
    const auto cells = monthCells(march, today, items);

    // Two rules meet on the 18th, the monthly one and the weekly one (4, 11, 18, 25). A payment
    // counts as coming strictly after today, so neither marks the cell nor adds to its sum.
    const Cell& due = cellOf(cells, 18);
    EXPECT_FALSE(due.coming);
    EXPECT_TRUE(due.totals.empty());
    EXPECT_TRUE(due.today);
    EXPECT_FALSE(due.afterToday);
    EXPECT_FALSE(cellOf(cells, 11).coming); // a weekly payment already behind

    const Cell& tomorrow = cellOf(cells, 19);
    EXPECT_TRUE(tomorrow.coming);
    EXPECT_TRUE(tomorrow.afterToday);
    ASSERT_EQ(tomorrow.totals.size(), 1u);
    EXPECT_EQ(tomorrow.totals[0], std::make_pair(Currency::rub, std::int64_t(4500000)));
    EXPECT_TRUE(cellOf(cells, 25).coming); // the weekly one, still to come

    EXPECT_TRUE(cellOf(cells, 20).plans);
    EXPECT_TRUE(cellOf(cells, 20).hasContent());
    EXPECT_FALSE(cellOf(cells, 21).plans); // purchased
    EXPECT_EQ(items.day(QStringLiteral("2026-03-20")).plans.size(), 1);
}

// For the 12th, roubles are 25000 + 1 = 25001, the lowercase code counting as RUB. Dollars are
// 1599 plus the coming payment of 401, which makes 2000. Roubles lead although a dollar expense is
// first in the list.
TEST(CalendarGrid, CellSumsAddExpensesAndComingPaymentsPerCurrencyRoublesFirst)
{
    const QDate march(2026, 3, 1);
    const QString today = QStringLiteral("2026-03-10");
    const QList<Expense> monthList = {
        expense(QStringLiteral("2026-03-12"), 1599, QStringLiteral("USD")),
        expense(QStringLiteral("2026-03-12"), 25000),
        expense(QStringLiteral("2026-03-12"), 1, QStringLiteral("usd")), // any other code is RUB
        expense(QStringLiteral("2026-03-05"), 700),
        expense(QStringLiteral("2026-02-28"), 999), // left over from the month before
    };
    // Falls on 12 March, two days after today, so it is still to come and belongs in the cell's
    // sum.
    const QList<Expense> rules = {expense(
        QStringLiteral("2026-02-12"), 401, QStringLiteral("USD"), QStringLiteral("monthly"))};
    const MonthItems items = groupMonth(march, today, monthList, rules, {});
    const auto cells = monthCells(march, today, items);

    using Sums = std::vector<std::pair<Currency, std::int64_t>>;
    EXPECT_EQ(cellOf(cells, 12).totals, (Sums{{Currency::rub, 25001}, {Currency::usd, 2000}}));
    EXPECT_EQ(cellOf(cells, 5).totals, (Sums{{Currency::rub, 700}}));
    EXPECT_TRUE(cellOf(cells, 6).totals.empty());
    EXPECT_FALSE(cellOf(cells, 6).hasContent());
    EXPECT_TRUE(items.day(QStringLiteral("2026-02-28")).isEmpty());

    // The card's sums leave payments out and keep the order of first occurrence.
    const CurrencyTotals card = cardTotals(items.day(QStringLiteral("2026-03-12")));
    // Dollars come first here because the 1599 expense heads the list, and they stay at 1599
    // without the 401 payment.
    ASSERT_EQ(card.size(), 2u);
    EXPECT_EQ(card.entries()[0], std::make_pair(Currency::usd, std::int64_t(1599)));
    EXPECT_EQ(card.entries()[1], std::make_pair(Currency::rub, std::int64_t(25001)));
}

TEST(CalendarTexts, TitlesWeekdaysAndDayLabelsInBothLanguages)
{
    EXPECT_EQ(capitalize(QString()), QString());
    EXPECT_EQ(capitalize(QStringLiteral("март")), QStringLiteral("Март"));
    EXPECT_EQ(monthTitle(QDate(2026, 3, 18), QStringLiteral("en")), QStringLiteral("March 2026"));
    EXPECT_EQ(monthTitle(QDate(2026, 3, 18), QStringLiteral("ru")),
        QStringLiteral("Март 2026\u202Fг.")); // CLDR: a narrow no-break space
    EXPECT_EQ(weekdayNames(QStringLiteral("en")),
        QStringList({"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}));
    EXPECT_EQ(weekdayNames(QStringLiteral("ru")),
        QStringList({"ПН", "ВТ", "СР", "ЧТ", "ПТ", "СБ", "ВС"}));

    const QString today = QStringLiteral("2026-03-18");
    const QString yesterday = QStringLiteral("2026-03-17");
    const AppLocalizations& en = appLocalizationsOrEnglish(QStringLiteral("en"));
    const AppLocalizations& ru = appLocalizationsOrEnglish(QStringLiteral("ru"));
    // The weekday gives way to a word for today or yesterday. Russian headings take the month's
    // genitive, "марта", where the title above has the nominative.
    EXPECT_EQ(dayHeading(today, today, yesterday, en), QStringLiteral("Today · March"));
    EXPECT_EQ(dayHeading(yesterday, today, yesterday, ru), QStringLiteral("Вчера · марта"));
    EXPECT_EQ(dayHeading(QStringLiteral("2026-03-11"), today, yesterday, ru),
        QStringLiteral("Среда · марта"));
    EXPECT_EQ(
        dayLabel(QStringLiteral("2026-04-02"), today, yesterday, en), QStringLiteral("Thursday"));
    // The year is added because the day's year, 2025, is not today's.
    EXPECT_EQ(dayHeading(QStringLiteral("2025-12-03"), today, yesterday, en),
        QStringLiteral("Wednesday · December 2025"));
}

// Large sums are cut to thousands with one decimal at most: 390050 is 3900.50 roubles and reads
// 3,9 thousand. Smaller ones keep their cents unless these are zero. The language sets the decimal
// mark and the letter for thousands, while the currency sets the side of its sign.
TEST(CalendarGrid, CellSumsWithTheirSignAsTheFullFormPlacesIt)
{
    struct Case {
        std::int64_t minor;
        Currency currency;
        const char* language;
        QString expected;
    };
    const Case cases[] = {
        {4500000, Currency::rub, "en", "45k \u20BD"},
        {390050, Currency::rub, "ru", "3,9\u043A \u20BD"},
        {2400, Currency::usd, "en", "$24"},
        {1599, Currency::usd, "ru", "$15,99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compactWithSign(c.minor, c.currency, QString::fromLatin1(c.language)), c.expected)
            << c.minor;
}

// The order of the rules matters. A selection already in the month stays, even when today is in
// that month too; otherwise today wins in its own month; otherwise the day number is kept and cut
// to the month's length, so 31 March becomes 30 April.
TEST(CalendarSelection, TheSelectedDayStaysInTheMonthOnShow)
{
    struct Case {
        const char* selected;
        QDate month;
        const char* today;
        const char* expected;
    };
    const Case cases[] = {
        {"2026-03-10", QDate(2026, 3, 1), "2026-03-15", "2026-03-10"}, // already there
        {"2026-03-10", QDate(2026, 4, 1), "2026-03-15", "2026-04-10"}, // the same day
        {"2026-04-10", QDate(2026, 3, 1), "2026-03-15", "2026-03-15"}, // today's month: today
        {"2026-03-31", QDate(2026, 4, 1), "2026-03-15", "2026-04-30"}, // clamped
        {"2026-01-30", QDate(2028, 2, 1), "2026-03-15", "2028-02-29"}, // a leap February
        {"2026-12-31", QDate(2027, 1, 1), "2026-12-31", "2027-01-31"}, // over the year
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            dayInMonth(QString::fromLatin1(c.selected), c.month, QString::fromLatin1(c.today)),
            QString::fromLatin1(c.expected))
            << c.selected << " in " << c.month.toString(Qt::ISODate).toStdString();
}

// The share is 0.56: 1500 gives 840, while 2000 would give 1120 and is held at 880.
TEST(CalendarLayout, GridColumnIsASharePartOfTheWidthWithinBounds)
{
    EXPECT_DOUBLE_EQ(gridColumnWidth(1000), 560);
    EXPECT_DOUBLE_EQ(gridColumnWidth(1500), 840);
    EXPECT_DOUBLE_EQ(gridColumnWidth(2000), 880);
}

// Steps are in days, one for a neighbour and seven for a week, and may leave the month: 29 March
// plus 7 is 5 April. When the selection is empty or outside the month on show, the step is not
// applied at all and the key only picks a starting day.
TEST(CalendarKeys, ArrowStepsCrossMonthEndsAndStartInTheMonthOnShow)
{
    const QDate march(2026, 3, 1);
    const struct {
        const char* selected;
        QDate month;
        const char* today;
        int days;
        const char* expected;
    } cases[] = {
        {"2026-03-15", march, "2026-03-15", 1, "2026-03-16"},
        {"2026-03-15", march, "2026-03-15", -7, "2026-03-08"},
        {"2026-03-31", march, "2026-03-15", 1, "2026-04-01"},
        {"2026-03-01", march, "2026-03-15", -1, "2026-02-28"},
        {"2026-03-29", march, "2026-03-15", 7, "2026-04-05"},
        {"2024-02-29", QDate(2024, 2, 1), "2026-03-15", 7, "2024-03-07"},
        // A selection of another month: the first key lands on today, or on day 1.
        {"2026-01-10", march, "2026-03-15", 1, "2026-03-15"},
        {"2026-01-10", QDate(2026, 5, 1), "2026-03-15", -7, "2026-05-01"},
        {"", march, "2026-03-15", 1, "2026-03-15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(movedSelection(c.selected, c.month, c.today, c.days), QLatin1String(c.expected))
            << c.selected << " " << c.days;
    // An invalid month gives no day. The comparison does not tell a null string from an empty one.
    EXPECT_EQ(movedSelection("2026-03-15", QDate(), "2026-03-15", 1), QString());
}

} // namespace
} // namespace dravik::calendar
