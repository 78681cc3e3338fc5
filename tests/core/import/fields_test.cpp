/*
 * Gives the import's field parsers texts as bank exports write them and compares the results:
 * amounts as whole hundredths, dates as year-month-day keys and currencies as three-letter codes.
 * parseAmount and parseDate are told the style or format, while numberStyleOf and datesFitting
 * work it out from samples of a column. A text that does not fit yields an empty result, not a
 * nearest guess.
 */
#include "core/import/fields.h"

#include <gtest/gtest.h>

using namespace dravik::import;

TEST(ImportFields, AmountsAsBanksWriteThem)
{
    struct Case {
        const char* text;
        NumberStyle style;
        std::optional<std::int64_t> minor;
    };
    // Group separators are dropped and the fraction is filled up to two digits: "1.234,5" with a
    // decimal comma becomes 1234.50, so 123450. Brackets mean a negative amount. The last two
    // cases sit on either side of the 64-bit limit: one hundredth more is refused, not wrapped
    // around.
    const Case cases[] = {
        {"-1 234,56", NumberStyle::decimalComma, -123456},
        {"-1\u00a0234,56", NumberStyle::decimalComma, -123456},
        {"1.234,5", NumberStyle::decimalComma, 123450},
        {"1,234.56", NumberStyle::decimalPoint, 123456},
        {"-1234.56", NumberStyle::decimalPoint, -123456},
        {"(12.50)", NumberStyle::decimalPoint, -1250},
        {"\u22127", NumberStyle::decimalPoint, -700},
        {"+15", NumberStyle::decimalPoint, 1500},
        {"12,5 \u20bd", NumberStyle::decimalComma, 1250},
        {"$1,000", NumberStyle::decimalPoint, 100000},
        {"USD -10.00", NumberStyle::decimalPoint, -1000},
        {"1 234 567", NumberStyle::decimalComma, 123456700},
        // A point read as a group separator must group three digits: no silent x100.
        {"1234.56", NumberStyle::decimalComma, std::nullopt},
        {"1,23,4.00", NumberStyle::decimalPoint, std::nullopt},
        {"1.234", NumberStyle::decimalPoint, std::nullopt},
        {"abc", NumberStyle::decimalPoint, std::nullopt},
        {"", NumberStyle::decimalPoint, std::nullopt},
        {"99999999999999999999", NumberStyle::decimalPoint, std::nullopt},
        {"92233720368547758.07", NumberStyle::decimalPoint, INT64_MAX},
        {"92233720368547758.08", NumberStyle::decimalPoint, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseAmount(QString::fromUtf8(c.text), c.style), c.minor) << c.text;
}

TEST(ImportFields, DatesInEachFormat)
{
    struct Case {
        const char* text;
        DateFormat format;
        const char* key; // nullptr: refused
    };
    // A time after the date is ignored, a year of 26 reads as 2026, and single digits are padded.
    // 29.02.2025 is refused since 2025 is no leap year, and 12/31/2026 read day first since there
    // is no month 31.
    const Case cases[] = {
        {"2026-12-31", DateFormat::yearMonthDay, "2026-12-31"},
        {"2026-12-31T14:05:00", DateFormat::yearMonthDay, "2026-12-31"},
        {"31.12.2026", DateFormat::dayMonthYearDots, "2026-12-31"},
        {"31.12.26 10:00", DateFormat::dayMonthYearDots, "2026-12-31"},
        {"31/12/2026", DateFormat::dayMonthYearSlashes, "2026-12-31"},
        {"12/31/2026 2:05 PM", DateFormat::monthDayYearSlashes, "2026-12-31"},
        {"1/5/2026", DateFormat::monthDayYearSlashes, "2026-01-05"},
        {"29.02.2025", DateFormat::dayMonthYearDots, nullptr},
        {"12/31/2026", DateFormat::dayMonthYearSlashes, nullptr},
        {"2026-13-01", DateFormat::yearMonthDay, nullptr},
        {"yesterday", DateFormat::yearMonthDay, nullptr},
    };
    for (const Case& c : cases) {
        const auto key = parseDate(QString::fromUtf8(c.text), c.format);
        if (c.key)
            EXPECT_EQ(key, QString::fromUtf8(c.key)) << c.text;
        else
            EXPECT_FALSE(key) << c.text;
    }
}

TEST(ImportFields, AmbiguousDaysAreReported)
{
    EXPECT_EQ(datesFitting({"01/02/2026", "03/04/2026"}),
        (QList<DateFormat>{DateFormat::dayMonthYearSlashes, DateFormat::monthDayYearSlashes}));
    // One value settles the whole column: 14 cannot be a month, so day-first drops out although
    // the first value fits both.
    EXPECT_EQ(datesFitting({"01/02/2026", "03/14/2026"}),
        (QList<DateFormat>{DateFormat::monthDayYearSlashes}));
    // Blank cells say nothing about the format and are skipped; a column of blanks alone fits
    // none.
    EXPECT_EQ(datesFitting({"15.01.2026", ""}), (QList<DateFormat>{DateFormat::dayMonthYearDots}));
    EXPECT_TRUE(datesFitting({"", " "}).isEmpty());
}

TEST(ImportFields, NumberStyleAndCurrency)
{
    // In both samples the comma stands before the final two digits; in the next pair the point
    // does, and the comma in 1,049.99 only groups.
    EXPECT_EQ(numberStyleOf({"-1 234,56", "-350,00"}), NumberStyle::decimalComma);
    EXPECT_EQ(numberStyleOf({"1,049.99", "23.45"}), NumberStyle::decimalPoint);
    EXPECT_EQ(currencyOf(QString::fromUtf8("руб.")), QStringLiteral("RUB"));
    EXPECT_EQ(currencyOf(QStringLiteral("$")), QStringLiteral("USD"));
    EXPECT_EQ(currencyOf(QStringLiteral("eur")), QStringLiteral("EUR"));
    EXPECT_EQ(currencyOf(QStringLiteral("12")), std::nullopt);
}
