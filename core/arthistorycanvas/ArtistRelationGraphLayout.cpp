#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ovra {

namespace {

struct Spring {
    std::size_t first = 0;
    std::size_t second = 0;
    double strength = 0;
};

struct Footprint {
    double radius = 0;
    double extraClearance = 0;
};

std::int64_t clampedDegree(std::int64_t degree) { return std::clamp<std::int64_t>(degree, 0, 8); }

// Pushes overlapping discs apart, pair by pair, until nothing moves or the
// passes run out. Later pairs see the coordinates moved by earlier ones.
void separate(std::vector<double>& x, std::vector<double>& y, const std::vector<Footprint>& footprints,
              double clearance, double strength, int maximumPasses) {
    const std::size_t n = x.size();
    for (int pass = 0; pass < maximumPasses; ++pass) {
        if (n == 0) return;
        bool moved = false;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            for (std::size_t k = i + 1; k < n; ++k) {
                const double need = ((footprints[k].radius + footprints[i].radius) + clearance) +
                                    std::max(footprints[i].extraClearance, footprints[k].extraClearance);
                const double dx = x[k] - x[i];
                const double dy = y[k] - y[i];
                if (!(std::fabs(dx) < need && std::fabs(dy) < need)) continue;
                const double d = std::sqrt(dy * dy + dx * dx);
                if (!(d < need)) continue;
                double ux, uy;
                if (d > 1e-9) {
                    ux = dx / d;
                    uy = dy / d;
                } else {
                    const double angle = static_cast<double>(i + k);
                    ux = std::cos(angle);
                    uy = std::sin(angle);
                }
                const double push = ((need - d) * 0.5) * strength + 1e-6;
                x[i] -= push * ux;
                y[i] -= push * uy;
                x[k] += push * ux;
                y[k] += push * uy;
                moved = true;
            }
        }
        if (!moved) return;
    }
}

// Home x of a movement on the European line, or its slot on the traditions line.
struct Home {
    double x = 0;
    double y = 0;
};

Home homeFor(Movement movement, double span, double traditionsOffsetRatio) {
    int tradition = -1;
    switch (movement) {
    case Movement::indianPainting: tradition = 0; break;
    case Movement::chinesePainting: tradition = 1; break;
    case Movement::koreanPainting: tradition = 2; break;
    case Movement::japanesePainting: tradition = 3; break;
    default: break;
    }
    if (tradition >= 0) {
        return {((static_cast<double>(tradition) / 3.0) + (-0.5)) * span * 0.7, traditionsOffsetRatio * span};
    }
    constexpr int slots = 15;
    int slot = 0;
    for (Movement m : allCases<Movement>()) {
        if (m == movement) break;
        if (m == Movement::indianPainting || m == Movement::chinesePainting || m == Movement::koreanPainting ||
            m == Movement::japanesePainting) {
            continue;
        }
        ++slot;
    }
    const double x = slots == 1 ? 0.0 : ((static_cast<double>(slot) / static_cast<double>(slots - 1)) + (-0.5)) * span;
    return {x, 0.0};
}

}  // namespace

const ArtistRelationGraphLayout& ArtistRelationGraphLayout::empty() {
    static const ArtistRelationGraphLayout layout;
    return layout;
}

double ArtistRelationGraphLayout::portraitDiameter(std::int64_t degree) {
    const double c = static_cast<double>(clampedDegree(degree));
    return ((c * 0.125) * 0.045) * 8.0 + 0.44;
}

ArtistRelationGraphLayout::ArtistRelationGraphLayout(std::unordered_map<std::string, Point> positions)
    : positions_(std::move(positions)) {
    if (positions_.empty()) return;
    bool first = true;
    for (const auto& [artist, point] : positions_) {
        if (first) {
            bounds_ = {point.x, point.y, point.x, point.y};
            first = false;
            continue;
        }
        bounds_.minX = std::min(bounds_.minX, point.x);
        bounds_.minY = std::min(bounds_.minY, point.y);
        bounds_.maxX = std::max(bounds_.maxX, point.x);
        bounds_.maxY = std::max(bounds_.maxY, point.y);
    }
}

