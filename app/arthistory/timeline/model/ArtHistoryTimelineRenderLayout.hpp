#pragma once
// The whole geometry of the timeline canvas, computed in one pure step from
// the canvas inputs, and the one-entry cache that rebuilds it only when its
// key changes (scrolling, hovering and focus that pins nothing reuse it).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimelineFilter.hpp"
#include "arthistory/ArtHistoryTimelineMomentReference.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineMomentLabel.hpp"
#include "arthistory/timeline/model/TimelineCanvasInputs.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineArtistRowLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"

namespace ovra {

struct ArtHistoryTimelineScrollTarget {
    enum class Kind { artist, connection };
    Kind kind = Kind::artist;
    std::string id;
    static ArtHistoryTimelineScrollTarget artist(std::string id) { return {Kind::artist, std::move(id)}; }
    static ArtHistoryTimelineScrollTarget connection(std::string id) { return {Kind::connection, std::move(id)}; }
    bool operator==(const ArtHistoryTimelineScrollTarget&) const = default;
};

struct ArtHistoryTimelineScrollAnchorEntry {
    ArtHistoryTimelineScrollTarget target;
    double x = 0;
    double leadingX = 0;
    bool operator==(const ArtHistoryTimelineScrollAnchorEntry&) const = default;
};

struct ArtHistoryTimelineTickMark {
    std::int64_t year = 0;
    double x = 0;
    bool operator==(const ArtHistoryTimelineTickMark&) const = default;
};

struct ArtHistoryTimelineChapterBand {
    std::string id;
    double startX = 0;
    double width = 1;
    bool operator==(const ArtHistoryTimelineChapterBand&) const = default;
};

struct ArtHistoryTimelineScrollDestination {
    double x = 0;
    double leadingX = 0;
    std::optional<double> barCenterY;
    bool operator==(const ArtHistoryTimelineScrollDestination&) const = default;
};

struct ArtHistoryTimelineRenderLayout {
    std::vector<ArtHistoryTimelineArtistRowEntry> artistRows;
    std::vector<ArtHistoryTimelineArtistRowEntry> artistLaneRows;
    std::vector<ArtHistoryTimelineMomentLabel> momentLabels;
    double bodyContentHeight = 36;
    // The artists' anchors, in the order of the timeline's profiles. A
    // connection's anchor is worked out when it is asked for (a timeline
    // holds thousands of connections and few are ever scrolled to), from the
    // projection, scale and display scale below.
    std::vector<ArtHistoryTimelineScrollAnchorEntry> scrollAnchors;
    std::vector<ArtHistoryTimelineTickMark> tickMarks;
    std::vector<ArtHistoryTimelineChapterBand> chapterBands;
    std::shared_ptr<const ArtHistoryTimelineProjection> projection;
    ArtHistoryTimelineScale scale;
    double displayScale = 1;

