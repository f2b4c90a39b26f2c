#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"

#include "arthistorycanvas/NearSlotFilter.hpp"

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

// Rectangular cells over the box of the given positions. A position outside the
// box falls into the nearest border cell, so the cell of a coordinate never
// decreases as the coordinate grows; that is all the searches rely on.
class CellFrame {
public:
    CellFrame() = default;
    // Cells `cellSize` wide and `rowsPerCell` times as tall.
    CellFrame(const std::vector<double>& x, const std::vector<double>& y, double cellSize, double rowsPerCell = 1.0) {
        const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
        const auto [minY, maxY] = std::minmax_element(y.begin(), y.end());
        originX_ = *minX;
        originY_ = *minY;
        double width = cellSize;
        double height = cellSize * rowsPerCell;
        // Larger cells only cost more candidates; keep the count near the node count.
        const double cap = static_cast<double>(4 * x.size() + 64);
        while (((*maxX - *minX) / width + 1.0) * ((*maxY - *minY) / height + 1.0) > cap) {
            width *= 2.0;
            height *= 2.0;
        }
        scaleX_ = 1.0 / width;
        scaleY_ = 1.0 / height;
        columns_ = static_cast<std::size_t>((*maxX - *minX) * scaleX_) + 1;
        rows_ = static_cast<std::size_t>((*maxY - *minY) * scaleY_) + 1;
    }

    std::size_t cellCount() const { return columns_ * rows_; }
    std::size_t rowCount() const { return rows_; }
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

    // Calls `f(first, last)` with each row's run of cells, first to last
    // inclusive, that meets the square of half-width `radius` around (x, y).
    template <class F>
    void forEachRowNear(double x, double y, double radius, F&& f) const {
        const std::size_t firstColumn = column(x - radius), lastColumn = column(x + radius);
        const std::size_t lastRow = row(y + radius);
        for (std::size_t r = row(y - radius); r <= lastRow; ++r)
            f(r * columns_ + firstColumn, r * columns_ + lastColumn);
    }

private:
    // The whole part of `offset`, clamped to the cells.
    static std::size_t index(double offset, std::size_t count) {
        if (!(offset >= 1.0)) return 0;
        if (offset >= static_cast<double>(count - 1)) return count - 1;
        return static_cast<std::size_t>(offset);
    }
    std::size_t column(double x) const { return index((x - originX_) * scaleX_, columns_); }
    std::size_t row(double y) const { return index((y - originY_) * scaleY_, rows_); }

    double originX_ = 0, originY_ = 0, scaleX_ = 1, scaleY_ = 1;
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

// The nodes of each cell and where they stand, one run of slots per cell.
class FiledPositions {
public:
    void file(const CellFrame& frame, const std::vector<double>& x, const std::vector<double>& y) {
        const std::size_t n = x.size();
        cellOfNode_.resize(n);
        start_.assign(frame.cellCount() + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            cellOfNode_[i] = static_cast<std::uint32_t>(frame.cell(x[i], y[i]));
            ++start_[cellOfNode_[i] + 1];
        }
        for (std::size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        // Three slots of padding that can be read past the last.
        nodes_.assign(n + 3, 0);
        x_.assign(n + 3, 0.0);
        y_.assign(n + 3, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t slot = start_[cellOfNode_[i]]++;
            nodes_[slot] = static_cast<std::uint32_t>(i);
            x_[slot] = x[i];
            y_[slot] = y[i];
        }
        // Each start has moved on to the next cell's.
        for (std::size_t c = start_.size() - 1; c > 0; --c) start_[c] = start_[c - 1];
        start_[0] = 0;
    }
    // Calls `f(node)` with the nodes of `cell` below `before`, in increasing order.
    template <class F>
    void forEachBefore(std::size_t cell, std::size_t before, F&& f) const {
        const std::size_t last = start_[cell + 1];
        for (std::size_t slot = start_[cell]; slot != last && nodes_[slot] < before; ++slot) f(nodes_[slot]);
    }
    // Adds the nodes of `cell` with an index above `after`.
    void addAfter(std::size_t cell, std::size_t after, AscendingIndices& to) const {
        const auto first = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell]);
        const auto last = nodes_.begin() + static_cast<std::ptrdiff_t>(start_[cell + 1]);
        for (auto it = std::upper_bound(first, last, after); it != last; ++it) to.add(*it);
    }
    std::size_t begin(std::size_t cell) const { return start_[cell]; }
    std::size_t end(std::size_t cell) const { return start_[cell + 1]; }
    const std::uint32_t* nodes() const { return nodes_.data(); }
    const double* xs() const { return x_.data(); }
    const double* ys() const { return y_.data(); }

private:
    std::vector<std::uint32_t> cellOfNode_, nodes_;
    std::vector<std::size_t> start_;
    std::vector<double> x_, y_;
};

