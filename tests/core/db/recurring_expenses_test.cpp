/*
 * Checks how recurring expense rules are expanded into dated occurrences. Each test builds rules,
 * projects them between two local midnights and compares the dates that come out.
 */
#include "core/db/recurring_expenses.h"
#include "core/utils/dates.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace dravik;

namespace {

Expense rule(const QString& id, const QString& spentOn, const QString& recurrence,
    std::optional<QString> until = std::nullopt)
{
    Expense e;
    e.id = id;
    e.title = QStringLiteral("Rent");
    e.note = QStringLiteral("flat");
    e.amountMinor = 5'000'000;
    e.currency = QStringLiteral("RUB");
    e.tagId = QStringLiteral("home");
    e.spentOn = spentOn;
    e.recurrence = recurrence;
    e.recurrenceUntil = std::move(until);
    return e;
}

QDateTime midnight(int y, int m, int d)
{
    return Dates::localMidnight(QDate(y, m, d));
}

} // namespace

TEST(ProjectRecurring, KeepsRuleOrderThenDateOrder)
{
    // The results keep the order of the rules, so b precedes a despite its later date. The rule
    // with recurrence none yields nothing, and the weekly one gives 5, 12, 19 and 26 March, as 2
    // April lies past the window.
    const std::vector<Expense> rules{rule("b", "2024-03-20", "monthly"),
        rule("n", "2024-03-01", "none"), rule("a", "2024-03-05", "weekly")};
    const auto projected = projectRecurring(rules, midnight(2024, 3, 1), midnight(2024, 3, 31));
    QStringList got;
    for (const auto& p : projected)
        got << p.rule.id + ":" + p.date;
    EXPECT_EQ(got,
        QStringList(
            {"b:2024-03-20", "a:2024-03-05", "a:2024-03-12", "a:2024-03-19", "a:2024-03-26"}));
}

TEST(ProjectRecurring, EachOccurrenceCarriesItsWholeRuleAndStopsOnItsEndDay)
{
    // The 31st shortens to 29 February in leap year 2024 and returns to 31 March, so the day is
    // not carried over from the shortened month. April's turn would be the 30th, one day past the
    // end day.
    const Expense rent = rule("r", "2024-01-31", "monthly", "2024-04-29");
    const auto projected = projectRecurring({rent}, midnight(2024, 1, 1), midnight(2024, 12, 31));
    QStringList days;
    for (const auto& p : projected) {
        days << p.date;
        EXPECT_EQ(p.rule, rent);
    }
    EXPECT_EQ(days, QStringList({"2024-01-31", "2024-02-29", "2024-03-31"}));
}
