#include "core/theme/palette.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

struct ColorCase {
    const char* text;
    std::optional<QRgb> expected;
};

void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class HexToColorTest : public ::testing::TestWithParam<ColorCase> { };

TEST_P(HexToColorTest, ReadsTheColourText)
{
    const auto& c = GetParam();
    EXPECT_EQ(parseColorText(QString::fromUtf8(c.text)), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, HexToColorTest,
    ::testing::Values(ColorCase{"#419AED", 0xFF419AED}, ColorCase{"#F0B13F", 0xFFF0B13F},
        ColorCase{"#f0b13f", 0xFFF0B13F},
        // Eight digits: the inserted FF lands above bit 31 and is dropped.
        ColorCase{"#80FF0000", 0x80FF0000}, ColorCase{"#000000", 0xFF000000},
        // A lone hash reads as "0xFF": blue 255 with alpha 0, as the replacement rule gives.
        ColorCase{"#", 0x000000FFu}, ColorCase{"", std::nullopt}, ColorCase{"red", std::nullopt},
        ColorCase{"#GG0000", std::nullopt}, ColorCase{"#-12345", std::nullopt}),
    // Stable names: CTest filters each case by its name.
    [](const ::testing::TestParamInfo<ColorCase>& p) { return std::to_string(p.index); });

TEST(HexToColor, EightDigitsKeepTheirAlpha)
{
    const QColor c = hexToColor(QStringLiteral("#80FF0000"));
    EXPECT_EQ(c.alpha(), 0x80);
    EXPECT_EQ(c.red(), 0xFF);
    EXPECT_EQ(c.green(), 0);
    EXPECT_EQ(c.blue(), 0);
}

TEST(HexToColor, TextThatIsNoNumberIsDrawnMuted)
{
    EXPECT_EQ(hexToColor(QStringLiteral("teal")).rgba(), colors::muted);
}

TEST(Palette, CurrencyAndPriorityColours)
{
    EXPECT_EQ(currencyColor(QStringLiteral("RUB")).rgba(), colors::accent);
    EXPECT_EQ(currencyColor(QStringLiteral("USD")).rgba(), colors::blue);
    EXPECT_EQ(priorityColor(1).rgba(), colors::rose);
    EXPECT_EQ(priorityColor(2).rgba(), colors::amber);
    EXPECT_EQ(priorityColor(3).rgba(), colors::violet);
}

} // namespace
} // namespace dravik
