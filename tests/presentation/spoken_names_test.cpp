/*
 * Checks the sentences that stand for a list row or a labelled total when it is read aloud. Parts
 * are joined in a fixed order and an empty part takes its separator with it, so no stray comma or
 * colon is left. Expense rows take the word for recurrence from the given language; the labelled
 * and upcoming texts get their words from the caller.
 */
#include "presentation/spoken_names.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

Expense row(const QString& title, std::int64_t amount, const QString& currency,
    const QString& recurrence = QStringLiteral("none"), const QString& note = {})
{
    Expense e;
    e.title = title;
    e.amountMinor = amount;
    e.currency = currency;
    e.recurrence = recurrence;
    e.note = note;
    return e;
}

TEST(SpokenNames, ExpenseRowReadsTitleAmountTagMarkAndNote)
{
    const AppLocalizations& en = lookupAppLocalizations(QStringLiteral("en"));
    const AppLocalizations& ru = lookupAppLocalizations(QStringLiteral("ru"));
    // 125000 minor units read as 1 250 roubles, with a no-break space between the thousands.
    const QString rub = QStringLiteral("1\u00A0250 \u20BD");
    struct Case {
        Expense expense;
        QString tag;
        const AppLocalizations& texts;
        QString expected;
    };
    const Case cases[] = {
        {row("Bread", 125000, "RUB"), "Food", en, "Bread, " + rub + ", Food"},
        {row("Netflix", 999, "USD", "monthly", "family plan"), "", en,
            "Netflix, $9.99, recurring, family plan"},
        {row("Аренда", 125000, "RUB", "monthly"), QString::fromUtf8("Дом"), ru,
            QString::fromUtf8("Аренда, ") + rub + QString::fromUtf8(", Дом, повтор")},
        // The untitled mark is not read out.
        {row("\u2014", 125000, "RUB"), "", en, rub},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spoken::expenseRow(c.expense, c.tag, c.texts), c.expected)
            << c.expected.toStdString();
}

TEST(SpokenNames, LabelledAndUpcomingLeaveEmptyPartsOut)
{
    EXPECT_EQ(spoken::labelled("Total", {"100 \u20BD", "$5.00"}), "Total: 100 \u20BD, $5.00");
    // With no values the colon goes too.
    EXPECT_EQ(spoken::labelled("Upcoming", {}), "Upcoming");
    EXPECT_EQ(spoken::upcomingRow("12 Mar", "Plan", "Bike", ""), "12 Mar, Plan, Bike");
    // An empty title in the middle must not leave two commas in a row.
    EXPECT_EQ(spoken::upcomingRow("12 Mar", "Scheduled expense", "", "$5.00"),
        "12 Mar, Scheduled expense, $5.00");
}

} // namespace
} // namespace dravik
