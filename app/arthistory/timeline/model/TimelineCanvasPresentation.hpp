#pragma once
// What the timeline canvas draws, worked out from the render layout and the
// screen's focus without any drawing: the lifespan rows with their focus and
// opacity, the moment buttons, the relationship lines of the focus with
// their ring markers, the chapter header buttons and the place of a row's
// name while its bar starts left of the view. Texts are measured by the
// caller; everything here is points in canvas-body coordinates.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "catalog/ClosedRange.hpp"

namespace ovra {

struct TimelineCanvasRect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool intersects(const TimelineCanvasRect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool operator==(const TimelineCanvasRect&) const = default;
};

struct TimelineRowPresentation {
    std::string artistID;
    // The index of the artist's profile in the timeline, when known.
    std::optional<std::size_t> profileIndex;
    ArtHistoryTimelineDisplaySpan span;
    double startX = 0, width = 0, centerY = 0;
    std::int64_t lane = 0;
    bool focused = false;
    double opacity = 1;
    // The 40-point cell that takes clicks.
    TimelineCanvasRect cell() const { return {startX, centerY - 20, width, 40}; }
};

struct TimelineMomentPresentation {
    // Index into the layout's moment labels.
    std::size_t label = 0;
    bool connection = false;
    bool focused = false;
    double opacity = 1;
    // The width the title and year may take together.
    double textRoom = 0;
    // Placed once the drawn texts are measured (`place`).
    TimelineCanvasRect button;
    double textX = 0;
    double yearX = 0;
};

struct TimelineRelationshipLinePresentation {
    struct Marker {
        std::string artistID;
        double y = 0;
        double diameter = 7;
        double ringWidth = 1.3;
        double ringOpacity = 0.58;
        bool operator==(const Marker&) const = default;
    };
    // The segment id (artist focus) or the connection id (connection focus).
    std::string id;
    double x = 0;
    std::vector<ClosedRange<double>> segments;
    std::vector<Marker> markers;
    bool selected = false;
    double opacity = 0;
    double lineWidth = 0;
    // Dash on and off lengths; empty for a solid line.
    std::vector<double> dash;
    bool operator==(const TimelineRelationshipLinePresentation&) const = default;
};

struct TimelineChapterHeaderButton {
    std::string chapterID;
    // The button's band in the document: centred on the chapter's years,
    // 3 points inside each end, never narrower than 44.
    double bandStart = 0;
    double bandWidth = 0;
    double centerY = 0;
    bool operator==(const TimelineChapterHeaderButton&) const = default;
};

namespace TimelineCanvasPresentation {

inline constexpr double chapterHeaderInset = 3;
inline constexpr double chapterHeaderMinimumWidth = 44;
inline constexpr double chapterHeaderCenterY = 43;
inline constexpr double headerRuleOpacity = 0.14;

// Opacity for a prominence under the focus (first, second, third level).
double focusOpacity(ArtHistoryTimelineProminence prominence, bool dark);

// The rows of the layout that have a profile and a life span.
// `profileIndices` and `lifespans` are the layout's per-row profile indices
// and per-profile spans when known (else looked up).
std::vector<TimelineRowPresentation> rows(const ArtHistoryTimelineRenderLayout& layout,
                                          const ArtHistoryTimeline& timeline, const ArtworkCatalog& catalog,
                                          const std::vector<std::uint32_t>& profileIndices,
                                          const std::vector<std::optional<ArtHistoryTimelineDisplaySpan>>& lifespans,
                                          const ArtHistoryTimelineFocus& focus, const ArtHistoryTimelineScale& scale,
                                          double displayScale, bool dark);

// The moment buttons of the layout's labels, with the room their texts may
// take (a focused label also the free room up to its neighbour).
std::vector<TimelineMomentPresentation> moments(const ArtHistoryTimelineRenderLayout& layout,
                                                const ArtHistoryTimelineFocus& focus, double documentWidth, bool dark);
// Places a moment's button and texts from the drawn widths of its title and
// year: marker side 12 + text + 8 of padding.
void place(TimelineMomentPresentation& moment, const ArtHistoryTimelineMomentLabel& label, double titleWidth,
           double yearWidth);
// The width a focused label's text may take: up to the next label of its
// band on the side it reads to, or the document's edge.
double focusedLabelRoom(const std::vector<ArtHistoryTimelineMomentLabel>& labels, std::size_t index,
                        double documentWidth);

// Moment guides: dashed 2 on, 3 off, 1 point wide.
double guideOpacity(bool dark);
inline const std::vector<double>& guideDash() {
    static const std::vector<double> dash{2, 3};
    return dash;
}

// The x of a relationship line at a year: on the pixel grid, plus half a
// point so a thin stroke is centred on a pixel row.
double relationshipLineX(std::int64_t year, const ArtHistoryTimelineScale& scale, double displayScale);

// The relationship lines of the focus: one selected line for a focused
// connection, one line per relationship segment of a focused artist,
// nothing otherwise. `timeline` is the filtered one the canvas shows.
std::vector<TimelineRelationshipLinePresentation> relationshipLines(const ArtHistoryTimelineRenderLayout& layout,
                                                                    const ArtHistoryTimeline& timeline,
                                                                    const ArtHistoryTimelineFocus& focus,
                                                                    const ArtHistoryTimelineScale& scale,
                                                                    double displayScale, bool dark);

// The header button of a chapter band (the band runs over the chapter's
// years).
TimelineChapterHeaderButton chapterHeaderButton(const ArtHistoryTimelineChapterBand& band);

// Where a row's label starts: `inset` from the bar's start, or, while the
// bar starts left of the view, 12 points inside the view's leading edge
// without running past the bar's end (`labelWidth` is the drawn text's).
double labelX(double startX, double width, double inset, double labelWidth, double viewLeft);

}  // namespace TimelineCanvasPresentation

}  // namespace ovra
