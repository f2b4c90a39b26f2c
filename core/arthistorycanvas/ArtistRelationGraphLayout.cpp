#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        nodeX_.resize(n);
        nodeY_.resize(n);
        fill_.assign(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t slot = fill_[cellOfNode_[i]]++;
            nodes_[slot] = i;
            nodeX_[slot] = x[i];
            nodeY_[slot] = y[i];
        }
    }
    // Calls `f(node, x, y)` with the nodes of `cell` below `before`, in
    // increasing order, and where they stood when filed.
    template <class F>
    void forEachBefore(std::size_t cell, std::size_t before, F&& f) const {
        const std::size_t last = start_[cell + 1];
        for (std::size_t slot = start_[cell]; slot != last && nodes_[slot] < before; ++slot) {
            f(nodes_[slot], nodeX_[slot], nodeY_[slot]);
        }
    }
    // Adds the nodes of `cell` with an index above `after`.
    void addAfter(std::size_t cell, std::size_t after, AscendingIndices& to) const {
        const auto first = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell]);
        const auto last = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell + 1]);
        for (auto it = std::upper_bound(first, last, after); it != last; ++it) to.add(*it);
    }

private:
    std::vector<std::size_t> cellOfNode_, start_, fill_, nodes_;
    std::vector<double> nodeX_, nodeY_;
};

// Each node's later partners within a radius of where the nodes stood when
// the list was made, in increasing order. It still holds every pair now
// within `reach` as long as no node has moved more than half the difference
// (the skin) from where it stood.
class NearPairs {
public:
    enum class Shape { disc, square };

    NearPairs(std::size_t n, Shape shape) : shape_(shape) {
        lists_.resize(n);
        found_.resize(n);
        builtX_.resize(n);
        builtY_.resize(n);
    }

    void build(const std::vector<double>& x, const std::vector<double>& y, double reach, double skin) {
        allowance_ = skin * 0.5;
        const double radius = widened(reach + skin);
        const double radiusSquared = radius * radius;
        frame_ = CellFrame(x, y, radius * 0.5);
        cells_.file(frame_, x, y);
        for (auto& list : lists_) list.clear();
        // Each node is appended to the lists of its earlier partners, so
        // every list comes out in increasing order.
        if (shape_ == Shape::disc) {
            collect(x, y, radius, [radiusSquared](double dx, double dy) { return dy * dy + dx * dx < radiusSquared; });
        } else {
            collect(x, y, radius,
                    [radius](double dx, double dy) { return (std::fabs(dx) < radius) & (std::fabs(dy) < radius); });
        }
        std::copy(x.begin(), x.end(), builtX_.begin());
        std::copy(y.begin(), y.end(), builtY_.begin());
        built_ = true;
    }

    void forget() { built_ = false; }
    bool built() const { return built_; }

private:
    // The candidates of one node are kept without a branch, then appended.
    template <class Near>
    void collect(const std::vector<double>& x, const std::vector<double>& y, double radius, Near near) {
        std::size_t* const found = found_.data();
        for (std::size_t k = 0; k < x.size(); ++k) {
            std::size_t count = 0;
            const double xk = x[k], yk = y[k];
            frame_.forEachCellNear(xk, yk, widened(radius), [&](std::size_t cell) {
                cells_.forEachBefore(cell, k, [&](std::size_t i, double xi, double yi) {
                    found[count] = i;
                    count += near(xk - xi, yk - yi) ? 1 : 0;
                });
            });
            for (std::size_t c = 0; c < count; ++c) lists_[found[c]].push_back(k);
        }
    }

public:

    double allowance() const { return allowance_; }

    // Adds the nodes above `after` that stood within `radius` (in both
    // coordinates) of (x, y) when the list was made.
    void addNear(double x, double y, double radius, std::size_t after, AscendingIndices& to) const {
        frame_.forEachCellNear(x, y, widened(radius), [&](std::size_t cell) { cells_.addAfter(cell, after, to); });
    }

    // True when the node is still within the allowance of where it stood.
    bool holds(std::size_t node, double x, double y) const {
        const double dx = x - builtX_[node];
        const double dy = y - builtY_[node];
        return shape_ == Shape::disc ? dy * dy + dx * dx <= allowance_ * allowance_
                                     : std::fabs(dx) <= allowance_ && std::fabs(dy) <= allowance_;
    }

