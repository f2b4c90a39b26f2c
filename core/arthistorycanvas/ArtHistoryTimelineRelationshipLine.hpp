#pragma once
// The vertical line of a connection through the bars of the artists it joins.

#include <optional>
#include <string>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineGuideRouting.hpp"
#include "catalog/ClosedRange.hpp"

namespace ovra {

struct ArtHistoryTimelineRelationshipLine {
    struct Marker {
        std::string artistID;
        double y = 0;
        bool operator==(const Marker&) const = default;
    };

    // Lines end and markers sit this far from a bar's centre.
    static constexpr double barHalfHeight = 11;

    double x = 0;
    std::vector<ClosedRange<double>> segments;
    std::vector<Marker> markers;

    // Absent only when none of the artists has a row.
    static std::optional<ArtHistoryTimelineRelationshipLine> make(
        double x, const std::vector<std::string>& artistIDs, const std::vector<ArtHistoryTimelineArtistRowEntry>& rows,
        const std::vector<ArtHistoryTimelineGuideRouting::Obstacle>& obstacles);

    bool operator==(const ArtHistoryTimelineRelationshipLine&) const = default;
};

}  // namespace ovra
