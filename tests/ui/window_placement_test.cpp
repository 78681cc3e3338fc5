/*
 * Runs placeWindow over a table of screen areas and optional saved rectangles, comparing each
 * result exactly with a hand-worked one. The fixture holds no state, so a new case needs only a
 * table row. Each row's text also becomes its test name.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace dravik {
namespace {

struct PlacementCase {
    const char* name;
    // The origin counts too: with top 30 and height 870, an 860-high window lands at y = 30 + (870
    // - 860) / 2 = 35.
    QRect available;
    // nullopt means nothing is remembered, so size and position both come from the screen.
    std::optional<QRect> saved;
    QRect expected;
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> { };

TEST_P(WindowPlacementTest, FitsTheScreen)
{
    const PlacementCase& c = GetParam();
    EXPECT_EQ(placeWindow(c.available, c.saved), c.expected);
}

// Off-screen saved places keep their size but are centred: x = (1920 - 800) / 2 = 560.
INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacementTest,
    ::testing::Values(PlacementCase{"large screen: preferred size, centred",
                          QRect(0, 0, 1920, 1050), std::nullopt, QRect(320, 95, 1280, 860)},
        // The narrow layout shows whole on a small screen.
        PlacementCase{"small screen: its whole width", QRect(0, 30, 600, 870), std::nullopt,
            QRect(0, 35, 600, 860)},
        PlacementCase{"short screen: its whole height", QRect(0, 0, 1024, 600), std::nullopt,
            QRect(0, 0, 1024, 600)},
        PlacementCase{"remembered place kept", QRect(0, 0, 1920, 1050), QRect(100, 80, 900, 700),
            QRect(100, 80, 900, 700)},
        PlacementCase{"remembered below the minimum grows to it", QRect(0, 0, 1920, 1050),
            QRect(100, 80, 200, 300), QRect(100, 80, 360, 560)},
        PlacementCase{"remembered on a larger screen: shrunk and pulled inside",
            QRect(0, 0, 1366, 738), QRect(900, 400, 2000, 1200), QRect(0, 0, 1366, 738)},
        PlacementCase{"remembered hanging off the right edge: pulled back", QRect(0, 0, 1920, 1050),
            QRect(1700, 100, 800, 600), QRect(1120, 100, 800, 600)},
        PlacementCase{"remembered on a screen that is gone: centred", QRect(0, 0, 1920, 1050),
            QRect(3000, 100, 800, 600), QRect(560, 225, 800, 600)},
        PlacementCase{"screen smaller than the minimum", QRect(0, 0, 320, 480), std::nullopt,
            QRect(0, 0, 320, 480)}),
    [](const auto& p) {
        std::string n = p.param.name;
        // GoogleTest rejects spaces and punctuation in names, and names must stay unique after
        // this replacement. The cast matters because isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

} // namespace
} // namespace dravik
