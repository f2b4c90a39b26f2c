/*
 * Places artist labels and region names on the map so that they keep clear of portraits and of
 * each other, and breaks long names into two lines. Portraits become discs in a uniform grid,
 * which both placement passes query for collisions. Each pass is greedy: labels are sorted by
 * importance, each takes the first free position, and what is placed blocks those after it. Region
 * anchors come from the largest cluster of a movement's artists in the layout, and line breaking
 * works on text and a width function alone.
 */
#include "arthistory/graph/model/ArtistGraphLabels.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "support/Enum.hpp"

namespace ovra {

// A field mixed in here must also take part in the type's equality, or equal contents could land
// in different buckets.
std::size_t hashValue(const ArtistGraphLabelContent& c) {
    std::size_t h = std::hash<std::string>{}(c.name);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 12) + (h >> 4); };
    mix(static_cast<std::size_t>(c.role));
    mix(c.isEmphasized ? 1 : 0);
    mix(static_cast<std::size_t>(c.alignment));
    mix(std::hash<double>{}(c.nameSize.width));
    mix(std::hash<double>{}(c.nameSize.height));
    return h;
}

// ---------------------------------------------------------------- grid

namespace {

// Cell counts beyond this make the cell larger instead: the grid only
// narrows the discs a test visits, so any cell size gives the same answers.
constexpr double kMaxCellsPerAxis = 4096;

}  // namespace

// Enters each disc's index in every cell its bounding square overlaps, so a query need only visit
// the cells under its rectangle. With no portraits the grid stays without cells and the queries
// return early.
ArtistGraphPortraitGrid::ArtistGraphPortraitGrid(std::vector<ArtistGraphDisc> portraits)
    : portraits_(std::move(portraits)) {
    if (portraits_.empty()) return;
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    bool finite = true;
    for (const auto& d : portraits_) {
        if (!std::isfinite(d.center.x) || !std::isfinite(d.center.y) || !std::isfinite(d.radius)) finite = false;
        minX = std::min(minX, d.center.x - d.radius);
        minY = std::min(minY, d.center.y - d.radius);
        maxX = std::max(maxX, d.center.x - d.radius + 2 * d.radius);
        maxY = std::max(maxY, d.center.y - d.radius + 2 * d.radius);
    }
    // One stamp per disc, with 0 meaning not yet visited; discsNear uses them to report a disc
    // once although several cells list it.
    stamp_.assign(portraits_.size(), 0);
    if (!finite) {
        // One cell holding every disc: each test then looks at all of them.
        origin_ = {0, 0};
        columns_ = rows_ = 1;
        cell_ = std::numeric_limits<double>::infinity();
        cells_.assign(1, {});
        for (std::size_t i = 0; i < portraits_.size(); ++i) cells_[0].push_back(i);
        return;
    }
    origin_ = {minX, minY};
    // The loop below doubles the cell until both axes stay under the limit, which bounds the
    // memory for widely spread portraits. With a cell of 50, a width of 300000 would need 6000
    // columns, so the cell becomes 100 and 3000 are enough.
    double w = maxX - minX, h = maxY - minY;
    while (w / cell_ >= kMaxCellsPerAxis || h / cell_ >= kMaxCellsPerAxis) cell_ *= 2;
    // The extra column takes an edge lying exactly on the far border: a width of exactly two cells
    // gives three columns.
    columns_ = static_cast<std::int64_t>(std::floor(w / cell_)) + 1;
    rows_ = static_cast<std::int64_t>(std::floor(h / cell_)) + 1;
    cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
    for (std::size_t i = 0; i < portraits_.size(); ++i) {
        const auto& d = portraits_[i];
        double x0 = d.center.x - d.radius - origin_.x, y0 = d.center.y - d.radius - origin_.y;
        Span cs = span(x0, x0 + 2 * d.radius, columns_);
        Span rs = span(y0, y0 + 2 * d.radius, rows_);
        for (auto r = rs.first; r <= rs.last; ++r) {
            for (auto c = cs.first; c <= cs.last; ++c) cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(i);
        }
    }
}

