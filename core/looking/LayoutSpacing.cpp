#include "looking/LayoutSpacing.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "support/Hasher.hpp"

namespace ovra {

namespace {

constexpr double tolerance = 0.05;
constexpr double maximumGridLines = 1'000'000;

using Axis = LayoutSpacingGap::Axis;
using Edge = LayoutMeasuredFrame::Edge;

[[noreturn]] void programmingError(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

// A rectangle seen along one axis.
struct Along {
    double lead;
    double trail;
    double crossMin;
    double crossMax;
    double area;
};

Along along(const LayoutMeasuredFrame& f, Axis axis) {
    if (axis == Axis::horizontal) return {f.minX, f.maxX(), f.minY, f.maxY(), f.width * f.height};
    return {f.minY, f.maxY(), f.minX, f.maxX(), f.width * f.height};
}

Edge leadingEdge(Axis axis) { return axis == Axis::horizontal ? Edge::minX : Edge::minY; }
Edge trailingEdge(Axis axis) { return axis == Axis::horizontal ? Edge::maxX : Edge::maxY; }

bool contains(const LayoutMeasuredFrame& outer, const LayoutMeasuredFrame& inner) {
    return outer.width * outer.height > inner.width * inner.height + tolerance &&
           outer.minX <= inner.minX + tolerance && outer.minY <= inner.minY + tolerance &&
           outer.maxX() >= inner.maxX() - tolerance && outer.maxY() >= inner.maxY() - tolerance;
}

enum class Owner { neighbour, container };

struct Candidate {
    std::size_t index;  // position in the group
    Owner owner;
    double distance;
    double shared;
    double area;
};

bool replaces(const Candidate& x, const Candidate& y) {
    if (std::abs(x.distance - y.distance) > tolerance) return x.distance < y.distance;
    if (x.owner != y.owner) return x.owner == Owner::container;
    if (std::abs(x.shared - y.shared) > tolerance) return x.shared > y.shared;
    if (std::abs(x.area - y.area) > tolerance) return x.area < y.area;
    return x.index < y.index;
}

double crossMiddle(const Along& a, const Along& b) {
    return (std::max(a.crossMin, b.crossMin) + std::min(a.crossMax, b.crossMax)) * 0.5;
}

void measureGroup(const std::vector<const LayoutMeasuredFrame*>& group, Axis axis, std::vector<LayoutSpacingGap>& out) {
    const std::size_t n = group.size();
    std::vector<Along> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = along(*group[i], axis);

    std::vector<std::optional<Candidate>> after(n);
    std::vector<std::optional<Candidate>> before(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double shared = std::min(a[i].crossMax, a[j].crossMax) - std::max(a[i].crossMin, a[j].crossMin);
            if (!(shared > tolerance)) continue;
            const bool jContainsI = contains(*group[j], *group[i]);

            std::optional<Candidate> next;
            const double gapAfter = a[j].lead - a[i].trail;
            if (gapAfter >= -tolerance) {
                next = Candidate{j, Owner::neighbour, std::max(gapAfter, 0.0), shared, a[j].area};
            } else if (jContainsI) {
                next = Candidate{j, Owner::container, std::max(a[j].trail - a[i].trail, 0.0), shared, a[j].area};
            }
            if (next && (!after[i] || replaces(*next, *after[i]))) after[i] = next;

            std::optional<Candidate> previous;
            const double gapBefore = a[i].lead - a[j].trail;
            if (gapBefore >= -tolerance) {
                previous = Candidate{j, Owner::neighbour, std::max(gapBefore, 0.0), shared, a[j].area};
            } else if (jContainsI) {
                previous = Candidate{j, Owner::container, std::max(a[i].lead - a[j].lead, 0.0), shared, a[j].area};
            }
            if (previous && (!before[i] || replaces(*previous, *before[i]))) before[i] = previous;
        }
    }

    const Edge lead = leadingEdge(axis);
    const Edge trail = trailingEdge(axis);
    auto has = [](const LayoutMeasuredFrame& f, Edge e) { return f.edges.contains(e) && !f.cutEdges.contains(e); };

    for (std::size_t j = 0; j < n; ++j) {
        if (!after[j] || after[j]->owner != Owner::neighbour) continue;
        const std::size_t k = after[j]->index;
        if (!before[k] || before[k]->owner != Owner::neighbour || before[k]->index != j) continue;
        if (!has(*group[j], trail) || !has(*group[k], lead)) continue;
        out.push_back({group[j]->id, group[k]->id, axis, LayoutSpacingGap::Relation::between, a[j].trail,
                       after[j]->distance, crossMiddle(a[j], a[k])});
    }

    struct InsetEntry {
        std::size_t container;
        LayoutSpacingGap gap;
    };
    auto deduplicated = [](const std::vector<InsetEntry>& entries, std::vector<LayoutSpacingGap>& into) {
        for (std::size_t e = 0; e < entries.size(); ++e) {
            bool repeated = false;
            for (std::size_t earlier = 0; earlier < e && !repeated; ++earlier) {
                repeated = entries[earlier].container == entries[e].container &&
                           std::abs(entries[earlier].gap.distance - entries[e].gap.distance) <= tolerance;
            }
            if (!repeated) into.push_back(entries[e].gap);
        }
    };

    std::vector<InsetEntry> leading;
    for (std::size_t k = 0; k < n; ++k) {
        if (!before[k] || before[k]->owner != Owner::container) continue;
        const std::size_t c = before[k]->index;
        if (!has(*group[k], lead) || group[c]->cutEdges.contains(lead)) continue;
        leading.push_back({c,
                           {group[c]->id, group[k]->id, axis, LayoutSpacingGap::Relation::inset, a[c].lead,
                            before[k]->distance, crossMiddle(a[k], a[c])}});
    }
    deduplicated(leading, out);

    std::vector<InsetEntry> trailing;
    for (std::size_t k = 0; k < n; ++k) {
        if (!after[k] || after[k]->owner != Owner::container) continue;
        const std::size_t c = after[k]->index;
        if (!has(*group[k], trail) || group[c]->cutEdges.contains(trail)) continue;
        trailing.push_back({c,
                            {group[k]->id, group[c]->id, axis, LayoutSpacingGap::Relation::inset, a[k].trail,
                             after[k]->distance, crossMiddle(a[k], a[c])}});
    }
    deduplicated(trailing, out);
}

}  // namespace

const LayoutMeasuredFrame::Edges& LayoutMeasuredFrame::all() {
    static const Edges edges{Edge::minX, Edge::maxX, Edge::minY, Edge::maxY};
    return edges;
}
const LayoutMeasuredFrame::Edges& LayoutMeasuredFrame::horizontal() {
    static const Edges edges{Edge::minX, Edge::maxX};
    return edges;
}
const LayoutMeasuredFrame::Edges& LayoutMeasuredFrame::vertical() {
    static const Edges edges{Edge::minY, Edge::maxY};
    return edges;
}

std::vector<LayoutSpacingGap> LayoutSpacingMeasurement::gaps(const std::vector<LayoutMeasuredFrame>& frames) {
    std::vector<const LayoutMeasuredFrame*> kept;
    for (const LayoutMeasuredFrame& frame : frames) {
        if (std::isfinite(frame.minX) && std::isfinite(frame.minY) && std::isfinite(frame.width) &&
            std::isfinite(frame.height) && frame.width > 0 && frame.height > 0) {
            kept.push_back(&frame);
        }
    }

    std::vector<LayoutSpacingGap> gaps;
    for (const Axis axis : {Axis::horizontal, Axis::vertical}) {
        std::map<std::optional<std::int64_t>, std::vector<const LayoutMeasuredFrame*>> groups;
        for (const LayoutMeasuredFrame* frame : kept) {
            const auto scope = frame->scrollScopes.find(axis);
            groups[scope == frame->scrollScopes.end() ? std::nullopt : std::optional(scope->second)].push_back(frame);
        }
        for (const auto& [scope, group] : groups) measureGroup(group, axis, gaps);
    }

    std::stable_sort(gaps.begin(), gaps.end(), [](const LayoutSpacingGap& x, const LayoutSpacingGap& y) {
        return std::tie(x.axis, x.start, x.crossPosition, x.leadingID, x.trailingID) <
               std::tie(y.axis, y.start, y.crossPosition, y.leadingID, y.trailingID);
    });
    return gaps;
}

double LayoutSpacingGap::shownDistance(double distance) { return std::round(distance * 10) / 10; }

std::string LayoutSpacingGap::label(double distance) {
    const double shown = shownDistance(distance);
    if (std::isnan(shown)) return "nan";
    if (std::isinf(shown)) return shown < 0 ? "-inf" : "inf";
    if (shown == 0) return "0";
    char buffer[400];
    const bool whole = shown == std::trunc(shown);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, whole ? 0 : 1);
    return std::string(buffer, result.ptr);
}

