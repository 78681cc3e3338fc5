#pragma once

#include <QPointF>
#include <QPolygonF>

#include <array>
#include <optional>

namespace dravik::logo {

// The logo is drawn in a 120 x 120 design square.
inline constexpr double kDesignSize = 120.0;

// Outer hexagon, from the top point clockwise on screen.
QPolygonF outerHexagon();
QPolygonF innerHexagon();

// Length of the outer hexagon's closed outline.
double outlineLength();

// The point at `distance` along the closed outer outline from its first point, or nothing
// when the distance is not on the outline (not finite, negative or past its end).
std::optional<QPointF> pointAlongOutline(double distance);

// Centres of the two orbiting dots at phase t (in design units): one at ((0 + t) mod 1) and
// one at ((0.5 + t) mod 1) of the outline's length; the modulo is never negative.
std::array<std::optional<QPointF>, 2> orbitDots(double t);

} // namespace dravik::logo
