#include "core/widgets/logo_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dravik {
namespace {

void expectNear(const std::optional<QPointF>& p, QPointF expected)
{
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x(), expected.x(), 1e-9);
    EXPECT_NEAR(p->y(), expected.y(), 1e-9);
}

TEST(LogoOrbit, AtPhaseZeroTheDotsSitAtTopAndBottom)
{
    const auto dots = logo::orbitDots(0.0);
    expectNear(dots[0], {60, 6});
    // Half the outline: two slanted edges and the right side.
    expectNear(dots[1], {60, 114});
}

TEST(LogoOrbit, AtAQuarterTheyAreHalfwayDownTheSides)
{
    // A quarter of the outline is one slanted edge plus half of the 60-long right side.
    const auto dots = logo::orbitDots(0.25);
    expectNear(dots[0], {108, 60});
    expectNear(dots[1], {12, 60});
}

TEST(LogoOrbit, PhaseWrapsAndIsNeverNegative)
{
    const auto a = logo::orbitDots(1.25);
    const auto b = logo::orbitDots(-0.75);
    expectNear(a[0], {108, 60});
    expectNear(b[0], {108, 60});
}

TEST(LogoOrbit, OutlineLengthAndPointsOffTheOutline)
{
    EXPECT_NEAR(logo::outlineLength(), 4 * std::hypot(48.0, 24.0) + 120, 1e-9);
    EXPECT_FALSE(logo::pointAlongOutline(-1).has_value());
    EXPECT_FALSE(logo::pointAlongOutline(logo::outlineLength() + 1).has_value());
    EXPECT_FALSE(logo::orbitDots(std::nan(""))[0].has_value());
}

} // namespace
} // namespace dravik