LayoutSpacingScale::LayoutSpacingScale(double unit, std::vector<double> tokens, double limit)
    : unit_(unit), tokens_(std::move(tokens)), limit_(limit) {
    if (!(unit > 0 && unit <= limit)) programmingError("a spacing scale needs a unit in (0, limit]");
}

const LayoutSpacingScale& LayoutSpacingScale::standard() {
    static const LayoutSpacingScale scale(4, {4, 8, 16, 24}, 64);
    return scale;
}

LayoutSpacingFit LayoutSpacingScale::fit(double distance) const {
    const double shown = LayoutSpacingGap::shownDistance(distance);
    if (!std::isfinite(shown)) return LayoutSpacingFit::free;
    if (shown == 0) return LayoutSpacingFit::flush;
    if (shown > limit_) return LayoutSpacingFit::free;
    if (std::find(tokens_.begin(), tokens_.end(), shown) != tokens_.end()) return LayoutSpacingFit::token;
    return std::fmod(shown, unit_) == 0 ? LayoutSpacingFit::onRhythm : LayoutSpacingFit::offRhythm;
}

std::vector<LayoutSpacingReading> LayoutSpacingScale::readings(const std::vector<LayoutSpacingGap>& gaps) const {
    using Kind = std::tuple<std::string, std::string, LayoutSpacingGap::Axis, LayoutSpacingGap::Relation, std::string>;
    std::set<Kind> seen;
    std::vector<LayoutSpacingReading> readings;
    for (const LayoutSpacingGap& gap : gaps) {
        const LayoutSpacingFit fitted = fit(gap.distance);
        if (fitted == LayoutSpacingFit::flush || fitted == LayoutSpacingFit::free) continue;
        const bool first =
            seen.emplace(gap.leadingID, gap.trailingID, gap.axis, gap.relation, LayoutSpacingGap::label(gap.distance))
                .second;
        readings.push_back({gap, fitted, first});
    }
    return readings;
}