// Each node's later partners, in increasing order, with the room each pair
// needs: the pairs that stood less than their room plus a skin apart in
// both coordinates when the list was made. It still holds every pair now
// within its room as long as no node has moved more than half the skin (the
// allowance) in either coordinate from where it stood.
class NearPairs {
public:
    explicit NearPairs(std::size_t n) {
        lists_.resize(n);
        found_.resize(n + 4);
        builtX_.resize(n);
        builtY_.resize(n);
    }

    // `needOf(i, k)` is the room of pair (i, k), at most `reach`.
    template <class NeedOf>
    void build(const std::vector<double>& x, const std::vector<double>& y, double reach, double skin, NeedOf needOf) {
        static const NearSlotFilter keepNear = NearSlotFilter::widest(NearSlotFilter::Reach::square);
        allowance_ = skin * 0.5;
        const double radius = widened(reach + skin);
        frame_ = CellFrame(x, y, radius * 0.25, 4.0);
        cells_.file(frame_, x, y);
        for (auto& list : lists_) list.clear();
        // Each node is appended to the lists of its earlier partners, so
        // every list comes out in increasing order.
        std::uint32_t* const found = found_.data();
        const std::uint32_t* const slotNode = cells_.nodes();
        for (std::size_t k = 0; k < x.size(); ++k) {
            std::size_t count = 0;
            const double xk = x[k], yk = y[k];
            const std::size_t runCount = runsNear(xk, yk, widened(radius));
            count = keepNear(runs_.data(), runCount, slotNode, cells_.xs(), cells_.ys(), -1,
                             static_cast<std::int32_t>(k), xk, yk, radius, found, count);
            for (std::size_t c = 0; c < count; ++c) {
                const std::size_t i = slotNode[found[c]];
                const double need = needOf(i, k);
                const double within = widened(need + skin);
                if (std::fabs(xk - x[i]) < within && std::fabs(yk - y[i]) < within) {
                    lists_[i].push_back({static_cast<std::uint32_t>(k), need});
                }
            }
        }
        std::copy(x.begin(), x.end(), builtX_.begin());
        std::copy(y.begin(), y.end(), builtY_.begin());
        built_ = true;
    }

    void forget() { built_ = false; }
    bool built() const { return built_; }
    double allowance() const { return allowance_; }

    // Calls `f(node)` with the nodes between `after` and `before` (both
    // excluded; `after` may be `none`) that stood within `radius` (in both
    // coordinates) of (x, y) when the list was made.
    template <class F>
    void forEachStoodNear(double x, double y, double radius, std::size_t after, std::size_t before, F&& f) {
        static const NearSlotFilter keepNear = NearSlotFilter::widest(NearSlotFilter::Reach::square);
        const double reach = widened(radius);
        const auto above = after == none ? std::int32_t{-1} : static_cast<std::int32_t>(after);
        std::size_t count = 0;
        std::uint32_t* const found = found_.data();
        count = keepNear(runs_.data(), runsNear(x, y, reach), cells_.nodes(), cells_.xs(), cells_.ys(), above,
                         static_cast<std::int32_t>(before), x, y, reach, found, count);
        for (std::size_t c = 0; c < count; ++c) f(cells_.nodes()[found[c]]);
    }

    // Adds the nodes above `after` that stood within `radius` (in both
    // coordinates) of (x, y) when the list was made.
    void addNear(double x, double y, double radius, std::size_t after, AscendingIndices& to) {
        forEachStoodNear(x, y, radius, after, lists_.size(), [&](std::size_t node) { to.add(node); });
    }

