// Curve and arc flattening: quadratic and cubic Bezier curves are cut into straight pieces by
// halving until each piece is flat to within a threshold; elliptic arcs are stepped at an angle
// that keeps each chord within an eighth of a device pixel of the arc. Nothing here allocates.
#pragma once

#include <span>
#include <utility>

#include "chart/drawing/flattener.hpp"
#include "chart/export.hpp"

namespace chart::drawing {

// The deepest a curve is halved: the work stack holds this many curves.
inline constexpr int kCurveStackSize = 32;
// A traced curve gives at most this many pieces; what is left then is sent as one line to its end
// point. Only curves far larger than any image need more (the pieces of a curve grow as the
// square root of its size), and curves whose numbers overflow when halved.
inline constexpr int kMaxCurvePieces = 1 << 16;
// An arc takes at most this many steps; a longer sweep takes wider steps. A full turn of a circle
// needs 2 pi sqrt(r) steps, so this covers radii up to about 10^8 device pixels.
inline constexpr int kMaxArcSteps = 1 << 16;

// Splits the cubic c (x0, y0, cx1, cy1, cx2, cy2, x, y) at t = 1/2 into its halves c1 and c2. c2
// may be the storage of c.
CHART_EXPORT void SubdivideCubic(std::span<const double, 8> c, std::span<double, 8> c1,
                                 std::span<double, 8> c2);
// Splits the quadratic c (x0, y0, cx, cy, x, y) at t = 1/2; c2 may be the storage of c.
CHART_EXPORT void SubdivideQuad(std::span<const double, 6> c, std::span<double, 6> c1,
                                std::span<double, 6> c2);

// Sends to t the end points of straight pieces approximating the curve, from start to end, the
// last being the curve's end point; the start point is not sent. A piece is flat when
// flatteningThreshold * chord^2 > (distance of the control points from the chord * chord)^2
// (summed for the two control points of a cubic). A curve holding a number that is not finite is
// sent as one line to its end point, and a piece whose points coincide is flat.
CHART_EXPORT void TraceCubic(Liner& t, std::span<const double, 8> cubic,
                             double flatteningThreshold);
CHART_EXPORT void TraceQuad(Liner& t, std::span<const double, 6> quad, double flatteningThreshold);

// Sends to t the intermediate points of the elliptic arc about (x, y) with radii rx, ry from
// angle start through the signed sweep angle, and gives its end point without sending it. The
// step is 2 acos(ra / (ra + 0.125 / scale)) for the mean radius ra. An arc whose step or numbers
// are not finite, or whose step vanishes beside its radius, sends no intermediate points.
CHART_EXPORT std::pair<double, double> TraceArc(Liner& t, double x, double y, double rx, double ry,
                                                double start, double angle, double scale);

}  // namespace chart::drawing