LayoutWireframeGrid::LayoutWireframeGrid(double minorSpacing, double majorSpacing)
    : minor_(minorSpacing), major_(majorSpacing) {
    if (!(minorSpacing > 0 && minorSpacing <= majorSpacing)) {
        programmingError("a wireframe grid needs a minor spacing in (0, major spacing]");
    }
}

const LayoutWireframeGrid& LayoutWireframeGrid::standard() {
    static const LayoutWireframeGrid grid(4, 16);
    return grid;
}

std::vector<LayoutWireframeGrid::Line> LayoutWireframeGrid::lines(double length) const {
    if (!std::isfinite(length) || length < 0) return {};
    const double count = std::floor(length / minor_) + 1;
    if (!(count <= maximumGridLines)) return {};
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(count) + 1);
    auto line = [&](double offset) { lines.push_back({offset, std::fmod(offset, major_) == 0}); };
    std::int64_t k = 0;
    for (; static_cast<double>(k) * minor_ < length; ++k) line(static_cast<double>(k) * minor_);
    if (static_cast<double>(k) * minor_ == length) line(length);
    return lines;
}

std::vector<double> LayoutWireframeGrid::pageGuides(double length, double inset) {
    if (!(std::isfinite(length) && length >= 0 && std::isfinite(inset) && inset >= 0 && length >= 2 * inset)) return {};
    if (inset == length - inset) return {inset};
    return {inset, length - inset};
}

}  // namespace ovra

std::size_t std::hash<ovra::LayoutSpacingGap>::operator()(const ovra::LayoutSpacingGap& gap) const noexcept {
    return ovra::Hasher()
        .combine(gap.leadingID)
        .combine(gap.trailingID)
        .combine(gap.axis)
        .combine(gap.relation)
        .combine(gap.start)
        .combine(gap.distance)
        .combine(gap.crossPosition)
        .value();
}

std::size_t std::hash<ovra::LayoutMeasuredFrame>::operator()(const ovra::LayoutMeasuredFrame& frame) const noexcept {
    ovra::Hasher hasher;
    hasher.combine(frame.id).combine(frame.minX).combine(frame.minY).combine(frame.width).combine(frame.height);
    hasher.combine(frame.edges.size());
    for (const auto edge : frame.edges) hasher.combine(edge);
    hasher.combine(frame.cutEdges.size());
    for (const auto edge : frame.cutEdges) hasher.combine(edge);
    hasher.combine(frame.scrollScopes.size());
    for (const auto& [axis, scope] : frame.scrollScopes) hasher.combine(axis).combine(scope);
    return hasher.value();
}

std::size_t std::hash<ovra::LayoutSpacingReading>::operator()(
    const ovra::LayoutSpacingReading& reading) const noexcept {
    return ovra::Hasher().combine(reading.gap).combine(reading.fit).combine(reading.isFirstOfItsKind).value();
}