    const std::size_t* begin(std::size_t node) const { return lists_[node].data(); }
    const std::size_t* end(std::size_t node) const { return lists_[node].data() + lists_[node].size(); }

private:
    Shape shape_;
    bool built_ = false;
    double allowance_ = 0;
    CellFrame frame_;
    FixedCells cells_;
    std::vector<std::vector<std::size_t>> lists_;
    std::vector<std::size_t> found_;
    std::vector<double> builtX_, builtY_;
};

// Scratch space reused by every step of one layout.
struct PairScratch {
    explicit PairScratch(std::size_t n)
        : repulsionPairs(n, NearPairs::Shape::disc), separationPairs(n, NearPairs::Shape::square) {
        nearK.resize(n);
        for (auto* column : {&nearX, &nearY, &nearD2, &forceX, &forceY}) column->resize(n);
        partners.resize(n);
        roving.resize(n);
    }
    NearPairs repulsionPairs, separationPairs;
    AscendingIndices partners;
    // Nodes outside the lists' allowances, in the order they were found.
    std::vector<std::size_t> rovers, repulsionRovers;
    std::vector<bool> roving;
    // The partners in range of one node, column by column.
    std::vector<std::size_t> nearK;
    std::vector<double> nearX, nearY, nearD2, forceX, forceY;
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

// The repulsions of `count` pairs, two at a time where the processor can:
// each lane does exactly the scalar arithmetic, in the same order.
void repulsions(std::size_t count, const double* dx, const double* dy, const double* d2, double inverseRange,
                double strength, double* forceX, double* forceY) {
    std::size_t c = 0;
#if defined(__SSE2__)
    const __m128d smallest = _mm_set1_pd(0.01);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d inverse = _mm_set1_pd(inverseRange);
    const __m128d scale = _mm_set1_pd(strength);
    for (; c + 2 <= count; c += 2) {
        // max(d, 0.01) keeps 0.01 for a NaN distance, as std::max(0.01, d) does.
        const __m128d d = _mm_max_pd(_mm_sqrt_pd(_mm_loadu_pd(d2 + c)), smallest);
        const __m128d magnitude = _mm_mul_pd(_mm_sub_pd(_mm_div_pd(one, d), inverse), scale);
        _mm_storeu_pd(forceX + c, _mm_mul_pd(_mm_div_pd(_mm_loadu_pd(dx + c), d), magnitude));
        _mm_storeu_pd(forceY + c, _mm_mul_pd(_mm_div_pd(_mm_loadu_pd(dy + c), d), magnitude));
    }
#endif
    for (; c < count; ++c) repulsion(dx[c], dy[c], d2[c], inverseRange, strength, forceX[c], forceY[c]);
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
        scratch.repulsionPairs.forget();
        return;
    }
    NearPairs& pairs = scratch.repulsionPairs;
    const double reach = std::fabs(range);
    // Nodes that have left the list's allowance since it was made rove: each
    // looks around where it stands, and every earlier node visits them too.
    // Only when many have left is the list made again.
    std::vector<std::size_t>& rovers = scratch.repulsionRovers;
    rovers.clear();
    const std::size_t roverLimit = n / 32 + 4;
    if (pairs.built()) {
        for (std::size_t k = 0; k < n && rovers.size() <= roverLimit; ++k) {
            if (!pairs.holds(k, x[k], y[k])) rovers.push_back(k);
        }
    }
    if (!pairs.built() || rovers.size() > roverLimit) {
        pairs.build(x, y, reach, reach * 0.5);
        rovers.clear();
    }
    const double wanderingReach = reach + pairs.allowance();
    std::size_t* const nearK = scratch.nearK.data();
    double* const nearX = scratch.nearX.data();
    double* const nearY = scratch.nearY.data();
    double* const nearD2 = scratch.nearD2.data();
    double* const forceX = scratch.forceX.data();
    double* const forceY = scratch.forceY.data();
    std::size_t nextRover = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // In three sweeps over the partners in increasing order: the
        // offsets, keeping those in range without a branch; the forces, free
        // of any dependency so that they can run side by side; then the sums.
        std::size_t count = 0;
        const double xi = x[i], yi = y[i];
        const auto offset = [&](std::size_t k) {
            const double dx = xi - x[k];
            const double dy = yi - y[k];
            const double d2 = dy * dy + dx * dx;
            nearK[count] = k;
            nearX[count] = dx;
            nearY[count] = dy;
            nearD2[count] = d2;
            count += d2 < rangeSquared ? 1 : 0;
        };
        while (nextRover < rovers.size() && rovers[nextRover] <= i) ++nextRover;
        const std::size_t* rover = rovers.data() + nextRover;
        const std::size_t* const lastRover = rovers.data() + rovers.size();
        if (!pairs.holds(i, xi, yi)) {
            pairs.addNear(xi, yi, wanderingReach, i, scratch.partners);
            for (; rover != lastRover; ++rover) scratch.partners.add(*rover);
            scratch.partners.drain(offset);
        } else if (rover == lastRover) {
            for (const std::size_t* it = pairs.begin(i); it != pairs.end(i); ++it) offset(*it);
        } else {
            // The list and the later rovers, merged.
            const std::size_t* it = pairs.begin(i);
            const std::size_t* const last = pairs.end(i);
            while (it != last && rover != lastRover) {
                if (*it < *rover) {
                    offset(*it++);
                } else {
                    if (*it == *rover) ++it;
                    offset(*rover++);
                }
            }
            for (; it != last; ++it) offset(*it);
            for (; rover != lastRover; ++rover) offset(*rover);
        }
        repulsions(count, nearX, nearY, nearD2, inverseRange, strength, forceX, forceY);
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
// With the grid, each node visits its listed partners. A node pushed outside
// the list's allowance during a pass becomes a rover, which every later turn
// visits as well; and a node that is outside the allowance on its own turn,
// or leaves it during the turn, looks again around where it stands after
// each push, and visits its listed partners once a push brings it back. So
// every pair that the walk over every pair would push is visited, in the same
// order. Nodes already outside the allowance when a pass starts rove from its
// start; the list is made afresh only when too many of them have left it.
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
    const double skin = largestNeed * 0.75;

