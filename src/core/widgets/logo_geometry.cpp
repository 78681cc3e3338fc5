/*
 * Holds the logo's shapes in design units and places the dots that travel round the outer hexagon.
 * orbitDots turns a phase into a share of the outline's length, and pointAlongOutline walks the
 * edges to the point at that distance.
 */
#include "core/widgets/logo_geometry.h"

#include <cmath>

namespace dravik::logo {

QPolygonF outerHexagon()
{
    return QPolygonF({{60, 6}, {108, 30}, {108, 90}, {60, 114}, {12, 90}, {12, 30}});
}

QPolygonF innerHexagon()
{
    return QPolygonF({{60, 18}, {96, 36}, {96, 84}, {60, 102}, {24, 84}, {24, 36}});
}

double outlineLength()
{
    const QPolygonF h = outerHexagon();
    double length = 0;
    for (qsizetype i = 0; i < h.size(); ++i) {
        const QPointF d = h[(i + 1) % h.size()] - h[i];
        length += std::hypot(d.x(), d.y());
    }
    return length;
}

std::optional<QPointF> pointAlongOutline(double distance)
{
    if (!std::isfinite(distance) || distance < 0)
        return std::nullopt;
    const QPolygonF h = outerHexagon();
    double left = distance;
    for (qsizetype i = 0; i < h.size(); ++i) {
        const QPointF a = h[i];
        const QPointF b = h[(i + 1) % h.size()];
        const double edge = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Distance 83.67 uses up the first edge (about 53.67) and leaves 30 of the second, 60
        // long: f is 0.5 and the point about (108, 60).
        if (left <= edge) {
            const double f = edge > 0 ? left / edge : 0;
            return a + (b - a) * f;
        }
        left -= edge;
    }
    return std::nullopt;
}

std::array<std::optional<QPointF>, 2> orbitDots(double t)
{
    const double length = outlineLength();
    std::array<std::optional<QPointF>, 2> dots;
    const double offsets[2] = {0.0, 0.5};
    for (int i = 0; i < 2; ++i) {
        // fmod keeps the sign of its input: t = -0.25 gives -0.25, raised to 0.75. A NaN phase
        // ends as an empty dot.
        double phase = std::fmod(offsets[i] + t, 1.0);
        if (phase < 0)
            phase += 1.0;
        dots[i] = pointAlongOutline(phase * length);
    }
    return dots;
}

} // namespace dravik::logo
