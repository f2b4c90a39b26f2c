#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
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

using PairSearch = ArtistRelationGraphLayout::PairSearch;

// The grid's cell arithmetic rounds; a query radius widened by this much
// never loses a node within the radius while every coordinate stays inside
// `gridCoordinateLimit`. Past it, or with values that are not finite, the
// walk over every pair runs instead.
constexpr double gridCoordinateLimit = 1e6;
double widened(double radius) { return radius * (1.0 + 1e-9) + 1e-6; }

bool withinGridLimits(const std::vector<double>& x, const std::vector<double>& y) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!(std::fabs(x[i]) <= gridCoordinateLimit && std::fabs(y[i]) <= gridCoordinateLimit)) return false;
    }
    return true;
}

constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// Square cells over the box of the given positions. A position outside the
// box falls into the nearest border cell, so the cell of a coordinate never
// decreases as the coordinate grows; that is all the searches rely on.
class CellFrame {
public:
    CellFrame() = default;
    CellFrame(const std::vector<double>& x, const std::vector<double>& y, double cellSize) {
        const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
        const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
        originX_ = *minX;
        originY_ = *minY;
        double size = cellSize;
        // Larger cells only cost more candidates; keep the count near the node count.
        const double cap = static_cast<double>(4 * x.size() + 64);
        while (((*maxX - *minX) / size + 1.0) * ((*maxY - *minY) / size + 1.0) > cap) size *= 2.0;
        scale_ = 1.0 / size;
        columns_ = static_cast<std::size_t>((*maxX - *minX) * scale_) + 1;
        rows_ = static_cast<std::size_t>((*maxY - *minY) * scale_) + 1;
    }

    std::size_t cellCount() const { return columns_ * rows_; }
    std::size_t cell(double x, double y) const { return row(y) * columns_ + column(x); }

    // Calls `f` with every cell that meets the square of half-width `radius` around (x, y).
    template <class F>
    void forEachCellNear(double x, double y, double radius, F&& f) const {
        const std::size_t firstColumn = column(x - radius), lastColumn = column(x + radius);
        const std::size_t lastRow = row(y + radius);
        for (std::size_t r = row(y - radius); r <= lastRow; ++r) {
            for (std::size_t c = firstColumn; c <= lastColumn; ++c) f(r * columns_ + c);
        }
    }

private:
    static std::size_t index(double offset, std::size_t count) {
        const double whole = std::floor(offset);
        if (!(whole > 0.0)) return 0;
        if (whole >= static_cast<double>(count - 1)) return count - 1;
        return static_cast<std::size_t>(whole);
    }
    std::size_t column(double x) const { return index((x - originX_) * scale_, columns_); }
    std::size_t row(double y) const { return index((y - originY_) * scale_, rows_); }

    double originX_ = 0, originY_ = 0, scale_ = 1;
    std::size_t columns_ = 1, rows_ = 1;
};

// A set of node indices handed out in increasing order: one bit per node.
class AscendingIndices {
public:
    void resize(std::size_t n) { words_.assign((n + 63) / 64, 0); }

    void add(std::size_t index) {
        const std::size_t word = index / 64;
        words_[word] |= std::uint64_t{1} << (index % 64);
        low_ = std::min(low_, word);
        high_ = std::max(high_, word);
    }

    // Calls `f` with every index in increasing order and empties the set.
    // `f` may add indices above the one it was given; they come in turn.
    template <class F>
    void drain(F&& f) {
        for (std::size_t word = low_; word <= high_; ++word) {
            while (words_[word] != 0) {
                const auto bit = static_cast<std::size_t>(std::countr_zero(words_[word]));
                words_[word] &= words_[word] - 1;
                f(word * 64 + bit);
            }
        }
        low_ = none;
        high_ = 0;
    }

private:
    std::vector<std::uint64_t> words_;
    std::size_t low_ = none;
    std::size_t high_ = 0;
};

// The nodes of each cell, in index order, for positions that stay put.
class FixedCells {
public:
    void file(const CellFrame& frame, const std::vector<double>& x, const std::vector<double>& y) {
        const std::size_t n = x.size();
        cellOfNode_.resize(n);
        start_.assign(frame.cellCount() + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            cellOfNode_[i] = frame.cell(x[i], y[i]);
            ++start_[cellOfNode_[i] + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        nodes_.resize(n);
        fill_.assign(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) nodes_[fill_[cellOfNode_[i]]++] = i;
    }
    // Adds the nodes of `cell` with an index above `after`.
    void addAfter(std::size_t cell, std::size_t after, AscendingIndices& to) const {
        const auto first = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell]);
        const auto last = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell + 1]);
        for (auto it = std::upper_bound(first, last, after); it != last; ++it) to.add(*it);
    }

