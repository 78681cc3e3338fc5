/*
 * Checks the arithmetic behind the statistics screen without a session or a store. Lists of
 * expenses and tags are built by hand and passed with a fixed today to stats::cards, which gives
 * one card per currency with its total, planned sum and a bar for each tag group. Some tests pass
 * the result on to statsCardRows to check the texts, icons and colours a person sees. The rest
 * take the smaller rules one at a time: grouping, shares, layout by width and month names.
 */
#include "features/stats/stats_logic.h"

#include "core/theme/palette.h"
#include "features/stats/stats_model.h"
#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dravik {
namespace {

// Handed to the functions under test, so no result here depends on the real date.
const QString kToday = QStringLiteral("2026-03-18");

// The id doubles as the title, and the defaults give roubles spent today, so a test spells out
// only what it is about.
Expense spent(const QString& id, std::int64_t amount, const std::optional<QString>& tagId,
    const QString& currency = QStringLiteral("RUB"), const QString& day = kToday)
{
    Expense e;
    e.id = id;
    e.title = id;
    e.amountMinor = amount;
    e.currency = currency;
    e.tagId = tagId;
    e.spentOn = day;
    return e;
}

Tag tag(const QString& id, const QString& name, const QString& color = QStringLiteral("#FF8A65"),
    const QString& icon = QStringLiteral("food"))
{
    Tag t;
    t.id = id;
    t.name = name;
    t.color = color;
    t.icon = icon;
    return t;
}

// Wraps a literal as the optional that tag ids are held in, so it can stand beside nullopt in the
// same list.
std::optional<QString> id(const char* s)
{
    return QString::fromLatin1(s);
}

TEST(StatsGroups, LargestFirstWithSharesAndStaggeredDelays)
{
    const QList<Tag> tags = {tag("food", "Food"), tag("home", "Home"), tag("fun", "Fun")};
    // Met in the order fun, home, food: drawn by sum.
    const QList<Expense> month = {spent("1", 15000, id("fun")), spent("2", 30000, id("home")),
        spent("3", 50000, id("food")), spent("4", 5000, id("fun"))};
    const auto cards = stats::cards(month, kToday, {}, tags);
    ASSERT_EQ(cards.size(), 1);
    const stats::Card& card = cards.front();
    EXPECT_EQ(card.currency, Currency::rub);
    EXPECT_EQ(card.total, 100000);
    EXPECT_EQ(card.planned, 0);
    ASSERT_EQ(card.bars.size(), 3);
    // The two "fun" expenses join into 15000 + 5000 = 20000, and 20000 of 100000 is a share of
    // 0.2. The delay grows by 70 ms with each place in the drawn order: 0, 70, 140.
    const struct {
        const char* tag;
        std::int64_t amount;
        double share;
        int delay;
    } want[] = {{"food", 50000, 0.5, 0}, {"home", 30000, 0.3, 70}, {"fun", 20000, 0.2, 140}};
    for (int i = 0; i < 3; ++i) {
        const stats::Bar& bar = card.bars.at(i);
        SCOPED_TRACE(i);
        // Stops before the optional tag is read in the next check.
        ASSERT_TRUE(bar.tag);
        EXPECT_EQ(bar.tag->id, QString::fromLatin1(want[i].tag));
        EXPECT_EQ(bar.amount, want[i].amount);
        EXPECT_DOUBLE_EQ(bar.share, want[i].share);
        EXPECT_EQ(bar.delayMs, want[i].delay);
    }
}

TEST(StatsGroups, EqualSumsKeepTheOrderFirstMet)
{
    // The store's order: latest day first. "b" is met first, then the untagged ones, then "a".
    const QList<Expense> spentList = {spent("1", 100, id("b")), spent("2", 60, std::nullopt),
        spent("3", 100, id("a")), spent("4", 40, std::nullopt), spent("5", 300, id("c"))};
    // The untagged expenses add up to 60 + 40 = 100 and so tie with "b" and "a". Only the order of
    // first meeting separates the three, so the sort has to keep equal sums in place.
    const QList<stats::TagGroup> want
        = {{id("c"), 300}, {id("b"), 100}, {std::nullopt, 100}, {id("a"), 100}};
    EXPECT_EQ(stats::groupByTag(spentList, Currency::rub), want);
}

TEST(StatsGroups, UntaggedAndDeletedTagStayApartBothLabelledNoTag)
{
    // "gone" is no longer among the live tags.
    const QList<Expense> month = {
        spent("1", 700, std::nullopt), spent("2", 300, id("gone")), spent("3", 1000, id("food"))};
    const QList<Tag> tags = {tag("food", "Food", "#4DB6AC", "food")};
    const auto cards = stats::cards(month, kToday, {}, tags);
    ASSERT_EQ(cards.size(), 1);
    const auto& bars = cards.front().bars;
    ASSERT_EQ(bars.size(), 3);
    // Ordered by sum, 1000, 700, 300, so the untagged group is second and the deleted tag third.
    EXPECT_EQ(bars[1].tagId, std::nullopt);
    EXPECT_EQ(bars[2].tagId, id("gone"));
    // The id is kept though no live tag matches it; that is what holds this group apart from the
    // untagged one.
    EXPECT_EQ(bars[2].tag, std::nullopt);

    for (const char* language : {"en", "ru"}) {
        const AppLocalizations& texts = lookupAppLocalizations(QString::fromLatin1(language));
        const auto rows = statsCardRows(cards, QStringLiteral("2026-03-01"), texts);
        ASSERT_EQ(rows.size(), 1);
        const auto& shown = rows.front().bars;
        ASSERT_EQ(shown.size(), 3);
        EXPECT_EQ(shown[0].label, QStringLiteral("Food"));
        EXPECT_EQ(shown[0].iconKey, QStringLiteral("food"));
        EXPECT_EQ(shown[0].color, hexToColor(QStringLiteral("#4DB6AC")));
        for (int i : {1, 2}) {
            // Neither group has a tag to take a name, icon or colour from, so both get the
            // language's own "no tag" text, an empty icon key and the muted colour.
            EXPECT_EQ(shown[i].label, texts.noTag()) << language;
            EXPECT_EQ(shown[i].iconKey, QString());
            EXPECT_EQ(shown[i].color, QColor::fromRgba(colors::muted));
        }
        // Two bars of their own, told apart by key.
        EXPECT_NE(shown[1].key, shown[2].key);
    }
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("ru")).noTag(), QStringLiteral("Без тега"));
}