    // The runs of filed slots, one per row of cells, that meet the square
    // of half-width `radius` around (x, y); returns how many.
    std::size_t runsNear(double x, double y, double radius) {
        runs_.resize(2 * frame_.rowCount());
        std::size_t count = 0;
        frame_.forEachRowNear(x, y, radius, [&](std::size_t firstCell, std::size_t lastCell) {
            runs_[2 * count] = cells_.begin(firstCell);
            runs_[2 * count + 1] = cells_.end(lastCell);
            ++count;
        });
        return count;
    }

    // True when the node is still within the allowance of where it stood.
    bool holds(std::size_t node, double x, double y) const {
        return std::fabs(x - builtX_[node]) <= allowance_ && std::fabs(y - builtY_[node]) <= allowance_;
    }

    struct Partner {
        std::uint32_t node;
        double need;
    };
    const Partner* begin(std::size_t node) const { return lists_[node].data(); }
    const Partner* end(std::size_t node) const { return lists_[node].data() + lists_[node].size(); }

private:
    bool built_ = false;
    double allowance_ = 0;
    CellFrame frame_;
    FiledPositions cells_;
    std::vector<std::size_t> runs_;
    std::vector<std::vector<Partner>> lists_;
    std::vector<std::uint32_t> found_;
    std::vector<double> builtX_, builtY_;
};

struct PairForce {
    std::uint32_t partner;
    double x, y;
};

// Lists of pairs for each node, appended to in order and read in order.
class PairRuns {
public:
    // Empties every list, keeping room for as many pairs as each had last time.
    void start(std::size_t n) {
        room_.resize(n, 0);
        first_.resize(n + 1);
        fill_.resize(n);
        spilledFirst_.assign(n, none32);
        spilledLast_.resize(n);
        first_[0] = 0;
        for (std::size_t i = 0; i < n; ++i) first_[i + 1] = first_[i] + room_[i];
        if (runs_.size() < first_[n]) runs_.resize(first_[n]);
        std::copy(first_.begin(), first_.end() - 1, fill_.begin());
        spilled_.clear();
        next_.clear();
    }
    void append(std::uint32_t i, const PairForce& pair) {
        if (fill_[i] != first_[i + 1]) {
            runs_[fill_[i]++] = pair;
            return;
        }
        const auto entry = static_cast<std::uint32_t>(spilled_.size());
        spilled_.push_back(pair);
        next_.push_back(none32);
        if (spilledFirst_[i] == none32) {
            spilledFirst_[i] = entry;
        } else {
            next_[spilledLast_[i]] = entry;
        }
        spilledLast_[i] = entry;
    }
    template <class F>
    void forEach(std::size_t i, F&& f) const {
        for (std::uint32_t slot = first_[i]; slot != fill_[i]; ++slot) f(runs_[slot]);
        for (std::uint32_t entry = spilledFirst_[i]; entry != none32; entry = next_[entry]) f(spilled_[entry]);
    }
    // Keeps each node's count, and a little more, for the next time.
    void finish(std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) room_[i] = fill_[i] - first_[i];
        for (std::size_t i = 0; i < n; ++i) {
            for (std::uint32_t entry = spilledFirst_[i]; entry != none32; entry = next_[entry]) ++room_[i];
        }
        for (std::size_t i = 0; i < n; ++i) room_[i] += room_[i] / 4 + 2;
    }

private:
    static constexpr std::uint32_t none32 = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> room_, first_, fill_, spilledFirst_, spilledLast_, next_;
    std::vector<PairForce> runs_, spilled_;
};