private:
    std::vector<std::size_t> cellOfNode_, start_, fill_, nodes_;
};

// Scratch space reused by every step of one layout.
struct PairScratch {
    explicit PairScratch(std::size_t n) {
        partners.resize(n);
        nearK.resize(n);
        for (auto* column : {&nearX, &nearY, &nearD2, &forceX, &forceY, &filedX, &filedY}) column->resize(n);
        roving.resize(n);
    }
    FixedCells repulsionCells, separationCells;
    AscendingIndices partners;
    // The partners in range of one node, column by column.
    std::vector<std::size_t> nearK;
    std::vector<double> nearX, nearY, nearD2, forceX, forceY;
    // Where the separation grid has each node, and the nodes pushed far from there.
    std::vector<double> filedX, filedY;
    std::vector<std::size_t> rovers;
    std::vector<bool> roving;
};

// The repulsion of one pair from its offset and squared distance. Every pair
// search runs this same arithmetic and adds the results in the same order.
inline void repulsion(double dx, double dy, double d2, double inverseRange, double strength, double& forceX,
                      double& forceY) {
    const double d = std::max(0.01, std::sqrt(d2));
    const double magnitude = (1.0 / d - inverseRange) * strength;
    forceX = (dx / d) * magnitude;
    forceY = (dy / d) * magnitude;
}

// Adds the repulsion of every pair closer than `range`, pair (i, k) with
// i < k in increasing order of i, then of k.
void repel(const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& fx,
           std::vector<double>& fy, double range, double strength, PairSearch search, PairScratch& scratch) {
    const std::size_t n = x.size();
    const double rangeSquared = range * range;
    const double inverseRange = 1.0 / range;
    const bool grid = search == PairSearch::grid && rangeSquared > 0 && std::isfinite(rangeSquared) &&
                      withinGridLimits(x, y);
    if (!grid) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            for (std::size_t k = i + 1; k < n; ++k) {
                const double dx = x[i] - x[k];
                const double dy = y[i] - y[k];
                const double d2 = dy * dy + dx * dx;
                if (!(d2 < rangeSquared)) continue;
                double forceX, forceY;
                repulsion(dx, dy, d2, inverseRange, strength, forceX, forceY);
                fx[i] += forceX;
                fy[i] += forceY;
                fx[k] -= forceX;
                fy[k] -= forceY;
            }
        }
        return;
    }
    const double reach = widened(std::fabs(range));
    const CellFrame frame(x, y, reach);
    scratch.repulsionCells.file(frame, x, y);
    std::size_t* const nearK = scratch.nearK.data();
    double* const nearX = scratch.nearX.data();
    double* const nearY = scratch.nearY.data();
    double* const nearD2 = scratch.nearD2.data();
    double* const forceX = scratch.forceX.data();
    double* const forceY = scratch.forceY.data();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        frame.forEachCellNear(x[i], y[i], reach, [&](std::size_t cell) {
            scratch.repulsionCells.addAfter(cell, i, scratch.partners);
        });
        // In three sweeps over the partners in increasing order: the offsets,
        // keeping those in range without a branch; the forces, free of any
        // dependency so that they can run side by side; then the sums.
        std::size_t count = 0;
        scratch.partners.drain([&](std::size_t k) {
            const double dx = x[i] - x[k];
            const double dy = y[i] - y[k];
            const double d2 = dy * dy + dx * dx;
            nearK[count] = k;
            nearX[count] = dx;
            nearY[count] = dy;
            nearD2[count] = d2;
            count += d2 < rangeSquared ? 1 : 0;
        });
        for (std::size_t c = 0; c < count; ++c) {
            repulsion(nearX[c], nearY[c], nearD2[c], inverseRange, strength, forceX[c], forceY[c]);
        }
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t k = nearK[c];
            fx[i] += forceX[c];
            fy[i] += forceY[c];
            fx[k] -= forceX[c];
            fy[k] -= forceY[c];
        }
    }
}

// Pushes one pair apart when their discs overlap; true when it did.
inline bool separatePair(std::size_t i, std::size_t k, std::vector<double>& x, std::vector<double>& y,
                         const std::vector<Footprint>& footprints, double clearance, double strength) {
    const double need = ((footprints[k].radius + footprints[i].radius) + clearance) +
                        std::max(footprints[i].extraClearance, footprints[k].extraClearance);
    const double dx = x[k] - x[i];
    const double dy = y[k] - y[i];
    if (!(std::fabs(dx) < need && std::fabs(dy) < need)) return false;
    const double d = std::sqrt(dy * dy + dx * dx);
    if (!(d < need)) return false;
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
    return true;
}

