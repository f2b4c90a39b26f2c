#include "arthistorycanvas/ArtHistoryTimelineMomentLayout.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

namespace {

// b - a as a double, also where the integer difference would overflow.
double yearDistance(std::int64_t a, std::int64_t b) {
    std::int64_t difference;
    if (!__builtin_sub_overflow(b, a, &difference)) return static_cast<double>(difference);
    return static_cast<double>(b) - static_cast<double>(a);
}

}  // namespace

ArtHistoryTimelineMomentLayout::AnchoredFrame ArtHistoryTimelineMomentLayout::anchoredFrame(double anchorX,
                                                                                            double width,
                                                                                            double contentWidth) {
    const double x = anchorX;
    const double room = std::max(contentWidth - x, 0.0);
    if (width > room && x > room) {
        return {{x - std::min(x, width), x}, ArtHistoryTimelineMomentLabelSide::leading};
    }
    return {{x, x + std::min(width, room)}, ArtHistoryTimelineMomentLabelSide::trailing};
}

ArtHistoryTimelineMomentLayoutResult ArtHistoryTimelineMomentLayout::layout(
    const std::vector<ArtHistoryTimelineMomentInput>& moments, const ArtHistoryTimelineScale& scale,
    double horizontalInset) {
    ArtHistoryTimelineMomentLayoutResult result;
    if (moments.empty()) return result;

    std::vector<const ArtHistoryTimelineMomentInput*> sorted;
    sorted.reserve(moments.size());
    for (const auto& moment : moments) sorted.push_back(&moment);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        if (a->year != b->year) return a->year < b->year;
        // Events before connections, each by identifier.
        if (a->id.kind != b->id.kind) return a->id.isEvent();
        return a->id.id < b->id.id;
    });

    const std::int64_t first = scale.years.lowerBound;
    const std::int64_t last = std::max(scale.years.upperBound, first);
    const double p = scale.pointsPerYear;
    const double inset = std::isnan(horizontalInset) ? 0.0 : std::max(horizontalInset, 0.0);
    const double contentWidth = inset * 2 + yearDistance(first, last) * p;

    std::vector<double> laneEnds;
    result.placements.reserve(sorted.size());
    for (const auto* moment : sorted) {
        const std::int64_t year = std::clamp(moment->year, first, last);
        const double anchorX = yearDistance(first, year) * p + inset;
        const double width =
            std::min(contentWidth, std::min(std::max(moment->preferredWidth, minimumLabelWidth), maximumLabelWidth));
        const AnchoredFrame placed = anchoredFrame(anchorX, width, contentWidth);
        std::size_t lane = 0;
        while (lane < laneEnds.size() && !(laneEnds[lane] + labelGap <= placed.frame.lowerBound)) ++lane;
        if (lane == laneEnds.size())
            laneEnds.push_back(placed.frame.upperBound);
        else
            laneEnds[lane] = placed.frame.upperBound;
        result.placements.push_back(
            {moment->id, moment->year, anchorX, static_cast<std::int64_t>(lane), placed.frame, placed.labelSide});
    }
    result.laneCount = static_cast<std::int64_t>(laneEnds.size());
    return result;
}

}  // namespace ovra
