#include "arthistorycanvas/ArtHistoryTimelineRelationshipLine.hpp"

#include <algorithm>

namespace ovra {

std::optional<ArtHistoryTimelineRelationshipLine> ArtHistoryTimelineRelationshipLine::make(
    double x, const std::vector<std::string>& artistIDs, const std::vector<ArtHistoryTimelineArtistRowEntry>& rows,
    const std::vector<ArtHistoryTimelineGuideRouting::Obstacle>& obstacles) {
    std::vector<const ArtHistoryTimelineArtistRowEntry*> taken;
    for (const auto& artistID : artistIDs) {
        auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.artistID == artistID; });
        if (row != rows.end()) taken.push_back(&*row);
    }
    if (taken.empty()) return std::nullopt;
    std::stable_sort(taken.begin(), taken.end(),
                     [](const auto* a, const auto* b) { return a->barCenterY < b->barCenterY; });

    ArtHistoryTimelineRelationshipLine line;
    line.x = x;
    if (taken.size() >= 2) {
        std::vector<ArtHistoryTimelineGuideRouting::Obstacle> all;
        all.reserve(taken.size() + obstacles.size());
        for (const auto* row : taken) {
            all.push_back({{x, x}, {row->barCenterY - barHalfHeight, row->barCenterY + barHalfHeight}});
        }
        all.insert(all.end(), obstacles.begin(), obstacles.end());
        line.segments = ArtHistoryTimelineGuideRouting::visibleSegments(x, taken.front()->barCenterY + barHalfHeight,
                                                                        taken.back()->barCenterY - barHalfHeight, all);
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if (i > 0) line.markers.push_back({taken[i]->artistID, taken[i]->barCenterY - barHalfHeight});
        if (i + 1 < taken.size() || taken.size() == 1) {
            line.markers.push_back({taken[i]->artistID, taken[i]->barCenterY + barHalfHeight});
        }
    }
    return line;
}

}  // namespace ovra