// Pushes overlapping discs apart, pair by pair, until nothing moves or the
// passes run out. Later pairs see the coordinates moved by earlier ones.
//
// With the grid, each pass files the nodes where they stand. A node pushed
// more than `settle` from where it was filed is listed as a rover, which
// every search takes in. Node i looks for partners around where it stood
// when its turn began, far enough out to cover its own travel up to `slack`
// and every filed node's drift up to `settle`; when i has travelled further,
// the search is repeated from where it stands. So every pair that the walk
// over every pair would push is visited, in the same order.
void separate(std::vector<double>& x, std::vector<double>& y, const std::vector<Footprint>& footprints,
              double clearance, double strength, int maximumPasses, PairSearch search, PairScratch& scratch) {
    const std::size_t n = x.size();
    if (n == 0) return;
    double largestRadius = 0, largestExtra = 0;
    for (const Footprint& f : footprints) {
        largestRadius = std::max(largestRadius, f.radius);
        largestExtra = std::max(largestExtra, f.extraClearance);
    }
    // No pair needs more room than this: the sums round the same way upwards.
    const double largestNeed = ((largestRadius + largestRadius) + clearance) + largestExtra;
    const bool gridUsable = search == PairSearch::grid && std::isfinite(largestNeed) && largestNeed > 0;
    const double slack = largestNeed * 0.2;
    const double settle = largestNeed * 0.2;
    const double reach = widened(largestNeed + slack + settle);
    // Past this many rovers, filing everything afresh is cheaper.
    const std::size_t roverLimit = n / 16 + 8;

    FixedCells& cells = scratch.separationCells;
    CellFrame frame;
    auto& rovers = scratch.rovers;
    auto& roving = scratch.roving;
    const auto file = [&] {
        frame = CellFrame(x, y, reach);
        cells.file(frame, x, y);
        std::copy(x.begin(), x.end(), scratch.filedX.begin());
        std::copy(y.begin(), y.end(), scratch.filedY.begin());
        for (std::size_t k : rovers) roving[k] = false;
        rovers.clear();
    };
    const auto findPartners = [&](std::size_t after, double cx, double cy) {
        frame.forEachCellNear(cx, cy, reach, [&](std::size_t cell) { cells.addAfter(cell, after, scratch.partners); });
        for (std::size_t k : rovers) {
            if (k > after) scratch.partners.add(k);
        }
    };

    for (int pass = 0; pass < maximumPasses; ++pass) {
        bool moved = false;
        if (gridUsable && withinGridLimits(x, y)) {
            file();
            for (std::size_t i = 0; i + 1 < n; ++i) {
                double startX = x[i], startY = y[i];
                findPartners(i, startX, startY);
                scratch.partners.drain([&](std::size_t k) {
                    if (!separatePair(i, k, x, y, footprints, clearance, strength)) return;
                    moved = true;
                    // Only a push changes anything, so checking after each one covers every later partner.
                    bool again = false;
                    if (!roving[k] && std::max(std::fabs(x[k] - scratch.filedX[k]),
                                               std::fabs(y[k] - scratch.filedY[k])) > settle) {
                        roving[k] = true;
                        rovers.push_back(k);
                        if (rovers.size() > roverLimit) {
                            file();
                            again = true;
                        }
                    }
                    if (again || std::max(std::fabs(x[i] - startX), std::fabs(y[i] - startY)) > slack) {
                        startX = x[i];
                        startY = y[i];
                        findPartners(k, startX, startY);
                    }
                });
            }
        } else {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                for (std::size_t k = i + 1; k < n; ++k) {
                    if (separatePair(i, k, x, y, footprints, clearance, strength)) moved = true;
                }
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
                                                     const Configuration& configuration, PairSearch pairSearch) {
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
    PairScratch scratch(n);
    for (std::int64_t t = 0; t < steps; ++t) {
        const double step = (1.0 - static_cast<double>(t) / stepCount) * 0.6 + 0.004;
        for (std::size_t i = 0; i < n; ++i) {
            fx[i] = (homes[i].x - x[i]) * configuration.horizontalAnchorStrength;
            fy[i] = (homes[i].y - y[i]) * configuration.verticalAnchorStrength;
        }
        repel(x, y, fx, fy, range, configuration.repulsionStrength, pairSearch, scratch);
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
        if (2 * t > steps) separate(x, y, footprints, configuration.clearance, 0.5, 1, pairSearch, scratch);
    }

    separate(x, y, footprints, configuration.clearance, 1.0, 200, pairSearch, scratch);

    const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
    const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
    const double cx = (*minX + *maxX) * 0.5;
    const double cy = (*minY + *maxY) * 0.5;
    positions_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) positions_.emplace(nodes[i].artistID, Point{x[i] - cx, y[i] - cy});
    bounds_ = {*minX - cx, *minY - cy, *maxX - cx, *maxY - cy};
}

}  // namespace ovra