TEST(StatsCards, OnlyExactCodesAndOnlyDaysUpToTodayCount)
{
    const QString tomorrow = QStringLiteral("2026-03-19");
    const QList<Expense> month = {
        spent("rub", 1000, std::nullopt, "RUB"),
        spent("usd", 250, std::nullopt, "USD"),
        spent("lower", 7000, std::nullopt, "usd"),
        spent("euro", 9000, std::nullopt, "EUR"),
        spent("blank", 3000, std::nullopt, ""),
        spent("later", 4000, std::nullopt, "RUB", tomorrow),
        spent("earlier", 500, std::nullopt, "RUB", "2026-03-01"),
    };
    const auto cards = stats::cards(month, kToday, {}, {});
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].currency, Currency::rub);
    // 1000 + 500; the 4000 dated tomorrow is left out.
    EXPECT_EQ(cards[0].total, 1500);
    EXPECT_EQ(cards[1].currency, Currency::usd);
    // The lower-case "usd" does not count as dollars, or this would be 7250.
    EXPECT_EQ(cards[1].total, 250);
    // This list is filtered by day alone: of seven expenses only tomorrow's drops out, and odd
    // currency codes stay in.
    EXPECT_EQ(stats::spentList(month, kToday).size(), 6);
}

TEST(StatsCards, OnlyPlannedGivesACardWithTotalZeroAndNoBars)
{
    // Planned sums come from the caller. The dollars are added first to show that the order of
    // adding does not decide the order of the cards.
    CurrencyTotals planned;
    planned.add(Currency::usd, 4999);
    planned.add(Currency::rub, 120000);
    // Dated after today: planned, not spent.
    const QList<Expense> month
        = {spent("later", 120000, id("food"), "RUB", QStringLiteral("2026-03-25"))};
    const auto cards = stats::cards(month, kToday, planned, {tag("food", "Food")});
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0].currency, Currency::rub); // roubles first, whatever the totals' order
    for (const stats::Card& c : cards) {
        EXPECT_EQ(c.total, 0);
        EXPECT_TRUE(c.bars.isEmpty());
    }
    // Taken from the totals only: the later expense of 120000 in the month's list is not added on
    // top, which would make 240000.
    EXPECT_EQ(cards[0].planned, 120000);
    EXPECT_EQ(cards[1].planned, 4999);

    const auto rows = statsCardRows(
        cards, QStringLiteral("2026-03-01"), lookupAppLocalizations(QStringLiteral("en")));
    EXPECT_EQ(rows[0].title, QStringLiteral("Total · RUB"));
    EXPECT_EQ(rows[0].totalText, Money::format(0, Currency::rub));
    EXPECT_EQ(rows[0].plannedText, Money::format(120000, Currency::rub));
    EXPECT_EQ(rows[1].plannedText, QStringLiteral("$49.99"));
}