// Scratch space reused by every step of one layout.
struct PairScratch {
    explicit PairScratch(std::size_t n) : separationPairs(n) {
        found.resize(n + 4);
        visitors.resize(n);

        partners.resize(n);
        roving.resize(n);
    }
    NearPairs separationPairs;
    AscendingIndices partners;
    // Nodes outside the lists' allowances, in the order they were found.
    std::vector<std::size_t> rovers;
    // For each node, the rovers that may come near it on its turn.
    std::vector<std::vector<std::size_t>> visitors;
    std::vector<bool> roving;
    std::vector<std::uint32_t> found;
    std::vector<std::size_t> slotRuns;
    PairRuns runs;
    // The forces of the springs.
    std::vector<double> springX, springY;
    FiledPositions filed;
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

// Adds the repulsion of every pair closer than `range`. Each sum takes its
// terms in the order of the walk over every pair, i < k, by i, then by k:
// fx[k] first loses the forces of its partners below it, in increasing
// order, then gains those of its partners above it, in increasing order.
//
// With the grid the pairs are found for each k in turn among the nodes filed
// in the cells around it, and each partner i below k gains its force then,
// which keeps both orders.
void repel(const std::vector<double>& x, const std::vector<double>& y, std::vector<double>& fx, std::vector<double>& fy,
           double range, double strength, PairSearch search, PairScratch& scratch) {
    const std::size_t n = x.size();
    const double rangeSquared = range * range;
    const double inverseRange = 1.0 / range;
    const bool grid =
        search == PairSearch::grid && rangeSquared > 0 && std::isfinite(rangeSquared) && withinGridLimits(x, y);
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
    static const NearSlotFilter keepNear = NearSlotFilter::widest(NearSlotFilter::Reach::disc);
    const CellFrame frame(x, y, reach * 0.25, 4.0);
    FiledPositions& cells = scratch.filed;
    cells.file(frame, x, y);
    const std::uint32_t* const slotNode = cells.nodes();
    const double* const slotX = cells.xs();
    const double* const slotY = cells.ys();
    std::uint32_t* const found = scratch.found.data();
    // The runs of filed slots around one node, one per row of cells.
    std::vector<std::size_t>& slotRuns = scratch.slotRuns;
    slotRuns.resize(2 * frame.rowCount());
    // Each node's pairs with the nodes above it, in increasing order: first
    // in a run of slots as long as the node's count in the last step and a
    // little more, then, past it, linked one to the next.
    PairRuns& runs = scratch.runs;
    runs.start(n);
    // First each k in turn finds its partners below it among the nodes filed
    // around it, and appends itself and the pair's force to their lists, so
    // that every list comes out in increasing order.
    for (std::size_t k = 1; k < n; ++k) {
        // The slots of the nodes below k in range, without a branch per candidate.
        std::size_t count = 0;
        const double xk = x[k], yk = y[k];
        const auto index = static_cast<std::uint32_t>(k);
        std::size_t runCount = 0;
        frame.forEachRowNear(xk, yk, reach, [&](std::size_t firstCell, std::size_t lastCell) {
            slotRuns[2 * runCount] = cells.begin(firstCell);
            slotRuns[2 * runCount + 1] = cells.end(lastCell);
            ++runCount;
        });
        count = keepNear(slotRuns.data(), runCount, slotNode, slotX, slotY, -1, static_cast<std::int32_t>(k), xk, yk,
                         rangeSquared, found, count);
        if (count == 0) continue;
        // Appends pair (i, k) and its force to the list of i.
        const auto append = [&](std::uint32_t i, double forceX, double forceY) {
            runs.append(i, {index, forceX, forceY});
        };
        std::size_t c = 0;
#if defined(__SSE2__)
        // Two pairs at a time, each lane doing what repulsion() does.
        const __m128d cx = _mm_set1_pd(xk), cy = _mm_set1_pd(yk);
        const __m128d smallest = _mm_set1_pd(0.01), one = _mm_set1_pd(1.0);
        const __m128d inverse = _mm_set1_pd(inverseRange), scale = _mm_set1_pd(strength);
        for (; c + 2 <= count; c += 2) {
            const std::uint32_t first = found[c], second = found[c + 1];
            const __m128d dx = _mm_sub_pd(_mm_set_pd(slotX[second], slotX[first]), cx);
            const __m128d dy = _mm_sub_pd(_mm_set_pd(slotY[second], slotY[first]), cy);
            const __m128d d2 = _mm_add_pd(_mm_mul_pd(dy, dy), _mm_mul_pd(dx, dx));
            // max(d, 0.01) keeps 0.01 for a NaN distance, as std::max(0.01, d) does.
            const __m128d d = _mm_max_pd(_mm_sqrt_pd(d2), smallest);
            const __m128d magnitude = _mm_mul_pd(_mm_sub_pd(_mm_div_pd(one, d), inverse), scale);
            const __m128d forceX = _mm_mul_pd(_mm_div_pd(dx, d), magnitude);
            const __m128d forceY = _mm_mul_pd(_mm_div_pd(dy, d), magnitude);
            append(slotNode[first], _mm_cvtsd_f64(forceX), _mm_cvtsd_f64(forceY));
            append(slotNode[second], _mm_cvtsd_f64(_mm_unpackhi_pd(forceX, forceX)),
                   _mm_cvtsd_f64(_mm_unpackhi_pd(forceY, forceY)));
        }
#endif
        for (; c < count; ++c) {
            const std::uint32_t slot = found[c];
            const double dx = slotX[slot] - xk;
            const double dy = slotY[slot] - yk;
            double forceX, forceY;
            repulsion(dx, dy, dy * dy + dx * dx, inverseRange, strength, forceX, forceY);
            append(slotNode[slot], forceX, forceY);
        }
    }
    // Then the sums, in the order of the walk over every pair.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double sumX = fx[i], sumY = fy[i];
        runs.forEach(i, [&](const PairForce& p) {
            sumX += p.x;
            sumY += p.y;
            fx[p.partner] -= p.x;
            fy[p.partner] -= p.y;
        });
        fx[i] = sumX;
        fy[i] = sumY;
    }
    runs.finish(n);
}

