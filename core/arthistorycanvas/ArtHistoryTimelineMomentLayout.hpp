#pragma once
// Packing the labels of an expanded artist's moments into lanes.

#include <cstdint>
#include <vector>

#include "arthistory/ArtHistoryTimelineMomentReference.hpp"
#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"
#include "catalog/ClosedRange.hpp"

namespace ovra {

struct ArtHistoryTimelineMomentInput {
    ArtHistoryTimelineMomentReference id;
    std::int64_t year = 0;
    double preferredWidth = 0;
    bool operator==(const ArtHistoryTimelineMomentInput&) const = default;
};

enum class ArtHistoryTimelineMomentLabelSide { leading, trailing };

struct ArtHistoryTimelineMomentPlacement {
    ArtHistoryTimelineMomentReference id;
    std::int64_t year = 0;
    double anchorX = 0;
    std::int64_t lane = 0;
    ClosedRange<double> frame;
    ArtHistoryTimelineMomentLabelSide labelSide = ArtHistoryTimelineMomentLabelSide::trailing;
    bool operator==(const ArtHistoryTimelineMomentPlacement&) const = default;
};

struct ArtHistoryTimelineMomentLayoutResult {
    std::vector<ArtHistoryTimelineMomentPlacement> placements;
    std::int64_t laneCount = 0;
    bool operator==(const ArtHistoryTimelineMomentLayoutResult&) const = default;
};

struct ArtHistoryTimelineMomentLayout {
    static constexpr double minimumLabelWidth = 128;
    static constexpr double maximumLabelWidth = 300;
    static constexpr double labelGap = 8;
    static constexpr std::int64_t maximumLanes = 8;

    struct AnchoredFrame {
        ClosedRange<double> frame;
        ArtHistoryTimelineMomentLabelSide labelSide = ArtHistoryTimelineMomentLabelSide::trailing;
        bool operator==(const AnchoredFrame&) const = default;
    };

    // Places every moment's label, earliest first, in the first lane where it
    // keeps the gap to the lane's previous label.
    static ArtHistoryTimelineMomentLayoutResult layout(const std::vector<ArtHistoryTimelineMomentInput>& moments,
                                                       const ArtHistoryTimelineScale& scale, double horizontalInset);

    // The label goes right of its marker unless it does not fit there and
    // the left offers more room.
    static AnchoredFrame anchoredFrame(double anchorX, double width, double contentWidth);
};

}  // namespace ovra
