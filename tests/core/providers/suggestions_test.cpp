/*
 * Checks how recent expenses become title suggestions: grouped by title without outer spaces or
 * case, ordered by group size and then recency, and cut to six. The plain tests pass
 * groupSuggestions a hand-made list; the node tests write rows through the fixture and read
 * suggestionsProvider, which also limits the rows that reach the grouping.
 */
#include "providers_fixture.h"

#include "core/providers/suggestions.h"

#include <gtest/gtest.h>

using namespace dravik;
using namespace dravik::test;

namespace {

// Newest change first, as the store hands them out.
QList<Expense> recent(std::initializer_list<std::pair<const char*, std::int64_t>> titles)
{
    QList<Expense> out;
    // Falls by one per row, so the list order and the change times agree: 1000000 for the first,
    // 999999 for the second.
    std::int64_t t = 1'000'000;
    int n = 0;
    for (const auto& [title, amount] : titles) {
        Expense e;
        e.id = QString::number(++n);
        e.title = QString::fromUtf8(title);
        e.amountMinor = amount;
        e.currency = "RUB";
        e.updatedAtMs = t--;
        out.push_back(e);
    }
    return out;
}

TEST(SuggestionsTest, CaseAndOuterSpacesMeetInOneGroupOfferedAsLatestWritten)
{
    // Five rows meet as coffee and two as такси, so coffee leads. Title and amount are those of
    // its newest row: " Coffee" with its space, and 350.
    const auto s = groupSuggestions(recent({{" Coffee", 350}, {"coffee", 300}, {"Такси", 900},
        {" Coffee", 320}, {"coffee", 310}, {" Coffee", 330}, {"такси", 800}}));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].title, " Coffee");
    EXPECT_EQ(s[0].amountMinor, 350);
    EXPECT_EQ(s[1].title, "Такси") << "Cyrillic capitals meet their lower case";
}

TEST(SuggestionsTest, UntitledAndEmptyTitlesAreNeverOffered)
{
    EXPECT_TRUE(groupSuggestions(recent({{"—", 1}, {"  ", 2}, {"", 3}, {" — ", 4}})).isEmpty());
}

TEST(SuggestionsTest, SevenSingleGroupsGiveTheSixMostRecent)
{
    // All groups have one row, so recency alone decides and "g", the oldest, falls off.
    const auto s = groupSuggestions(
        recent({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}, {"f", 1}, {"g", 1}}));
    QStringList titles;
    for (const auto& x : s)
        titles << x.title;
    EXPECT_EQ(titles, (QStringList{"a", "b", "c", "d", "e", "f"}));
}

TEST(SuggestionsTest, FrequencyBeatsRecency)
{
    // Two rows beat one newer row; the amount 2 comes from the newer of the two.
    const auto s = groupSuggestions(recent({{"new", 1}, {"old", 2}, {"old", 3}}));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].title, "old");
    EXPECT_EQ(s[0].amountMinor, 2);
}

using SuggestionsNodeTest = ProvidersTest;

TEST_F(SuggestionsNodeTest, ReadsOnlyTheLatestThreeHundredOneOffExpenses)
{
    for (int i = 0; i < 10; ++i) {
        auto c = expense(QString("old%1").arg(i), "2024-03-01", 500);
        c.title = QString("Lunch");
        put(c);
        // The clock moves between writes so that their order can be told by time.
        clock.advance(std::chrono::milliseconds(1));
    }
    for (int i = 0; i < 300; ++i) {
        auto c = expense(QString("new%1").arg(i), "2024-03-02", 100 + i);
        // Odd numbers are Tea, so both titles have 150 rows and recency breaks the tie. The last
        // row, 299, is Tea at 100 + 299 = 399.
        c.title = i % 2 ? QString("Tea") : QString("Bus");
        put(c);
        clock.advance(std::chrono::milliseconds(1));
    }
    auto rent = expense("rent", "2024-03-03", 1, "RUB", "monthly");
    rent.title = QString("Rent");
    // Written last, so its age cannot be what keeps it out; its recurrence is.
    put(rent);

    auto sub = container->listen(suggestionsProvider, {});
    const auto s = *dataOf(suggestionsProvider).value();
    ASSERT_EQ(s.size(), 2) << "Lunch lies beyond the window; the rule is never offered";
    EXPECT_EQ(s[0].title, "Tea");
    EXPECT_EQ(s[0].amountMinor, 399);
    EXPECT_EQ(s[1].title, "Bus");
}

TEST_F(SuggestionsNodeTest, GoesAsSoonAsNothingWatchesIt)
{
    {
        auto sub = container->listen(suggestionsProvider, {});
        EXPECT_TRUE(dataOf(suggestionsProvider).value()->isEmpty());
    }
    EXPECT_FALSE(container->exists(suggestionsProvider));
}

} // namespace
