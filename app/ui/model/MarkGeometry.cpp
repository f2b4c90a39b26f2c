#include "ui/model/MarkGeometry.hpp"

#include <algorithm>
#include <array>

namespace ovra {

namespace {

// One shape: start, then (curve, line) × 3, curve; each curve is end, c1, c2.
struct Shape {
    MarkPoint start;
    std::array<std::array<MarkPoint, 3>, 4> curves;
    std::array<MarkPoint, 3> lines;
};

constexpr std::array<Shape, 4> shapes{{
    {{524.235, 725.859},
     {{{{{528.755, 732.527}, {523.804, 728.913}, {525.758, 731.796}}},
       {{{809.921, 792.157}, {806.957, 800.333}, {810.88, 796.494}}},
       {{{744.46, 522.589}, {750.661, 524.069}, {747.623, 522.035}}},
       {{{547.456, 561.301}, {549.801, 556.678}, {547.819, 558.725}}}}},
     {{{802.642, 799.281}, {751.354, 527.204}, {552.362, 556.229}}}},
    {{499.765, 725.859},
     {{{{{495.245, 732.527}, {500.196, 728.913}, {498.242, 731.796}}},
       {{{214.079, 792.157}, {217.043, 800.333}, {213.12, 796.494}}},
       {{{279.54, 522.589}, {273.339, 524.069}, {276.377, 522.035}}},
       {{{476.544, 561.301}, {474.199, 556.678}, {476.181, 558.726}}}}},
     {{{221.358, 799.281}, {272.646, 527.204}, {471.638, 556.229}}}},
    {{524.235, 293.703},
     {{{{{528.755, 287.036}, {523.804, 290.649}, {525.758, 287.766}}},
       {{{809.921, 227.405}, {806.957, 219.229}, {810.88, 223.068}}},
       {{{744.46, 496.973}, {750.661, 495.493}, {747.623, 497.527}}},
       {{{547.456, 458.262}, {549.801, 462.885}, {547.819, 460.837}}}}},
     {{{802.642, 220.281}, {751.354, 492.358}, {552.362, 463.333}}}},
    {{499.765, 293.703},
     {{{{{495.245, 287.036}, {500.196, 290.649}, {498.242, 287.766}}},
       {{{214.079, 227.405}, {217.043, 219.229}, {213.12, 223.068}}},
       {{{279.54, 496.973}, {273.339, 495.493}, {276.377, 497.527}}},
       {{{476.544, 458.262}, {474.199, 462.885}, {476.181, 460.837}}}}},
     {{{221.358, 220.281}, {272.646, 492.358}, {471.638, 463.333}}}},
}};

PixelRect inset(PixelRect r) { return {r.x + 1, r.y + 1, r.width - 2, r.height - 2}; }

}  // namespace

double MarkGeometry::scale(PixelRect rect) {
    const PixelRect r = inset(rect);
    return std::min(r.width / designWidth, r.height / designHeight);
}

std::vector<MarkSegment> MarkGeometry::path(PixelRect rect) {
    const PixelRect r = inset(rect);
    const double s = scale(rect);
    const double ox = r.x + r.width / 2 - designWidth * s / 2;
    const double oy = r.y + r.height / 2 - designHeight * s / 2;
    const auto map = [&](MarkPoint p) { return MarkPoint{ox + s * (p.x - designX), oy + s * (p.y - designY)}; };
    std::vector<MarkSegment> out;
    out.reserve(4 * 9);
    for (const Shape& shape : shapes) {
        out.push_back({MarkSegment::Kind::move, map(shape.start), {}, {}});
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& c = shape.curves[i];
            out.push_back({MarkSegment::Kind::curve, map(c[0]), map(c[1]), map(c[2])});
            if (i < 3) out.push_back({MarkSegment::Kind::line, map(shape.lines[i]), {}, {}});
        }
        out.push_back({MarkSegment::Kind::close, {}, {}, {}});
    }
    return out;
}

double wordmarkWidth(double height) { return height * 1869.0 / 723.0; }

}  // namespace ovra