// The room a pair of discs needs between their centres.
inline double roomNeeded(const Footprint& first, const Footprint& second, double clearance) {
    return ((second.radius + first.radius) + clearance) + std::max(first.extraClearance, second.extraClearance);
}

// Pushes pair (i, k) apart when their discs overlap by `need`; true when it did.
inline bool pushApart(std::size_t i, std::size_t k, double need, double* x, double* y, double strength) {
    const double dx = x[k] - x[i];
    const double dy = y[k] - y[i];
    const double d2 = dy * dy + dx * dx;
    // The root of d2 rounds below `need` only if d2 is below need², which the
    // rounded product times 1 + 1e-12 exceeds; the tests are in one branch,
    // since which pairs overlap is hard to foresee, and the root is only
    // taken for the few that may.
    if (!((std::fabs(dx) < need) & (std::fabs(dy) < need) & (d2 < need * need * (1.0 + 1e-12)))) return false;
    const double d = std::sqrt(d2);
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
// the list's allowance during a pass becomes a rover. Only pushes move
// nodes, so a rover stands still between its pushes: each time it is pushed
// (and for the rovers of a pass, when it starts), it is announced to the
// turns still to come before its own of the nodes that stood near enough to
// where it now stands, and those turns visit it as well. A node outside the
// allowance on its own turn, or that leaves it during the turn, looks again
// around where it stands after each push, and visits its listed partners
// once a push brings it back. So every pair that the walk over every pair
// would push is visited, in the same order. The list is made afresh only
// when too many nodes have left it.
void separate(std::vector<double>& xs, std::vector<double>& ys, const std::vector<Footprint>& footprints,
              double clearance, double strength, int maximumPasses, PairSearch search, PairScratch& scratch) {
    const std::size_t n = xs.size();
    if (n == 0) return;
    double* const x = xs.data();
    double* const y = ys.data();
    double largestRadius = 0, largestExtra = 0;
    for (const Footprint& f : footprints) {
        largestRadius = std::max(largestRadius, f.radius);
        largestExtra = std::max(largestExtra, f.extraClearance);
    }
    // No pair needs more room than this: the sums round the same way upwards.
    const double largestNeed = ((largestRadius + largestRadius) + clearance) + largestExtra;
    const bool gridUsable = search == PairSearch::grid && std::isfinite(largestNeed) && largestNeed > 0;
    const double skin = largestNeed * 0.75;
    const auto needOf = [&](std::size_t i, std::size_t k) {
        return roomNeeded(footprints[i], footprints[k], clearance);
    };

    NearPairs& pairs = scratch.separationPairs;
    AscendingIndices& partners = scratch.partners;
    std::vector<std::size_t>& rovers = scratch.rovers;
    std::vector<std::vector<std::size_t>>& visitors = scratch.visitors;
    std::vector<bool>& roving = scratch.roving;
    const std::size_t roverLimit = n / 128 + 4;
    for (int pass = 0; pass < maximumPasses; ++pass) {
        bool moved = false;
        if (gridUsable && withinGridLimits(xs, ys)) {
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
                pairs.build(xs, ys, largestNeed, skin, needOf);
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
            // A rover is listed for the turns still to come, before its own,
            // of the nodes that stood near enough to where it now stands.
            const auto announce = [&](std::size_t rover, std::size_t after) {
                pairs.forEachStoodNear(x[rover], y[rover], wanderingReach, after, rover,
                                       [&](std::size_t node) { visitors[node].push_back(rover); });
            };
            for (std::size_t k : rovers) announce(k, none);
            // Records a push of partner k in the turn of node i.
            const auto pushed = [&](std::size_t i, std::size_t k) {
                moved = true;
                if (!roving[k]) {
                    if (pairs.holds(k, x[k], y[k])) return;
                    roving[k] = true;
                    rovers.push_back(k);
                }
                announce(k, i);
            };
            // A turn over the partners in a set, for a node outside the
            // allowance, from partner `after` on.
            const auto wanderingTurn = [&](std::size_t i, std::size_t after) {
                bool listed = false;
                const auto addListed = [&](std::size_t from) {
                    const auto* it = std::upper_bound(pairs.begin(i), pairs.end(i), from,
                                                      [](std::size_t node, const auto& p) { return node < p.node; });
                    for (; it != pairs.end(i); ++it) partners.add(it->node);
                    listed = true;
                };
                pairs.addNear(x[i], y[i], wanderingReach, after, partners);
                addRovers(after);
                partners.drain([&](std::size_t k) {
                    if (!pushApart(i, k, needOf(i, k), x, y, strength)) return;
                    pushed(i, k);
                    // Outside the allowance the node looks around where it
                    // now stands; pushed back inside it, its list holds its
                    // partners again, though it may not have been read yet.
                    if (!pairs.holds(i, x[i], y[i])) {
                        pairs.addNear(x[i], y[i], wanderingReach, k, partners);
                    } else if (!listed) {
                        addListed(k);
                    }
                });
            };
            for (std::size_t i = 0; i + 1 < n; ++i) {
                std::vector<std::size_t>& rovingNear = visitors[i];
                if (!pairs.holds(i, x[i], y[i])) {
                    rovingNear.clear();
                    wanderingTurn(i, i);
                    continue;
                }
                if (rovingNear.empty()) {
                    // Only the listed partners.
                    for (const auto *it = pairs.begin(i), *last = pairs.end(i); it != last; ++it) {
                        if (!pushApart(i, it->node, it->need, x, y, strength)) continue;
                        pushed(i, it->node);
                        if (!pairs.holds(i, x[i], y[i])) {
                            wanderingTurn(i, it->node);
                            break;
                        }
                    }
                    continue;
                }
                // The listed partners and the rovers announced, merged.
                std::sort(rovingNear.begin(), rovingNear.end());
                const auto* it = pairs.begin(i);
                const auto* const last = pairs.end(i);
                const std::size_t* rover = rovingNear.data();
                const std::size_t* const lastRover = rover + rovingNear.size();
                for (;;) {
                    std::size_t k;
                    double room;
                    if (rover != lastRover && (it == last || *rover <= it->node)) {
                        k = *rover++;
                        while (rover != lastRover && *rover == k) ++rover;
                        if (it != last && it->node == k) ++it;
                        room = needOf(i, k);
                    } else if (it != last) {
                        k = it->node;
                        room = it->need;
                        ++it;
                    } else {
                        break;
                    }
                    if (!pushApart(i, k, room, x, y, strength)) continue;
                    pushed(i, k);
                    if (!pairs.holds(i, x[i], y[i])) {
                        wanderingTurn(i, k);
                        break;
                    }
                }
                rovingNear.clear();
            }
        } else {
            pairs.forget();
            for (std::size_t i = 0; i + 1 < n; ++i) {
                for (std::size_t k = i + 1; k < n; ++k) {
                    if (pushApart(i, k, needOf(i, k), x, y, strength)) moved = true;
                }
            }
        }
        if (!moved) return;
    }
}

// Adds the pull of every spring, in the order of the springs. The forces
// are worked out first, two at a time where the processor can, each lane
// doing the scalar arithmetic; the sums follow in order.
void pull(const std::vector<Spring>& springs, const std::vector<double>& x, const std::vector<double>& y,
          std::vector<double>& fx, std::vector<double>& fy, PairScratch& scratch) {
    std::vector<double>& forceX = scratch.springX;
    std::vector<double>& forceY = scratch.springY;
    forceX.resize(springs.size());
    forceY.resize(springs.size());
    std::size_t s = 0;
#if defined(__SSE2__)
    const __m128d smallest = _mm_set1_pd(0.01);
    for (; s + 2 <= springs.size(); s += 2) {
        const Spring& first = springs[s];
        const Spring& second = springs[s + 1];
        const __m128d dx =
            _mm_sub_pd(_mm_set_pd(x[second.second], x[first.second]), _mm_set_pd(x[second.first], x[first.first]));
        const __m128d dy =
            _mm_sub_pd(_mm_set_pd(y[second.second], y[first.second]), _mm_set_pd(y[second.first], y[first.first]));
        // max(d, 0.01) keeps 0.01 for a NaN distance, as std::max(0.01, d) does.
        const __m128d d = _mm_max_pd(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dy, dy), _mm_mul_pd(dx, dx))), smallest);
        const __m128d magnitude = _mm_mul_pd(_mm_mul_pd(_mm_set_pd(second.strength, first.strength), d), d);
        _mm_storeu_pd(forceX.data() + s, _mm_mul_pd(_mm_div_pd(dx, d), magnitude));
        _mm_storeu_pd(forceY.data() + s, _mm_mul_pd(_mm_div_pd(dy, d), magnitude));
    }