// Converts an interval relative to the origin into an inclusive range of cells, clamped to the
// grid. With four cells, an interval from -0.5 to 1.3 cells gives 0 to 1. An interval wholly
// outside the grid, or one that is not a number, gives the default Span, which callers test with
// empty().
ArtistGraphPortraitGrid::Span ArtistGraphPortraitGrid::span(double lo, double hi, std::int64_t count) const {
    if (!std::isfinite(cell_)) return {0, count - 1};
    double f = std::floor(lo / cell_), l = std::floor(hi / cell_);
    if (!(l >= 0) || !(f < static_cast<double>(count))) return {};
    Span s;
    // The limits are compared as doubles before the cast, because casting a value too large for
    // the integer type is undefined.
    s.first = f > 0 ? static_cast<std::int64_t>(f) : 0;
    s.last = l < static_cast<double>(count - 1) ? static_cast<std::int64_t>(l) : count - 1;
    return s;
}

// Replaces `out` with the ascending indices of discs listed in the cells under `rect`. These are
// candidates by cell, not confirmed overlaps, so a caller that needs exactness must test each one.
// Although const, it writes visit_ and stamp_, so simultaneous calls on one grid need outside
// locking.
void ArtistGraphPortraitGrid::discsNear(const RectD& rect, std::vector<std::size_t>& out) const {
    out.clear();
    if (columns_ <= 0 || rows_ <= 0) return;
    Span cs = span(rect.minX() - origin_.x, rect.maxX() - origin_.x, columns_);
    Span rs = span(rect.minY() - origin_.y, rect.maxY() - origin_.y, rows_);
    if (cs.empty() || rs.empty()) return;
    // When the counter wraps to 0, old stamps could equal a new visit number and hide discs, so
    // the stamps are cleared and counting restarts at 1.
    if (++visit_ == 0) {
        std::fill(stamp_.begin(), stamp_.end(), 0);
        visit_ = 1;
    }
    for (auto r = rs.first; r <= rs.last; ++r) {
        for (auto c = cs.first; c <= cs.last; ++c) {
            for (auto i : cells_[static_cast<std::size_t>(r * columns_ + c)]) {
                if (stamp_[i] != visit_) {
                    stamp_[i] = visit_;
                    out.push_back(i);
                }
            }
        }
    }
    std::sort(out.begin(), out.end());
}

