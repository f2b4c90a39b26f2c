/*
 * Defines the label record that the layout function returns, together with an identity and a hash
 * for keying labels in unordered containers.
 */
#pragma once
// The labels of an expanded artist's moments: where each sits, the rectangle
// it occupies and the visible pieces of its guide from the bar.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineGuideRouting.hpp"
#include "arthistorycanvas/ArtHistoryTimelineMomentLayout.hpp"

namespace ovra {

struct ArtHistoryTimelineMomentLabel {
    // Pairs the moment with the artist, so the same moment listed under two artists gives two
    // distinct identities.
    struct ID {
        std::string artistID;
        ArtHistoryTimelineMomentReference moment;
        bool operator==(const ID&) const = default;
    };

    std::string artistID;
    ArtHistoryTimelineMomentPlacement placement;
    std::string title;
    double centerY = 0;
    ArtHistoryTimelineGuideRouting::Obstacle obstacle;
    // Ranges along the vertical line at the placement's anchorX. There can be several, because
    // other labels may interrupt the line.
    std::vector<ClosedRange<double>> guide;

    ID id() const { return {artistID, placement.id}; }
    bool operator==(const ArtHistoryTimelineMomentLabel&) const = default;
};

// Width of a label's text for its title and year, in points.
using TimelineLabelTextWidth = std::function<double(const std::string& title, std::int64_t year)>;

namespace ArtHistoryTimelineMomentLabelLayout {

inline constexpr double laneHeight = 40;
inline constexpr double markerSide = 24;
inline constexpr double farSide = 8;
inline constexpr double obstacleMarkerMargin = 6;
// Half of an 18 high obstacle. Labels in neighbouring lanes, 40 apart, therefore leave 22 between
// them for a guide to show.
inline constexpr double obstacleHalfHeight = 9;
// The guide starts this far above the lower edge of the bar's band: with barCenterY 50 and a
// height of 30, at 50 + 15 - 5 = 60.
inline constexpr double guideStartAboveBand = 5;

std::vector<ArtHistoryTimelineMomentLabel> labels(
    const std::vector<ArtHistoryTimelineArtistRowEntry>& rows,
    const std::unordered_map<std::string, std::vector<ArtHistoryTimelineMomentPlacement>>& placements,
    double barRowHeight,
    const std::function<std::optional<std::string>(const ArtHistoryTimelineMomentReference&)>& title,
    const TimelineLabelTextWidth& textWidth);

}  // namespace ArtHistoryTimelineMomentLabelLayout

}  // namespace ovra

// Hashes the same two members that ID's equality compares, so equal identities always hash alike.
// A member added to ID may be left out here, but nothing may be hashed that equality ignores.
template <>
struct std::hash<ovra::ArtHistoryTimelineMomentLabel::ID> {
    std::size_t operator()(const ovra::ArtHistoryTimelineMomentLabel::ID& id) const noexcept {
        return std::hash<std::string>{}(id.artistID) * 31u ^
               std::hash<ovra::ArtHistoryTimelineMomentReference>{}(id.moment);
    }
};
