/*
 * Turns a finished timeline layout and the current focus into values ready to draw: positions,
 * widths, opacities and line styles. The focus is first reduced to a prominence, which sets how
 * strongly rows and moments show. Relationship lines take the layout's rows and label obstacles
 * and are routed around them for the focused connection or artist. The functions keep no state,
 * but a moment is finished in two steps, because its text and button can be placed only once its
 * title and year have been measured.
 */
#include "arthistory/timeline/model/TimelineCanvasPresentation.hpp"

#include <algorithm>
#include <cmath>

#include "arthistory/ArtHistoryTimelineRelationshipMap.hpp"
#include "arthistory/timeline/model/TimelineCanvasStyle.hpp"
#include "arthistorycanvas/ArtHistoryTimelineRelationshipLine.hpp"

namespace ovra::TimelineCanvasPresentation {

// Related and subdued items keep more of their opacity in the dark appearance than in the light
// one; primary items are fully opaque in both.
double focusOpacity(ArtHistoryTimelineProminence prominence, bool dark) {
    switch (prominence) {
    case ArtHistoryTimelineProminence::primary: return 1.0;
    case ArtHistoryTimelineProminence::related: return dark ? 0.9 : 0.84;
    case ArtHistoryTimelineProminence::subdued: return dark ? 0.72 : 0.58;
    }
    return 1.0;
}

// Profile indices are read at the same position as the layout's artist rows. Rows without a
// profile or lifespan are dropped, so a position in the result need not be the position in the
// layout; match them by artistID.
std::vector<TimelineRowPresentation> rows(const ArtHistoryTimelineRenderLayout& layout,
                                          const ArtHistoryTimeline& timeline, const ArtworkCatalog& catalog,
                                          const std::vector<std::uint32_t>& profileIndices,
                                          const std::vector<std::optional<ArtHistoryTimelineDisplaySpan>>& lifespans,
                                          const ArtHistoryTimelineFocus& focus, const ArtHistoryTimelineScale& scale,
                                          double displayScale, bool dark) {
    const auto& profiles = timeline.profiles();
    const bool anyFocus = focus.kind != ArtHistoryTimelineFocus::Kind::none;
    std::vector<TimelineRowPresentation> out;
    out.reserve(layout.artistRows.size());
    for (std::size_t k = 0; k < layout.artistRows.size(); ++k) {
        const auto& entry = layout.artistRows[k];
        std::optional<std::size_t> index;
        const ArtHistoryArtistProfile* profile = nullptr;
        // Both bounds are checked because the indices may be empty or belong to another timeline.
        // The lookup by identifier then takes over, and profileIndex stays unset.
        if (k < profileIndices.size() && profileIndices[k] < profiles.size()) {
            index = profileIndices[k];
            profile = profiles[*index].get();
        } else {
            profile = timeline.profile(entry.artistID);
        }
        // The lifespans are used only when there is one for each profile, since they are read by
        // profile index. Otherwise the span is worked out from the catalog.
        const auto span = index && lifespans.size() == profiles.size()
                              ? lifespans[*index]
                              : TimelineScale::displaySpan(entry.artistID, catalog);
        if (!profile || !span) continue;
        TimelineRowPresentation row;
        row.artistID = entry.artistID;
        row.profileIndex = index;
        row.span = *span;
        row.startX = TimelineScale::xPosition(span->birthYear, scale, displayScale);
        // A short life is widened to the minimum, so startX + width can lie beyond the position of
        // the death year.
        row.width = std::max(TimelineLifespanRowStyle::minimumBarWidth,
                             TimelineScale::xPosition(span->deathYear, scale, displayScale) - row.startX);
        row.centerY = entry.barCenterY;
        row.lane = entry.lane;
        // Only an artist focus or a moment of its own makes a row primary
        // while something is focused.
        const auto prominence =
            anyFocus ? focus.prominence(entry.artistID, timeline) : ArtHistoryTimelineProminence::primary;
        // Without a focus every row is primary for its opacity, yet none counts as focused.
        row.focused = anyFocus && prominence == ArtHistoryTimelineProminence::primary;
        row.opacity = focusOpacity(prominence, dark);
        out.push_back(std::move(row));
    }
    return out;
}

// Measures the free width for a label's text on its own side of the marker. For a trailing label
// with its anchor at 100 and the nearest neighbour starting at 300, the room is 300 - 8 - 8 - 112
// = 172. A leading label with its anchor at 300 and a neighbour ending at 100 gets 288 - 8 - 8 -
// 100 = 172 as well.
double focusedLabelRoom(const std::vector<ArtHistoryTimelineMomentLabel>& labels, std::size_t index,
                        double documentWidth) {
    const auto& label = labels[index];
    const double anchor = label.placement.anchorX;
    const bool trailing = label.placement.labelSide == ArtHistoryTimelineMomentLabelSide::trailing;
    // With no neighbour in the way, the room reaches to the edge of the document.
    double limit = trailing ? documentWidth : 0;
    for (std::size_t j = 0; j < labels.size(); ++j) {
        const auto& other = labels[j].obstacle;
        // Only labels that overlap this one in height can limit it; ranges that merely touch count
        // as overlapping.
        if (j == index || other.y.upperBound < label.obstacle.y.lowerBound ||
            other.y.lowerBound > label.obstacle.y.upperBound)
            continue;
        // A neighbour counts only when it lies wholly beyond the anchor on the text's side. One
        // that spans the anchor sets no limit.
        if (trailing && other.x.lowerBound > anchor)
            limit = std::min(limit, other.x.lowerBound);
        else if (!trailing && other.x.upperBound < anchor)
            limit = std::max(limit, other.x.upperBound);
    }
    // Text from 12 beyond the marker's centre, 8 of padding at its far end
    // and 8 clear of the neighbour.
    return std::max(0.0, trailing ? limit - 8 - 8 - (anchor + 12) : (anchor - 12) - 8 - 8 - limit);
}

std::vector<TimelineMomentPresentation> moments(const ArtHistoryTimelineRenderLayout& layout,
                                                const ArtHistoryTimelineFocus& focus, double documentWidth, bool dark) {
    std::vector<TimelineMomentPresentation> out;
    out.reserve(layout.momentLabels.size());
    for (std::size_t i = 0; i < layout.momentLabels.size(); ++i) {
        const auto& label = layout.momentLabels[i];
        TimelineMomentPresentation m;
        // The index leads back to the layout's label, so the result is valid only with the layout
        // it was made from.
        m.label = i;
        m.connection = label.placement.id.kind == ArtHistoryTimelineMomentReference::Kind::connection;
        m.focused = focus.isOn(label.placement.id);
        m.opacity = focusOpacity(focus.prominence(label.placement.id, label.artistID), dark);
        // The label's obstacle is measured in the medium weight; the text may
        // use the whole frame of its placement (less the marker side). A
        // focused label is drawn semibold, wider: it may also take the free
        // room up to the next label of its lane, so its title shows whole.
        const auto& frame = label.placement.frame;
        m.textRoom = std::max(0.0, frame.upperBound - frame.lowerBound - 12);
        // Taking the larger value means that gaining the focus never narrows a label.
        if (m.focused) m.textRoom = std::max(m.textRoom, focusedLabelRoom(layout.momentLabels, i, documentWidth));
        out.push_back(m);
    }
    return out;
}

// Sets textX, yearX and button from the measured widths. With a title of 80 and a year of 30,
// drawn is 118. A trailing label anchored at 100 gets its text at 112, its year at 200 and a
// button from 88 to 238. A leading one anchored at 300 gets its text at 170, its year at 258 and a
// button from 162 to 312. Either way the button covers the marker and 8 of padding past the text.
void place(TimelineMomentPresentation& m, const ArtHistoryTimelineMomentLabel& label, double titleWidth,
           double yearWidth) {
    const double drawn = titleWidth + 8 + yearWidth;
    const double anchor = label.placement.anchorX;
    if (label.placement.labelSide == ArtHistoryTimelineMomentLabelSide::trailing) {
        m.textX = anchor + 12;
        m.button = {anchor - 12, label.centerY - 12, 24 + drawn + 8, 24};
    } else {
        m.textX = anchor - 12 - drawn;
        m.button = {anchor - 12 - drawn - 8, label.centerY - 12, drawn + 8 + 24, 24};
    }
    m.yearX = m.textX + titleWidth + 8;
}

double guideOpacity(bool dark) { return dark ? 0.13 : 0.075; }

double relationshipLineX(std::int64_t year, const ArtHistoryTimelineScale& scale, double displayScale) {
    return TimelineScale::xPosition(year, scale, displayScale) + 0.5;
}

namespace {

TimelineRelationshipLinePresentation styled(bool selected, bool dark) {
    TimelineRelationshipLinePresentation line;
    line.selected = selected;
    if (selected) {
        line.opacity = dark ? 0.5 : 0.38;
        line.lineWidth = 1.6;
    } else {
        line.opacity = dark ? 0.28 : 0.2;
        line.lineWidth = 1.1;
        // Only unselected lines are given a dash, 3 drawn and 4 left out, so a selected connection
        // differs by more than its weight.
        line.dash = {3, 4};
    }
    return line;
}

// Routes one line at the year's position and adds its look and markers. The result is none when no
// route can be made, and callers then leave the line out.
std::optional<TimelineRelationshipLinePresentation> line(
    std::string id, std::int64_t year, const std::vector<std::string>& artistIDs, const std::string* focusedArtistID,
    bool selected, const ArtHistoryTimelineRenderLayout& layout,
    const std::vector<ArtHistoryTimelineGuideRouting::Obstacle>& obstacles, const ArtHistoryTimelineScale& scale,
    double displayScale, bool dark) {
    const double x = relationshipLineX(year, scale, displayScale);
    const auto routed = ArtHistoryTimelineRelationshipLine::make(x, artistIDs, layout.artistRows, obstacles);
    if (!routed) return std::nullopt;
    TimelineRelationshipLinePresentation out = styled(selected, dark);
    out.id = std::move(id);
    out.x = x;
    out.segments = routed->segments;
    for (const auto& marker : routed->markers) {
        TimelineRelationshipLinePresentation::Marker m;
        m.artistID = marker.artistID;
        m.y = marker.y;
        // The pointer is null for a connection focus, so all its markers take the smaller size;
        // for an artist focus, that artist's own marker stands out.
        if (focusedArtistID && marker.artistID == *focusedArtistID) {
            m.diameter = 8;
            m.ringWidth = 1.7;
            m.ringOpacity = dark ? 0.72 : 0.54;
        } else {
            m.diameter = 7;
            m.ringWidth = 1.3;
            m.ringOpacity = dark ? 0.58 : 0.42;
        }
        out.markers.push_back(std::move(m));
    }
    return out;
}

}  // namespace

// A connection focus gives at most one line, drawn as selected. An artist focus gives up to one
// unselected line per segment of its relationships. Any other focus gives no lines.
std::vector<TimelineRelationshipLinePresentation> relationshipLines(const ArtHistoryTimelineRenderLayout& layout,
                                                                    const ArtHistoryTimeline& timeline,
                                                                    const ArtHistoryTimelineFocus& focus,
                                                                    const ArtHistoryTimelineScale& scale,
                                                                    double displayScale, bool dark) {
    std::vector<TimelineRelationshipLinePresentation> out;
    if (focus.kind == ArtHistoryTimelineFocus::Kind::connection) {
        const ArtHistoryConnection* connection = timeline.connection(focus.id);
        if (!connection) return out;
        const auto obstacles = layout.momentLabelObstacles();
        if (auto l = line(connection->id, connection->year, connection->artistIDs, nullptr, true, layout, obstacles,
                          scale, displayScale, dark))
            out.push_back(std::move(*l));
    } else if (focus.kind == ArtHistoryTimelineFocus::Kind::artist) {
        const auto segments = ArtHistoryTimelineRelationshipMap::segments(focus.id, timeline);
        if (segments.empty()) return out;
        // The obstacles are the same for every segment, so they are collected once, and only when
        // there is something to route.
        const auto obstacles = layout.momentLabelObstacles();
        for (const auto& segment : segments) {
            if (auto l = line(segment.id, segment.year, segment.artistIDs, &focus.id, false, layout, obstacles, scale,
                              displayScale, dark))
                out.push_back(std::move(*l));
        }
    }
    return out;
}

TimelineChapterHeaderButton chapterHeaderButton(const ArtHistoryTimelineChapterBand& band) {
    // The inset is taken off both sides, but the button never gets narrower than the minimum. On a
    // narrow band it then overhangs equally: were the minimum 24, a band 10 wide at 100 would put
    // the button at 100 + (10 - 24) / 2 = 93, 7 over on each side.
    const double width = std::max(band.width - 2 * chapterHeaderInset, chapterHeaderMinimumWidth);
    return {band.id, band.startX + (band.width - width) / 2, width, chapterHeaderCenterY};
}

// Keeps a bar's label in view while the bar's start is scrolled off to the left. Take a bar from
// 100, 400 wide, with inset 10 and a label of 80, and suppose both style paddings are 8. At
// viewLeft 50 the label stays at 110, at 300 it moves to 308, and at 450 it stops at 412, its last
// place inside the bar.
double labelX(double startX, double width, double inset, double labelWidth, double viewLeft) {
    const double natural = startX + inset;
    const double kept = viewLeft + TimelineLifespanRowStyle::insetWithoutFace;
    if (kept <= natural) return natural;
    // Not past the bar's end (less its padding).
    const double last = startX + width - TimelineLifespanRowStyle::trailingPadding - labelWidth;
    // When the label is too wide for the bar, last falls before natural, and the outer maximum
    // keeps the label from moving left of its usual place.
    return std::max(natural, std::min(kept, last));
}

}  // namespace ovra::TimelineCanvasPresentation
