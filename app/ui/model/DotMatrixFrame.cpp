#include "ui/model/DotMatrixFrame.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

double DotMatrixFrame::dotHash(std::uint64_t c, std::uint64_t r) {
    std::uint64_t h = c * 668265263ULL + r * 374761393ULL;
    h ^= h >> 13;
    h *= 1274126177ULL;
    h ^= h >> 16;
    return double(h % 100000ULL) / 100000.0;
}

int DotMatrixFrame::pick(const std::vector<PaletteColor>& palette, double u) {
    double running = 0;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        running += palette[i].weight;
        if (running >= u) return int(i);
    }
    return palette.empty() ? -1 : int(palette.size()) - 1;
}

DotMatrixFrame DotMatrixFrame::make(double width, double height, double spacing, double baseRadius, double t,
                                    const std::vector<PaletteColor>& palette, DotMatrixScheme scheme) {
    DotMatrixFrame frame;
    make(frame, width, height, spacing, baseRadius, t, palette, scheme);
    return frame;
}

void DotMatrixFrame::make(DotMatrixFrame& out, double W, double H, double s, double R, double t,
                          const std::vector<PaletteColor>& palette, DotMatrixScheme scheme) {
    out.dots.clear();
    out.colors.clear();
    if (!std::isfinite(W) || !std::isfinite(H) || !std::isfinite(s) || !std::isfinite(R) || !(s > 0) || !(R > 0))
        return;
    const double columnsReal = std::trunc(W / s);
    const double rowsReal = std::trunc(H / s);
    if (!(columnsReal >= 2) || !(rowsReal >= 2)) return;
    if (columnsReal * rowsReal > double(maximumDots)) return;
    if (!std::isfinite(t)) t = 0;
    const auto columns = std::int64_t(columnsReal);
    const auto rows = std::int64_t(rowsReal);

    for (PaletteColor c : palette) {
        if (scheme == DotMatrixScheme::dark) {
            c.saturation *= 0.9;
            c.brightness = std::min(c.brightness + 0.25, 0.9);
        }
        out.colors.push_back(c);
    }

    const double cx = 0.5 * W + std::sin(0.31 * t) * W * 0.08;
    const double cy = 0.5 * H + std::cos(0.23 * t) * H * 0.08;
    const double reach = 0.5 * std::sqrt(W * W + H * H);
    const double x0 = (W - double(columns - 1) * s) / 2;
    const double y0 = (H - double(rows - 1) * s) / 2;
    const double phase = 2.4 * t;
    // Beyond this distance the falloff is zero: no dot there can show.
    const double cutoff = reach / 1.35;

    for (std::int64_t r = 0; r < rows; ++r) {
        const double y = y0 + double(r) * s;
        const double dy = y - cy;
        if (std::fabs(dy) >= cutoff) continue;
        for (std::int64_t c = 0; c < columns; ++c) {
            const double x = x0 + double(c) * s;
            const double dx = x - cx;
            const double d = std::sqrt(dx * dx + dy * dy) / reach;
            const double falloff = std::max(0.0, 1 - 1.35 * d);
            if (falloff <= 0) continue;
            const double wave = std::sin(-7 * d + phase);
            const double v = ((wave + 1) * 0.5 * 0.75 + 0.25) * falloff * falloff;
            if (!(v > 0.02)) continue;
            DotMatrixDot dot;
            dot.x = float(x);
            dot.y = float(y);
            dot.radius = float((1.1 * v + 0.5) * R);
            if (out.colors.empty()) {
                dot.opacity = float(0.32 * v + 0.04);
            } else {
                dot.color = pick(out.colors, dotHash(std::uint64_t(c), std::uint64_t(r)));
                dot.opacity = float(0.48 * v + 0.1);
            }
            out.dots.push_back(dot);
        }
    }
}

}  // namespace ovra
