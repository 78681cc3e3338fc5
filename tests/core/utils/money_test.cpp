/*
 * Fixes how money is shown, shortened, read from typed text and summed by currency. Amounts are
 * whole minor units, 100 to the rouble or dollar. Display and input are not inverses: grouped
 * display text can be refused as input. Most tests walk a table of cases and print the failing
 * input.
 */
#include "core/utils/money.h"

#include <gtest/gtest.h>

#include <optional>

using namespace dravik;

namespace {

// Groups thousands in rouble amounts. It looks like a plain space in a failure message but
// compares unequal to one.
const QString nbsp = QStringLiteral("\u00A0");
const QString rouble = QStringLiteral(" \u20BD"); // ordinary space, then the sign

struct FormatCase {
    std::int64_t amountMinor;
    Currency currency;
    QString expected;
};

struct CompactCase {
    std::int64_t amountMinor;
    const char* language;
    QString expected;
};

// An empty expected value means the text must be refused, which differs from reading it as 0.
struct ParseCase {
    QString text;
    std::optional<std::int64_t> expected;
};

} // namespace

TEST(Currency, TextFormsSymbolsAndCodes)
{
    EXPECT_EQ(toString(Currency::rub), "Currency.rub");
    EXPECT_EQ(toString(Currency::usd), "Currency.usd");
    EXPECT_EQ(currencySymbol(Currency::rub), QString::fromUtf8("\u20BD"));
    EXPECT_EQ(currencySymbol(Currency::usd), "$");
    EXPECT_EQ(currencyCode(Currency::rub), "RUB");
    EXPECT_EQ(currencyCode(Currency::usd), "USD");
    // Stops the test here if the size is wrong, before the two entries are indexed.
    ASSERT_EQ(allCurrencies.size(), 2u);
    EXPECT_EQ(allCurrencies[0], Currency::rub);
    EXPECT_EQ(allCurrencies[1], Currency::usd);
}