// Tells whether a disc comes closer to `rect` than `clearance`. The grown rectangle only selects
// cells; the exact test measures from the disc's centre to the nearest point of the original one.
// For a rectangle from 0 to 10 on both axes and a disc of radius 3 at (13, 5), the distance is 3:
// clearance 0 gives false, since mere contact is allowed, and clearance 4 gives true.
bool ArtistGraphPortraitGrid::touches(const RectD& rect, double clearance, std::optional<std::size_t> excluding) const {
    if (columns_ <= 0 || rows_ <= 0) return false;
    RectD grown = rect.insetBy(-clearance, -clearance);
    Span cs = span(grown.minX() - origin_.x, grown.maxX() - origin_.x, columns_);
    Span rs = span(grown.minY() - origin_.y, grown.maxY() - origin_.y, rows_);
    if (cs.empty() || rs.empty()) return false;
    for (auto r = rs.first; r <= rs.last; ++r) {
        for (auto c = cs.first; c <= cs.last; ++c) {
            for (auto i : cells_[static_cast<std::size_t>(r * columns_ + c)]) {
                // The excluded index is a position in the vector the grid was built from. A disc
                // listed in several cells may be tested again, which costs time but cannot change
                // the answer.
                if (excluding && *excluding == i) continue;
                const auto& d = portraits_[i];
                double nx = std::clamp(d.center.x, rect.minX(), rect.maxX());
                double ny = std::clamp(d.center.y, rect.minY(), rect.maxY());
                double dx = d.center.x - nx, dy = d.center.y - ny;
                if (d.radius + clearance > std::sqrt(dx * dx + dy * dy)) return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- labels

namespace ArtistGraphLabels {

// Signs per axis with y growing downwards. Diagonals are left at (1, 1) rather than unit length,
// because frame() applies its offset to each axis separately and distanceShare() makes up for the
// angle.
PointD direction(ArtistGraphLabelPlacement p) {
    using P = ArtistGraphLabelPlacement;
    switch (p) {
    case P::below: return {0, 1};
    case P::above: return {0, -1};
    case P::trailing: return {1, 0};
    case P::leading: return {-1, 0};
    case P::belowTrailing: return {1, 1};
    case P::belowLeading: return {-1, 1};
    case P::aboveTrailing: return {1, -1};
    case P::aboveLeading: return {-1, -1};
    }
    return {0, 1};
}

double distanceShare(ArtistGraphLabelPlacement p) {
    using P = ArtistGraphLabelPlacement;
    // The diagonal share is the cosine of 45 degrees: on a disc of radius 20 the rim point lies
    // about 14.14 along each axis.
    return (p == P::below || p == P::above || p == P::trailing || p == P::leading) ? 1.0 : 0.7071067811865476;
}

// Puts the label's nearest edge, or its nearest corner on a diagonal, `k` away from the centre
// along each axis used. For a disc of diameter 40 at (100, 100) and a 60 by 16 label below, k is
// 24 and the frame starts at (70, 124), 4 points under the rim.
RectD frame(const ArtistGraphLabelCandidate& c, ArtistGraphLabelPlacement placement) {
    double hw = c.labelSize.width / 2, hh = c.labelSize.height / 2;
    double r = c.diameter / 2;
    PointD d = direction(placement);
    double k = r * distanceShare(placement) + 4;
    return {c.center.x + (k + hw) * d.x - hw, c.center.y + (k + hh) * d.y - hh, c.labelSize.width, c.labelSize.height};
}

// Returns a frame for each label that found room, plus every required label that has at least one
// placement. Labels missing from the result are not to be drawn.
ArtistGraphPlacedLabels placements(const std::vector<ArtistGraphLabelCandidate>& candidates,
                                   const std::vector<RectD>& obstacles, const std::optional<RectD>& bounds) {
    std::vector<ArtistGraphDisc> discs;
    std::unordered_map<std::string, std::size_t> discIndex;
    for (const auto& c : candidates) {
        // Several candidates may share an artist, such as labels of different roles, but the
        // artist gets one disc, taken from the first of them. The index equals the disc's position
        // in `discs`, as grid.touches() expects for its exclusion.
        if (discIndex.emplace(c.id.artistID, discs.size()).second) discs.push_back({c.center, c.diameter / 2});
    }
    ArtistGraphPortraitGrid grid(std::move(discs));

    std::vector<const ArtistGraphLabelCandidate*> order;
    order.reserve(candidates.size());
    for (const auto& c : candidates) order.push_back(&c);
    // Names go before other roles, then required before optional, then higher priority; the artist
    // ID settles ties so the outcome does not depend on input order. The sorted pointers refer
    // into `candidates`, which must not change meanwhile.
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
        if (a->id.role != b->id.role) return a->id.role == ArtistGraphLabelContent::Role::name;
        if (a->isRequired != b->isRequired) return a->isRequired;
        if (a->priority != b->priority) return a->priority > b->priority;
        return a->id.artistID < b->id.artistID;
    });

    ArtistGraphPlacedLabels result;
    std::vector<RectD> placed;
    for (const auto* c : order) {
        // Also guards the front() call in the fallback below.
        if (c->placements.empty()) continue;
        auto own = discIndex.at(c->id.artistID);
        bool done = false;
        for (auto placement : c->placements) {
            RectD f = frame(*c, placement);
            if (bounds && !bounds->containsRect(f)) continue;
            // Demands 3 points of space to obstacles and earlier labels. A gap of exactly 3
            // passes, because intersects() ignores rectangles that only touch.
            RectD grown = f.insetBy(-3, -3);
            bool hit = false;
            for (const auto& o : obstacles) {
                if (o.intersects(grown)) {
                    hit = true;
                    break;
                }
            }
            if (!hit) {
                for (const auto& o : placed) {
                    if (o.intersects(grown)) {
                        hit = true;
                        break;
                    }
                }
            }
            // The artist's own portrait is left out of the test, and other portraits need no extra
            // gap.
            if (hit || grid.touches(f, 0, own)) continue;
            result[c->id] = {placement, f};
            placed.push_back(f);
            done = true;
            break;
        }
        // A required label that fits nowhere takes its preferred position regardless of bounds and
        // collisions. It still joins `placed`, so later labels avoid it.
        if (!done && c->isRequired) {
            RectD f = frame(*c, c->placements.front());
            result[c->id] = {c->placements.front(), f};
            placed.push_back(f);
        }
    }
    return result;
}

}  // namespace ArtistGraphLabels

// ---------------------------------------------------------------- regions

namespace ArtistGraphRegions {

// Offsets to try around an anchor, nearest first: the anchor itself, then 18 rings 12 points
// apart, out to 216. Outer rings get more steps, 8 on the first and 72 on the last, to limit the
// spacing along them. Each ring starts straight below the anchor, and the list is built once.
const std::vector<PointD>& searchOffsets() {
    static const std::vector<PointD> offsets = [] {
        std::vector<PointD> o{{0, 0}};
        for (int i = 1; i <= 18; ++i) {
            int n = std::max(8, 4 * i);
            for (int j = 0; j < n; ++j) {
                double a = j * 2 * std::numbers::pi / n + std::numbers::pi / 2;
                o.push_back({12.0 * i * std::cos(a), 12.0 * i * std::sin(a)});
            }
        }
        return o;
    }();
    return offsets;
}

// Finds the largest cluster in which neighbours are linked when at most 2.2 layout units apart.
// Links chain: points at x = 0, 2, 4 and 10 give a cluster of three, although 0 and 4 are not
// linked directly. Empty input gives nothing.
std::optional<std::vector<ArtistRelationGraphLayout::Point>> largestGathering(
    const std::vector<ArtistRelationGraphLayout::Point>& points) {
    if (points.empty()) return std::nullopt;
    std::vector<std::size_t> remaining(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) remaining[i] = i;
    std::vector<std::size_t> best;
    while (!remaining.empty()) {
        std::vector<std::size_t> stack{remaining.front()};
        remaining.erase(remaining.begin());
        std::vector<std::size_t> group;
        while (!stack.empty()) {
            auto i = stack.back();
            stack.pop_back();
            group.push_back(i);
            std::vector<std::size_t> near, rest;
            for (auto j : remaining) {
                double dx = points[j].x - points[i].x, dy = points[j].y - points[i].y;
                (std::sqrt(dx * dx + dy * dy) <= 2.2 ? near : rest).push_back(j);
            }
            // Found neighbours leave `remaining` as they are stacked, so no point is visited twice
            // and the loops end.
            remaining = std::move(rest);
            stack.insert(stack.end(), near.begin(), near.end());
        }
        // The strict comparison lets the earliest cluster win a tie, which keeps the region's
        // anchor independent of later equal groups.
        if (group.size() > best.size()) best = std::move(group);
    }
    std::vector<ArtistRelationGraphLayout::Point> result;
    for (auto i : best) result.push_back(points[i]);
    return result;
}

std::vector<ArtistGraphRegion> regions(const ArtistRelationGraph& graph, const ArtistRelationGraphLayout& layout) {
    std::vector<ArtistGraphRegion> result;
    for (auto movement : allCases<Movement>()) {
        std::vector<ArtistRelationGraphLayout::Point> points;
        for (const auto& node : graph.nodes()) {
            if (node.movement != movement) continue;
            auto found = layout.positions().find(node.artistID);
            if (found != layout.positions().end()) points.push_back(found->second);
        }
        // The minimum counts positioned artists only, and it also ensures that the gathering
        // dereferenced below exists and is not empty.
        if (points.size() < 3) continue;
        auto gathering = largestGathering(points);
        double sx = 0, sy = 0;
        for (const auto& p : *gathering) {
            sx += p.x;
            sy += p.y;
        }
        auto n = static_cast<double>(gathering->size());
        // The anchor averages the gathering alone, so outliers do not pull the name away, while
        // the count covers all positioned members. With five artists of whom four gather, the
        // centre comes from four and the count is 5.
        result.push_back({movement, {sx / n, sy / n}, static_cast<std::int64_t>(points.size())});
    }
    return result;
}

// Larger regions choose first and enum order settles ties. Each name takes the first search offset
// that lies within `bounds`, keeps 8 points from names already placed and 4 from portraits; a name
// that fits at no offset is left out of the result.
std::unordered_map<Movement, RectD> placements(const std::vector<Label>& labels, const ArtistGraphPortraitGrid& grid,
                                               const RectD& bounds) {
    std::vector<const Label*> order;
    for (const auto& l : labels) order.push_back(&l);
    std::stable_sort(order.begin(), order.end(), [](const Label* a, const Label* b) {
        if (a->memberCount != b->memberCount) return a->memberCount > b->memberCount;
        return static_cast<int>(a->movement) < static_cast<int>(b->movement);
    });
    std::unordered_map<Movement, RectD> result;
    std::vector<RectD> placed;
    for (const auto* l : order) {
        for (const auto& o : searchOffsets()) {
            RectD r{l->anchor.x + o.x - l->size.width / 2, l->anchor.y + o.y - l->size.height / 2, l->size.width,
                    l->size.height};
            if (!bounds.containsRect(r)) continue;
            RectD grown = r.insetBy(-8, -8);
            bool hit = false;
            for (const auto& p : placed) {
                if (p.intersects(grown)) {
                    hit = true;
                    break;
                }
            }
            if (hit || grid.touches(r, 4, std::nullopt)) continue;
            result[l->movement] = r;
            placed.push_back(r);
            break;
        }
    }
    return result;
}

// Builds a grid for this one call; a caller placing names repeatedly over the same portraits can
// keep a grid and use the other overload.
std::unordered_map<Movement, RectD> placements(const std::vector<Label>& labels,
                                               const std::vector<ArtistGraphDisc>& portraits, const RectD& bounds) {
    return placements(labels, ArtistGraphPortraitGrid(portraits), bounds);
}

}  // namespace ArtistGraphRegions

// ---------------------------------------------------------------- line breaking

namespace ArtistGraphLabelLines {

namespace {

// `begin` and `end` are byte offsets into the source text, `end` exclusive, so pieces can be cut
// without splitting a character.
struct CodePoint {
    char32_t value;
    std::size_t begin;
    std::size_t end;
};

// Decodes UTF-8 without validating it. The bytes E3 83 BB, for example, become 0x30FB: the lead
// byte leaves 3, and each following byte adds six bits.
std::vector<CodePoint> codePoints(std::string_view s) {
    std::vector<CodePoint> out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        // A sequence cut off at the end of the text is shortened to the bytes that exist, so the
        // loop below never reads past the end.
        n = std::min(n, s.size() - i);
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back({c, i, i + n});
        i += n;
    }
    return out;
}

bool isSpaceSeparatorOrTab(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Characters after which a line may break; isDot is the subset that must not open the second line.
bool isSeparator(char32_t c) { return c == 0x20 || c == 0x30FB || c == 0xB7 || c == 0xFF1D || c == 0x2D; }
bool isDot(char32_t c) { return c == 0x30FB || c == 0xB7 || c == 0xFF1D; }

// Works on code points so that a multi-byte space such as U+3000 is removed whole; text of nothing
// but spaces gives an empty string.
std::string trimmed(std::string_view s) {
    auto cps = codePoints(s);
    std::size_t a = 0, b = cps.size();
    while (a < b && isSpaceSeparatorOrTab(cps[a].value)) ++a;
    while (b > a && isSpaceSeparatorOrTab(cps[b - 1].value)) --b;
    if (a == b) return {};
    return std::string(s.substr(cps[a].begin, cps[b - 1].end - cps[a].begin));
}

}  // namespace

// Splits a text that is too wide into two lines, choosing the break whose wider line is narrowest.
// At one unit per character and a maximum of 10, "red green blue" can break into widths 3 and 10
// or 9 and 4, and the second wins. If no break makes both lines fit, the text comes back
// unchanged, so callers must still expect excess width.
std::string broken(const std::string& text, double maximumWidth, const std::function<double(std::string_view)>& width) {
    if (width(text) <= maximumWidth) return text;
    std::optional<std::pair<std::string, std::string>> best;
    double bestWidest = 0;
    for (const auto& cp : codePoints(text)) {
        if (!isSeparator(cp.value)) continue;
        // The separator stays with the head, so a hyphen or dot ends the first line while a space
        // is trimmed away.
        auto head = trimmed(std::string_view(text).substr(0, cp.end));
        auto tail = trimmed(std::string_view(text).substr(cp.end));
        if (head.empty() || tail.empty()) continue;
        if (isDot(codePoints(tail).front().value)) continue;
        double widest = std::max(width(head), width(tail));
        if (widest > maximumWidth) continue;
        // The strict comparison keeps the earlier break on a tie; bestWidest has meaning only once
        // `best` is set.
        if (!best || widest < bestWidest) {
            best = std::make_pair(std::move(head), std::move(tail));
            bestWidest = widest;
        }
    }
    if (!best) return text;
    return best->first + "\n" + best->second;
}

}  // namespace ArtistGraphLabelLines

}  // namespace ovra