TEST(StatsCards, NothingSpentOrPlannedIsNoCard)
{
    // A planned amount of 0 is present in the totals here, yet it must count as nothing planned.
    CurrencyTotals zero;
    zero.add(Currency::usd, 0);
    EXPECT_TRUE(stats::cards({}, kToday, {}, {}).isEmpty());
    EXPECT_TRUE(stats::cards({}, kToday, zero, {}).isEmpty());
    // Expenses of the day after only: planned elsewhere, nothing spent.
    EXPECT_TRUE(
        stats::cards({spent("later", 100, std::nullopt, "RUB", "2026-03-19")}, kToday, {}, {})
            .isEmpty());
    // Spent and summing to 0 is still a card.
    const auto even
        = stats::cards({spent("a", 500, std::nullopt), spent("b", -500, id("x"))}, kToday, {}, {});
    // What matters is that something was spent, not that the sum differs from 0: 500 and -500
    // cancel out but keep their two bars.
    ASSERT_EQ(even.size(), 1);
    EXPECT_EQ(even.front().total, 0);
    EXPECT_EQ(even.front().bars.size(), 2);
}

TEST(StatsShares, ClampedToTheTrack)
{
    // The share is amount / total held between 0 and 1. For 1000 of 700 the quotient is above 1
    // and becomes 1; 300 of -300 is -1 and becomes 0; a total of 0 gives 0, with no division.
    const struct {
        std::int64_t amount;
        std::int64_t total;
        double share;
    } cases[] = {
        {500, 1000, 0.5},
        {1000, 1000, 1.0},
        {0, 1000, 0.0},
        {100, 0, 0.0}, // no total
        {-300, 700, 0.0}, // a negative amount from another device
        {1000, 700, 1.0}, // above the total, beside a negative one
        {-300, -300, 1.0},
        {300, -300, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(stats::share(c.amount, c.total), c.share) << c.amount << "/" << c.total;

    // A card with a negative group: every bar stays within 0 and 1.
    const auto cards
        = stats::cards({spent("a", 1000, id("a")), spent("b", -300, id("b"))}, kToday, {}, {});
    ASSERT_EQ(cards.size(), 1);
    // The total is 1000 - 300 = 700, so unclamped the bars would be about 1.43 and -0.43.
    for (const stats::Bar& bar : cards.front().bars) {
        EXPECT_GE(bar.share, 0.0);
        EXPECT_LE(bar.share, 1.0);
    }
}

TEST(StatsShares, HugeAmountsStopAtTheEndsOfTheRange)
{
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Both huge amounts share the tag "a", so the group's sum and the card's total would each pass
    // the largest 64-bit value. Signed overflow is undefined in C++, so adding has to stop at the
    // limit.
    const auto cards
        = stats::cards({spent("a", max, id("a")), spent("b", max, id("a")), spent("c", 5, id("b"))},
            kToday, {}, {});
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards.front().total, max);
    EXPECT_EQ(cards.front().bars.front().amount, max);
    // Group and total both stopped at the same value, so the share is exactly 1.
    EXPECT_DOUBLE_EQ(cards.front().bars.front().share, 1.0);
}

TEST(StatsLayout, SideBySideOnlyWideWithBothCards)
{
    // A width of 1100 is the first that puts two cards side by side; 1099 still stacks them. With
    // fewer than two cards the width makes no difference. Comparisons with NaN are false, so an
    // unknown width ends up with the stacked layout.
    const struct {
        double width;
        int cards;
        bool sideBySide;
        double maxWidth;
    } cases[] = {
        {1280, 2, true, 1480},
        {1100, 2, true, 1480},
        {1099, 2, false, 920},
        {1280, 1, false, 920}, // roubles only: one card, the list's full width
        {1280, 0, false, 920},
        {600, 2, false, 920},
        {std::nan(""), 2, false, 920},
    };
    for (const auto& c : cases) {
        const stats::Layout layout = stats::layoutFor(c.width, c.cards);
        // The width and card count are printed on failure, since the cases run in one loop.
        EXPECT_EQ(layout.sideBySide, c.sideBySide) << c.width << " " << c.cards;
        EXPECT_EQ(layout.maxWidth, c.maxWidth) << c.width << " " << c.cards;
    }
}

} // namespace
} // namespace dravik

namespace dravik::stats {
namespace {

TEST(StatsMonthLabel, AbbreviatedNameOfTheMonthItself)
{
    struct Case {
        QDate month;
        const char* language;
        QString expected;
    };
    // Short names differ by month in Russian: January is cut and takes a dot, while March and May
    // stay whole and have none.
    const Case cases[] = {
        {QDate(2026, 3, 1), "en", "Mar"},
        {QDate(2026, 5, 1), "en", "May"},
        {QDate(2026, 1, 1), "ru", "янв."},
        {QDate(2026, 3, 1), "ru", "март"},
        // The date form would be the genitive "мая".
        {QDate(2026, 5, 1), "ru", "май"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(monthLabel(c.month, QString::fromLatin1(c.language)), c.expected)
            << c.language << " " << c.month.month();
}

} // namespace
} // namespace dravik::stats