TEST(Currency, FromCodeIsExactAndDefaultsToRub)
{
    // Case and spaces count: only "USD" gives dollars, and anything else tried here falls back to
    // roubles instead of failing.
    const std::pair<const char*, Currency> cases[] = {
        {"USD", Currency::usd},
        {"RUB", Currency::rub},
        {"usd", Currency::rub},
        {"", Currency::rub},
        {"EUR", Currency::rub},
        {" USD", Currency::rub},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(currencyFromCode(QString::fromUtf8(code)), expected) << code;
}

TEST(Money, Format)
{
    // Decimals appear only if the amount has a remainder: 150000 gives 1500 without them, 150050
    // gives both digits. Roubles use a decimal comma and put the sign last; dollars use a point
    // and put the minus after the "$".
    const FormatCase cases[] = {
        {150000, Currency::rub, "1" + nbsp + "500" + rouble},
        {150050, Currency::rub, "1" + nbsp + "500,50" + rouble},
        {0, Currency::rub, "0" + rouble},
        {5, Currency::rub, "0,05" + rouble},
        {123456789, Currency::rub, "1" + nbsp + "234" + nbsp + "567,89" + rouble},
        {199, Currency::usd, "$1.99"},
        {200, Currency::usd, "$2"},
        {5, Currency::usd, "$0.05"},
        {150050, Currency::usd, "$1,500.50"},
        {-150000, Currency::rub, "-1" + nbsp + "500" + rouble},
        // A negative amount with a remainder keeps its two decimals.
        {-199, Currency::usd, "$-1.99"},
        {-200, Currency::usd, "$-2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::format(c.amountMinor, c.currency), c.expected)
            << c.amountMinor << " " << toString(c.currency).toStdString();
}

TEST(Money, Compact)
{
    // The thousands form starts at 100000 minor units, which is 1000.00; 99999 is still written
    // out. Below ten thousand it keeps one decimal unless that is zero, so 150000 gives 1.5. From
    // ten thousand on it has none: 1234567 is 12.3 thousand and shows as 12.
    const CompactCase cases[] = {
        {99999, "en", "999.99"},
        {100000, "en", "1k"},
        {150000, "ru", "1,5\u043A"},
        {150000, "en", "1.5k"},
        {1234567, "ru", "12\u043A"},
        {999, "ru", "9,99"},
        {1000, "en", "10"},
        {0, "en", "0"},
        {99950, "en", "999.5"},
        // Rounds to the shown digit: 9.96 thousand shows as 10 with the one-decimal pattern.
        {996000, "en", "10k"},
        {250000000, "ru", "2" + nbsp + "500\u043A"},
        {250000000, "en", "2,500k"},
        // Negative amounts never take the thousands form.
        {-500000, "en", "-5,000"},
        // Only exactly "ru" is Russian.
        {150000, "ru_RU", "1.5k"},
        {150000, "", "1.5k"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::compact(c.amountMinor, QString::fromUtf8(c.language)), c.expected)
            << c.amountMinor << " " << c.language;
}

TEST(Money, Parse)
{
    // Ordinary spaces are dropped and either a comma or a point may mark the decimals, but only
    // one of them, once: "1 234,5" is 1234.5, so 123450. The upper limit is that of a signed
    // 64-bit count of minor units, about 9.22e18: 9e16 units make 9e18 and fit, 1e17 make 1e19 and
    // do not. Signs, exponents and the non-breaking space are refused.
    const ParseCase cases[] = {
        {"1 234,5", 123450}, {"0", 0}, {"250", 25000}, {"12.", 1200}, {".5", 50}, {"12.50", 1250},
        {"12,50", 1250}, {" 7 ", 700}, {"\t7\n", 700},
        {"0.125", 13}, // the third decimal is rounded away, halves away from zero
        {"0.004", 0},
        {"92233720368547758.07", std::nullopt}, // too large to be exact: rounds to 2^63
        {"90000000000000000", 9000000000000000000}, {"100000000000000000", std::nullopt},
        {"1" + QString(400, u'0'), std::nullopt}, {"", std::nullopt}, {"   ", std::nullopt},
        {"-5", std::nullopt}, {"1,234.5", std::nullopt}, {"1..2", std::nullopt},
        {".", std::nullopt}, {"abc", std::nullopt}, {"1e5", std::nullopt}, {"+5", std::nullopt},
        {"\u0661\u0662", std::nullopt}, // non-ASCII digits
        {"1" + nbsp + "500", std::nullopt}, // copied from the rouble display
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::parse(c.text), c.expected) << c.text.toStdString();
}

TEST(Money, ParseReadsBackWhatFormatWritesForDollars)
{
    // Dollar display with its "," groups is not typed input; only the plain number is.
    EXPECT_EQ(Money::parse("1500.50"), 150050);
    // A plain space may group the digits, so this gives the same 150050 as the line above.
    EXPECT_EQ(Money::parse("1 500,50"), 150050);
}

TEST(CurrencyTotals, KeepsFirstInsertionOrderAndSums)
{
    CurrencyTotals totals;
    EXPECT_TRUE(totals.isEmpty());
    EXPECT_FALSE(totals.contains(Currency::rub));
    EXPECT_EQ(totals.get(Currency::rub), 0);
    // get cannot tell an absent currency from a zero sum; find and contains can.
    EXPECT_EQ(totals.find(Currency::rub), std::nullopt);

    // Dollars come first and keep that place when their sum changes: 100 - 30 = 70. The unknown
    // code joins the roubles: 250 + 50 = 300.
    totals.add(Currency::usd, 100);
    totals.add("RUB", 250);
    totals.add("damaged", 50); // read as roubles
    totals.add(Currency::usd, -30);

    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals.entries()[0], CurrencyTotals::Entry(Currency::usd, 70));
    EXPECT_EQ(totals.entries()[1], CurrencyTotals::Entry(Currency::rub, 300));
    EXPECT_TRUE(totals.contains(Currency::usd));
    EXPECT_EQ(totals.find(Currency::rub), 300);

    std::vector<Currency> order;
    for (const auto& [currency, sum] : totals)
        order.push_back(currency);
    EXPECT_EQ(order, (std::vector<Currency>{Currency::usd, Currency::rub}));

    CurrencyTotals zero;
    zero.add(Currency::rub, 0);
    EXPECT_TRUE(zero.contains(Currency::rub)); // a zero sum is still an occurring currency
}