    NearPairs& pairs = scratch.separationPairs;
    AscendingIndices& partners = scratch.partners;
    std::vector<std::size_t>& rovers = scratch.rovers;
    std::vector<bool>& roving = scratch.roving;
    const std::size_t roverLimit = n / 32 + 4;
    for (int pass = 0; pass < maximumPasses; ++pass) {
        bool moved = false;
        if (gridUsable && withinGridLimits(x, y)) {
            // Nodes that have left the list's allowance since it was made
            // rove from the start of the pass; only when many have left is
            // the list made again.
            for (std::size_t k : rovers) roving[k] = false;
            rovers.clear();
            if (pairs.built()) {
                for (std::size_t k = 0; k < n && rovers.size() <= roverLimit; ++k) {
                    if (!pairs.holds(k, x[k], y[k])) rovers.push_back(k);
                }
            }
            if (!pairs.built() || rovers.size() > roverLimit) {
                pairs.build(x, y, largestNeed, skin);
                rovers.clear();
            }
            for (std::size_t k : rovers) roving[k] = true;
            // A node outside the allowance looks for partners around where it
            // stands among the nodes as they stood, widened by the allowance.
            const double wanderingReach = largestNeed + pairs.allowance();
            const auto addRovers = [&](std::size_t after) {
                for (std::size_t k : rovers) {
                    if (k > after) partners.add(k);
                }
            };
            for (std::size_t i = 0; i + 1 < n; ++i) {
                // The node's listed partners above `after`, once per turn.
                bool listed = false;
                const auto addListed = [&](std::size_t after) {
                    const std::size_t* it = std::upper_bound(pairs.begin(i), pairs.end(i), after);
                    for (; it != pairs.end(i); ++it) partners.add(*it);
                    listed = true;
                };
                if (pairs.holds(i, x[i], y[i])) {
                    addListed(i);
                } else {
                    pairs.addNear(x[i], y[i], wanderingReach, i, partners);
                }
                addRovers(i);
                partners.drain([&](std::size_t k) {
                    if (!separatePair(i, k, x, y, footprints, clearance, strength)) return;
                    moved = true;
                    if (!roving[k] && !pairs.holds(k, x[k], y[k])) {
                        roving[k] = true;
                        rovers.push_back(k);
                    }
                    // Outside the allowance the node looks around where it
                    // now stands; pushed back inside it, its list holds its
                    // partners again, though it may not have been read yet.
                    if (!pairs.holds(i, x[i], y[i])) {
                        pairs.addNear(x[i], y[i], wanderingReach, k, partners);
                    } else if (!listed) {
                        addListed(k);
                    }
                });
            }
        } else {
            pairs.forget();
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
