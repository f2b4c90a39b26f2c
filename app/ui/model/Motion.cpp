#include "ui/model/Motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ovra {

namespace {

// y on the cubic Bézier (0,0) (x1,y1) (x2,y2) (1,1) at the x given, by bisection
// on the curve parameter (x is monotonic for these control points).
double bezier(double x1, double y1, double x2, double y2, double x) {
    const auto coord = [](double a, double b, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    double lo = 0, hi = 1, u = x;
    for (int i = 0; i < 40; ++i) {
        u = (lo + hi) / 2;
        if (coord(x1, x2, u) < x)
            lo = u;
        else
            hi = u;
    }
    return coord(y1, y2, u);
}

}  // namespace

double motionProgress(MotionCurve curve, double t) {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (curve) {
    case MotionCurve::immediate: return 1;
    case MotionCurve::easeOut: return bezier(0, 0, 0.58, 1, t);
    case MotionCurve::easeIn: return bezier(0.42, 0, 1, 1, t);
    case MotionCurve::easeInOut: return bezier(0.42, 0, 0.58, 1, t);
    }
    return 1;
}

double springPosition(double response, double dampingFraction, double seconds) {
    if (!(seconds > 0)) return 0;
    if (!(response > 0)) return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::clamp(dampingFraction, 0.0, 1.0);
    if (zeta >= 1) return 1 - (1 + omega * seconds) * std::exp(-omega * seconds);
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * seconds);
    return 1 - decay * (std::cos(wd * seconds) + zeta * omega / wd * std::sin(wd * seconds));
}

}  // namespace ovra
