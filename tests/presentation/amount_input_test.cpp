#include "presentation/amount_input.h"

#include "core/utils/money.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

TEST(AmountInput, EditedAmountsAsTheFieldShowsThem)
{
    EXPECT_EQ(amount_input::amountText(1250), "12.50");
    EXPECT_EQ(amount_input::amountText(1200), "12");
    EXPECT_EQ(amount_input::amountText(5), "0.05");
    EXPECT_EQ(amount_input::amountText(123450), "1234.50");
    // What the field shows parses back to the same amount.
    for (std::int64_t v : {1, 99, 100, 1250, 123456789})
        EXPECT_EQ(Money::parse(amount_input::amountText(v)), v);
}

TEST(AmountInput, FilterDropsOtherCharactersAndKeepsTheCursorOnItsCharacter)
{
    struct Case {
        const char* typed;
        int cursor;
        const char* kept;
        int keptCursor;
    };
    const Case cases[] = {
        {"12a", 3, "12", 2}, {"1 234,5", 7, "1 234,5", 7},
        {"1a2b3", 2, "123", 1}, // cursor after "a": one dropped before it
        {"$12.50", 6, "12.50", 5}, {"abc", 3, "", 0},
        {"12\u00A0500", 6, "12\u00A0500", 6}, // a no-break space is whitespace
        {"\u0661\u0662", 2, "", 0}, // digits of other scripts do not parse
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.typed);
        int cursor = c.cursor;
        amount_input::filterAmountInput(text, cursor);
        EXPECT_EQ(text, QString::fromUtf8(c.kept)) << c.typed;
        EXPECT_EQ(cursor, c.keptCursor) << c.typed;
    }
}

} // namespace
} // namespace dravik