#endif
    for (; s < springs.size(); ++s) {
        const std::size_t a = springs[s].first, b = springs[s].second;
        const double dx = x[b] - x[a];
        const double dy = y[b] - y[a];
        const double d = std::max(0.01, std::sqrt(dy * dy + dx * dx));
        const double magnitude = springs[s].strength * d * d;
        forceX[s] = (dx / d) * magnitude;
        forceY[s] = (dy / d) * magnitude;
    }
    for (s = 0; s < springs.size(); ++s) {
        const std::size_t a = springs[s].first, b = springs[s].second;
        fx[a] += forceX[s];
        fy[a] += forceY[s];
        fx[b] -= forceX[s];
        fy[b] -= forceY[s];
    }
}

// Moves each node along its force, at most `step` far.
void move(std::vector<double>& x, std::vector<double>& y, const std::vector<double>& fx, const std::vector<double>& fy,
          double step) {
    const std::size_t n = x.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two nodes at a time, each lane doing the scalar arithmetic; a lane
    // without force keeps its node where it is.
    const __m128d limit = _mm_set1_pd(step), zero = _mm_setzero_pd();
    for (; i + 2 <= n; i += 2) {
        const __m128d forceX = _mm_loadu_pd(fx.data() + i), forceY = _mm_loadu_pd(fy.data() + i);
        const __m128d f2 = _mm_add_pd(_mm_mul_pd(forceY, forceY), _mm_mul_pd(forceX, forceX));
        const __m128d moving = _mm_cmpgt_pd(f2, zero);
        const __m128d force = _mm_sqrt_pd(f2);
        // min(force, step) is step when force is not below it, as std::min(step, force) is.
        const __m128d length = _mm_min_pd(force, limit);
        const __m128d oldX = _mm_loadu_pd(x.data() + i), oldY = _mm_loadu_pd(y.data() + i);
        const __m128d newX = _mm_add_pd(oldX, _mm_mul_pd(_mm_div_pd(forceX, force), length));
        const __m128d newY = _mm_add_pd(oldY, _mm_mul_pd(_mm_div_pd(forceY, force), length));
        _mm_storeu_pd(x.data() + i, _mm_or_pd(_mm_and_pd(moving, newX), _mm_andnot_pd(moving, oldX)));
        _mm_storeu_pd(y.data() + i, _mm_or_pd(_mm_and_pd(moving, newY), _mm_andnot_pd(moving, oldY)));
    }
#endif
    for (; i < n; ++i) {
        const double f2 = fy[i] * fy[i] + fx[i] * fx[i];
        if (f2 > 0) {
            const double force = std::sqrt(f2);
            const double length = std::min(step, force);
            x[i] += (fx[i] / force) * length;
            y[i] += (fy[i] / force) * length;
        }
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
        pull(springs, x, y, fx, fy, scratch);
        move(x, y, fx, fy, step);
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
