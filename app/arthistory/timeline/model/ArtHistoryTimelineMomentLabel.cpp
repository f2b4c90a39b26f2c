/*
 * Turns moment placements into drawable labels in two passes. The first drops moments without a
 * title and computes a centre line and an occupied rectangle for the rest. The second routes each
 * guide around the rectangles of all kept labels, so it cannot start until the first has finished.
 */
#include "arthistory/timeline/model/ArtHistoryTimelineMomentLabel.hpp"

#include <algorithm>

namespace ovra::ArtHistoryTimelineMomentLabelLayout {

std::vector<ArtHistoryTimelineMomentLabel> labels(
    const std::vector<ArtHistoryTimelineArtistRowEntry>& rows,
    const std::unordered_map<std::string, std::vector<ArtHistoryTimelineMomentPlacement>>& placements,
    double barRowHeight,
    const std::function<std::optional<std::string>(const ArtHistoryTimelineMomentReference&)>& title,
    const TimelineLabelTextWidth& textWidth) {
    // Holds pointers into rows and placements, which stay unchanged for the whole call.
    struct Kept {
        const ArtHistoryTimelineArtistRowEntry* row;
        const ArtHistoryTimelineMomentPlacement* placement;
        std::string title;
        double centerY;
        ArtHistoryTimelineGuideRouting::Obstacle obstacle;
    };
    std::vector<Kept> kept;
    for (const auto& row : rows) {
        const auto found = placements.find(row.artistID);
        if (found == placements.end()) continue;
        for (const auto& placement : found->second) {
            auto text = title(placement.id);
            if (!text) continue;
            // Lanes stack below the bar row. With originY 100, barRowHeight 30 and a summed lane
            // of 1, the centre is 40 + 100 + 30 + 20 = 190.
            const double centerY = static_cast<double>(placement.lane + row.expandedLaneOffset) * laneHeight +
                                   row.originY + barRowHeight + laneHeight / 2;
            const double measured = std::max(textWidth(*text, placement.year), 0.0);
            // Text never counts as wider than its frame less 12: a frame from 100 to 200 caps a
            // measured 120 at 88.
            const double cap = std::max(placement.frame.upperBound - placement.frame.lowerBound - 12, 0.0);
            const double width = std::min(cap, measured);
            const double anchor = placement.anchorX;
            ClosedRange<double> x;
            if (placement.labelSide == ArtHistoryTimelineMomentLabelSide::trailing) {
                // With the anchor at 300 and a width of 50, this spans 306 to 370. The leading
                // side mirrors it as 230 to 294.
                x = {anchor + obstacleMarkerMargin, anchor + 12 + width + 8};
            } else {
                x = {anchor - 12 - width - 8, anchor - obstacleMarkerMargin};
            }
            kept.push_back({&row,
                            &placement,
                            std::move(*text),
                            centerY,
                            {x, {centerY - obstacleHalfHeight, centerY + obstacleHalfHeight}}});
        }
    }
    std::vector<ArtHistoryTimelineGuideRouting::Obstacle> obstacles;
    obstacles.reserve(kept.size());
    for (const auto& k : kept) obstacles.push_back(k.obstacle);

    std::vector<ArtHistoryTimelineMomentLabel> result;
    result.reserve(kept.size());
    for (auto& k : kept) {
        const double from = k.row->barCenterY + barRowHeight * 0.5 - guideStartAboveBand;
        auto guide = ArtHistoryTimelineGuideRouting::visibleSegments(k.placement->anchorX, from, k.centerY, obstacles);
        // The title is moved out, so the kept entry must not be read for it again.
        result.push_back({k.row->artistID, *k.placement, std::move(k.title), k.centerY, k.obstacle, std::move(guide)});
    }
    return result;
}

}  // namespace ovra::ArtHistoryTimelineMomentLabelLayout