    std::optional<ArtHistoryTimelineScrollDestination> scrollDestination(
        const ArtHistoryTimelineScrollTarget& target) const;
    // The anchor of the first connection of the projection's timeline with
    // this identifier; none when there is none.
    std::optional<ArtHistoryTimelineScrollAnchorEntry> connectionAnchor(std::string_view connectionID) const;
    std::vector<ArtHistoryTimelineGuideRouting::Obstacle> momentLabelObstacles() const;
    // Layouts are equal when they draw the same and anchor every connection
    // at the same place (their projections may be different objects).
    bool operator==(const ArtHistoryTimelineRenderLayout& other) const;
};

struct ArtHistoryTimelineRenderLayoutKey {
    // Compared by identity, never by content.
    const ArtworkCatalog* catalog = nullptr;
    ArtHistoryTimelineFilter filter;
    std::unordered_set<std::string> overviewArtistIDs;
    std::set<std::string> expandedArtistIDs;
    std::optional<ArtHistoryTimelineMomentReference> pinnedMoment;
    ArtHistoryTimelineScale scale;
    AppLanguage language = AppLanguage::english;
    double displayScale = 1;
    bool operator==(const ArtHistoryTimelineRenderLayoutKey&) const = default;
};

// The artists' lifespans and lanes hang only on the artists and their
// connections, that is on what the layout key says of the projection (the
// catalog, the filter and the overview's artists): zoom, language, display
// scale and expansion keep them. Kept here between layouts.
struct ArtHistoryTimelineLaneMemo {
    const ArtworkCatalog* catalog = nullptr;
    ArtHistoryTimelineFilter filter;
    std::unordered_set<std::string> overviewArtistIDs;
    // One per profile of the projection's timeline, in its order.
    std::vector<std::optional<ArtHistoryTimelineDisplaySpan>> lifespans;
    std::vector<ArtHistoryTimelineArtistLaneAssignment> assignments;
    // Per assignment (so per artist row of the layouts made from it), the
    // index of the artist's first profile in the projection's timeline.
    std::vector<std::uint32_t> assignmentProfiles;
    // Whether these lanes are the inputs' lanes.
    bool matches(const TimelineCanvasInputs& inputs) const;
};

namespace ArtHistoryTimelineRenderLayoutBuilder {

inline constexpr double barRowHeight = 40;
inline constexpr double laneHeight = 40;
inline constexpr double expandedBottomPadding = 8;
inline constexpr double bodyBottomPadding = 36;
inline constexpr double minimumLaneGapYears = 10;
inline constexpr std::int64_t tickStepYears = 50;

// The scale of the inputs' zoom level (empty years without a projection).
ArtHistoryTimelineScale scale(const TimelineCanvasInputs& inputs);
std::optional<ArtHistoryTimelineMomentReference> pinnedMoment(const TimelineCanvasInputs& inputs);
ArtHistoryTimelineRenderLayoutKey key(const TimelineCanvasInputs& inputs);

// A layout without a projection or catalog is the empty one. With a memo,
// the lanes of the memo are used when it was made for the same artists,
// and the memo is filled otherwise.
ArtHistoryTimelineRenderLayout make(const TimelineCanvasInputs& inputs, const TimelineLabelTextWidth& textWidth,
                                    std::optional<ArtHistoryTimelineLaneMemo>* memo = nullptr);

// The multiples of 50 inside the years, computed without integer overflow.
std::vector<std::int64_t> tickYears(const YearRange& years);

}  // namespace ArtHistoryTimelineRenderLayoutBuilder

// One entry: the last key and its layout. `builds` counts the layouts made.
class ArtHistoryTimelineRenderLayoutCache {
public:
    const ArtHistoryTimelineRenderLayout& layout(const TimelineCanvasInputs& inputs,
                                                 const TimelineLabelTextWidth& textWidth);
    const std::optional<ArtHistoryTimelineRenderLayoutKey>& key() const { return key_; }
    const std::optional<ArtHistoryTimelineRenderLayout>& current() const { return layout_; }
    int builds() const { return builds_; }
    // Lane packings made (a layout for the same artists reuses the last).
    int laneBuilds() const { return laneBuilds_; }
    // Per artist row of the current layout, the index of the artist's first
    // profile in the timeline of the inputs it was made for; empty when
    // unknown.
    const std::vector<std::uint32_t>& rowProfiles() const {
        static const std::vector<std::uint32_t> none;
        return lanes_ && layout_ && lanes_->assignmentProfiles.size() == layout_->artistRows.size()
                   ? lanes_->assignmentProfiles
                   : none;
    }
    // Per profile of the timeline of the inputs the current layout was made
    // for, the artist's lifespan as drawn (none without both life years);
    // empty when unknown.
    const std::vector<std::optional<ArtHistoryTimelineDisplaySpan>>& profileLifespans() const {
        static const std::vector<std::optional<ArtHistoryTimelineDisplaySpan>> none;
        return lanes_ && layout_ && lanes_->assignmentProfiles.size() == layout_->artistRows.size() ? lanes_->lifespans
                                                                                                    : none;
    }
    void clear() {
        key_.reset();
        layout_.reset();
        lanes_.reset();
    }

private:
    std::optional<ArtHistoryTimelineRenderLayoutKey> key_;
    std::optional<ArtHistoryTimelineRenderLayout> layout_;
    std::optional<ArtHistoryTimelineLaneMemo> lanes_;
    int builds_ = 0;
    int laneBuilds_ = 0;
};

}  // namespace ovra