ArtistRelationGraphLayout::ArtistRelationGraphLayout(const ArtistRelationGraph& graph,
                                                     const Configuration& configuration) {
    const auto& nodes = graph.nodes();
    const std::size_t n = nodes.size();
    if (n == 0) return;

    std::unordered_map<std::string, std::size_t> index;
    index.reserve(n);
    for (std::size_t i = 0; i < n; ++i) index.emplace(nodes[i].artistID, i);

    std::vector<Spring> springs;
    springs.reserve(graph.edges().size());
    for (const auto& edge : graph.edges()) {
        auto a = index.find(edge.pair.first());
        auto b = index.find(edge.pair.second());
        if (a == index.end() || b == index.end()) continue;
        const double weakest = static_cast<double>(std::min(nodes[a->second].degree, nodes[b->second].degree));
        springs.push_back({a->second, b->second, 1.0 / std::max(1.0, weakest)});
    }

    const double span = std::sqrt(static_cast<double>(n)) * configuration.historySpanPerRootArtist;
    std::vector<Home> homes(n);
    std::vector<double> x(n), y(n), fx(n, 0.0), fy(n, 0.0);
    std::vector<Footprint> footprints(n);
    for (std::size_t i = 0; i < n; ++i) {
        homes[i] = homeFor(nodes[i].movement, span, configuration.traditionsOffsetRatio);
        const double theta = static_cast<double>(i) * 2.399963229728653;
        const double r = static_cast<double>(i % 7) * 0.12 + 0.4;
        x[i] = homes[i].x + r * std::cos(theta);
        y[i] = homes[i].y + r * std::sin(theta);
        const double c = static_cast<double>(clampedDegree(nodes[i].degree));
        footprints[i] = {portraitDiameter(nodes[i].degree) * 0.5, (c * 0.125) * configuration.hubClearance};
    }

    // Simulation.
    const std::int64_t steps = std::max<std::int64_t>(configuration.iterations, 1);
    const double stepCount = static_cast<double>(steps);
    const double range = configuration.repulsionRange;
    const double rangeSquared = range * range;
    for (std::int64_t t = 0; t < steps; ++t) {
        const double step = (1.0 - static_cast<double>(t) / stepCount) * 0.6 + 0.004;
        for (std::size_t i = 0; i < n; ++i) {
            fx[i] = (homes[i].x - x[i]) * configuration.horizontalAnchorStrength;
            fy[i] = (homes[i].y - y[i]) * configuration.verticalAnchorStrength;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) {
            for (std::size_t k = i + 1; k < n; ++k) {
                const double dx = x[i] - x[k];
                const double dy = y[i] - y[k];
                const double d2 = dy * dy + dx * dx;
                if (!(d2 < rangeSquared)) continue;
                const double d = std::max(0.01, std::sqrt(d2));
                const double magnitude = (1.0 / d - 1.0 / range) * configuration.repulsionStrength;
                const double forceX = (dx / d) * magnitude;
                const double forceY = (dy / d) * magnitude;
                fx[i] += forceX;
                fy[i] += forceY;
                fx[k] -= forceX;
                fy[k] -= forceY;
            }
        }
        for (const auto& spring : springs) {
            const std::size_t a = spring.first, b = spring.second;
            const double dx = x[b] - x[a];
            const double dy = y[b] - y[a];
            const double d = std::max(0.01, std::sqrt(dy * dy + dx * dx));
            const double magnitude = spring.strength * d * d;
            const double forceX = (dx / d) * magnitude;
            const double forceY = (dy / d) * magnitude;
            fx[a] += forceX;
            fy[a] += forceY;
            fx[b] -= forceX;
            fy[b] -= forceY;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const double f2 = fy[i] * fy[i] + fx[i] * fx[i];
            if (f2 > 0) {
                const double force = std::sqrt(f2);
                const double move = std::min(step, force);
                x[i] += (fx[i] / force) * move;
                y[i] += (fy[i] / force) * move;
            }
        }
        if (2 * t > steps) separate(x, y, footprints, configuration.clearance, 0.5, 1);
    }

    separate(x, y, footprints, configuration.clearance, 1.0, 200);

    const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
    const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
    const double cx = (*minX + *maxX) * 0.5;
    const double cy = (*minY + *maxY) * 0.5;
    positions_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) positions_.emplace(nodes[i].artistID, Point{x[i] - cx, y[i] - cy});
    bounds_ = {*minX - cx, *minY - cy, *maxX - cx, *maxY - cy};
}

}  // namespace ovra
