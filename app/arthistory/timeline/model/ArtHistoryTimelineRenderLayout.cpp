/*
 * Builds the timeline's geometry from the canvas inputs and answers scroll queries against it. The
 * cache reduces the inputs to a key and calls make when the key changes. make derives a scale,
 * places lifespans, ticks and chapters, packs artists into lanes, then stacks rows and labels the
 * moments of expanded artists. Lane packing works in years and not in pixels, so its result is
 * kept in a separate memo that survives zooming, expanding and language changes.
 */
#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "arthistory/timeline/model/TimelineScale.hpp"
#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineCanvasMoments.hpp"

namespace ovra {

// Artists are looked up among the stored anchors, while a connection's position is computed on
// demand because make stores no anchors for connections. An unknown target gives nullopt.
std::optional<ArtHistoryTimelineScrollDestination> ArtHistoryTimelineRenderLayout::scrollDestination(
    const ArtHistoryTimelineScrollTarget& target) const {
    if (target.kind == ArtHistoryTimelineScrollTarget::Kind::connection) {
        const auto anchor = connectionAnchor(target.id);
        if (!anchor) return std::nullopt;
        return ArtHistoryTimelineScrollDestination{anchor->x, anchor->leadingX, std::nullopt};
    }
    const auto anchor = std::find_if(scrollAnchors.begin(), scrollAnchors.end(),
                                     [&](const auto& entry) { return entry.target == target; });
    if (anchor == scrollAnchors.end()) return std::nullopt;
    ArtHistoryTimelineScrollDestination destination{anchor->x, anchor->leadingX, std::nullopt};
    const auto row = std::find_if(artistRows.begin(), artistRows.end(),
                                  [&](const auto& entry) { return entry.artistID == target.id; });
    // An artist with an anchor but no row still gets a horizontal destination, with barCenterY
    // left empty.
    if (row != artistRows.end()) destination.barCenterY = row->barCenterY;
    return destination;
}

// A connection is a single year and not a span, so the centre and the leading edge are the same x.
// The search is linear over the timeline's connections.
std::optional<ArtHistoryTimelineScrollAnchorEntry> ArtHistoryTimelineRenderLayout::connectionAnchor(
    std::string_view connectionID) const {
    if (!projection) return std::nullopt;
    const auto& connections = projection->timeline.connections();
    const auto found = std::find_if(connections.begin(), connections.end(),
                                    [&](const auto& connection) { return connection->id == connectionID; });
    if (found == connections.end()) return std::nullopt;
    const double x = TimelineScale::xPosition((*found)->year, scale, displayScale);
    return ArtHistoryTimelineScrollAnchorEntry{ArtHistoryTimelineScrollTarget::connection((*found)->id), x, x};
}

bool ArtHistoryTimelineRenderLayout::operator==(const ArtHistoryTimelineRenderLayout& other) const {
    // Different projection objects can still give equal layouts. Only the id and year of
    // connections are compared, in order, because connectionAnchor reads nothing else from them.
    // Sharing one projection, or both having none, settles it at once.
    const auto sameConnections = [&] {
        if (projection == other.projection) return true;
        if (!projection || !other.projection) return false;
        const auto& mine = projection->timeline.connections();
        const auto& theirs = other.projection->timeline.connections();
        return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                          [](const auto& a, const auto& b) { return a->id == b->id && a->year == b->year; });
    };
    // The connection check stands last, so it is skipped as soon as a cheaper or earlier field
    // differs.
    return artistRows == other.artistRows && artistLaneRows == other.artistLaneRows &&
           momentLabels == other.momentLabels && bodyContentHeight == other.bodyContentHeight &&
           scrollAnchors == other.scrollAnchors && tickMarks == other.tickMarks && chapterBands == other.chapterBands &&
           scale == other.scale && displayScale == other.displayScale && sameConnections();
}

std::vector<ArtHistoryTimelineGuideRouting::Obstacle> ArtHistoryTimelineRenderLayout::momentLabelObstacles() const {
    std::vector<ArtHistoryTimelineGuideRouting::Obstacle> obstacles;
    obstacles.reserve(momentLabels.size());
    for (const auto& label : momentLabels) obstacles.push_back(label.obstacle);
    return obstacles;
}

// The catalog is compared by address, so another catalog object forces new lanes even if its
// contents are equal. Scale, expansion and language are absent because packing does not read them.
bool ArtHistoryTimelineLaneMemo::matches(const TimelineCanvasInputs& inputs) const {
    return inputs.projection && catalog == inputs.catalog.get() && filter == inputs.projection->filter &&
           overviewArtistIDs == inputs.projection->overviewArtistIDs;
}

namespace ArtHistoryTimelineRenderLayoutBuilder {

namespace {
constexpr double momentInset = TimelineScale::horizontalInset;
// More ticks than this cannot be told apart on any screen.
constexpr std::int64_t maximumTicks = 100'000;
}  // namespace

// Without a projection there are no years to fit, so a fixed scale over year 0 is returned and
// callers need no special case.
ArtHistoryTimelineScale scale(const TimelineCanvasInputs& inputs) {
    if (!inputs.projection) return ArtHistoryTimelineScale{YearRange{0, 0}, TimelineScale::basePointsPerYear};
    return TimelineScale::timelineScale(inputs.projection->visibleYears, inputs.projection->isArtistScopeNarrowed,
                                        inputs.zoom, inputs.viewportWidth);
}

std::optional<ArtHistoryTimelineMomentReference> pinnedMoment(const TimelineCanvasInputs& inputs) {
    if (!inputs.projection) return std::nullopt;
    return ArtHistoryTimelineCanvasMoments::pinnedMoment(inputs.focus, inputs.expandedArtistIDs,
                                                         inputs.projection->timeline, inputs.language, scale(inputs),
                                                         momentInset);
}

// Zoom and viewport width enter through the scale, so changes that leave the scale the same do not
// cause a rebuild. The pinned moment is stored as resolved and not as the raw focus, so a focus
// change that pins the same moment also keeps the layout.
ArtHistoryTimelineRenderLayoutKey key(const TimelineCanvasInputs& inputs) {
    ArtHistoryTimelineRenderLayoutKey key;
    key.catalog = inputs.catalog.get();
    if (inputs.projection) {
        key.filter = inputs.projection->filter;
        key.overviewArtistIDs = inputs.projection->overviewArtistIDs;
    }
    key.expandedArtistIDs = inputs.expandedArtistIDs;
    key.pinnedMoment = pinnedMoment(inputs);
    key.scale = scale(inputs);
    key.language = inputs.language;
    key.displayScale = inputs.displayScale;
    return key;
}

// Both bounds are inclusive. The range 1432 to 1560 gives 1450, 1500 and 1550, and a reversed
// range gives no ticks.
std::vector<std::int64_t> tickYears(const YearRange& years) {
    std::vector<std::int64_t> result;
    const std::int64_t lower = years.lowerBound;
    const std::int64_t upper = years.upperBound;
    if (upper < lower) return result;
    // The first multiple of 50 at or after `lower`, in integers (no rounding
    // of large years through a double).
    std::int64_t remainder = lower % tickStepYears;
    // In C++ the remainder of a negative number is negative or zero. For -120 it is -20, which
    // becomes 30, and the first tick is then -120 + 20 = -100. Without this step it would be -50,
    // skipping a tick.
    if (remainder < 0) remainder += tickStepYears;
    // Rounding up so close to the largest integer could overflow, so no ticks are made there.
    if (remainder != 0 && lower > std::numeric_limits<std::int64_t>::max() - tickStepYears) return result;
    const std::int64_t first = remainder == 0 ? lower : lower + (tickStepYears - remainder);
    if (first > upper) return result;
    for (std::int64_t year = first, count = 0; count < maximumTicks; ++count) {
        result.push_back(year);
        // Tested before the addition, so year never steps past upper or overflows. In the range
        // ending at 1560, 1550 is above 1510 and the loop ends.
        if (year > upper - tickStepYears) break;
        year += tickStepYears;
    }
    return result;
}

// The memo pointer may be null, in which case lanes are packed for this call alone. Without a
// projection or catalog the default layout is returned and the memo is left untouched.
ArtHistoryTimelineRenderLayout make(const TimelineCanvasInputs& inputs, const TimelineLabelTextWidth& textWidth,
                                    std::optional<ArtHistoryTimelineLaneMemo>* memo) {
    ArtHistoryTimelineRenderLayout layout;
    if (!inputs.projection || !inputs.catalog) return layout;
    const auto& projection = *inputs.projection;
    const auto& timeline = projection.timeline;
    const auto& catalog = *inputs.catalog;
    const ArtHistoryTimelineScale s = scale(inputs);
    const double d = inputs.displayScale;
    const auto x = [&](std::int64_t year) { return TimelineScale::xPosition(year, s, d); };
    const auto pinned = pinnedMoment(inputs);

    // Moments of the expanded artists.
    std::unordered_map<std::string, ArtHistoryTimelineMomentLayoutResult> moments;
    for (const auto& artistID : inputs.expandedArtistIDs) {
        // An expanded artist may be missing from the current projection, and is then skipped.
        if (!timeline.profile(artistID)) continue;
        const auto momentInputs = ArtHistoryTimelineCanvasMoments::inputs(artistID, timeline, inputs.language);
        moments.emplace(artistID, ArtHistoryTimelineCanvasMoments::layout(momentInputs, pinned, s, momentInset));
    }

    // Lifespans and artist anchors.
    const auto& profiles = timeline.profiles();
    // Lifespans are indexed by profile position, so their count must match the profiles before
    // they can be reused.
    const bool reuse = memo && *memo && (*memo)->matches(inputs) && (*memo)->lifespans.size() == profiles.size();
    std::vector<std::optional<ArtHistoryTimelineDisplaySpan>> madeLifespans;
    if (!reuse) {
        madeLifespans.reserve(profiles.size());
        for (const auto& profile : profiles)
            madeLifespans.push_back(TimelineScale::displaySpan(profile->artistID, catalog));
    }
    // A reference and not a copy: it points either into the memo or at the local vector, and both
    // must stay intact until packing is done.
    const auto& lifespans = reuse ? (*memo)->lifespans : madeLifespans;
    layout.projection = inputs.projection;
    layout.scale = s;
    layout.displayScale = d;
    layout.scrollAnchors.reserve(profiles.size());
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const auto& span = lifespans[i];
        // An artist without a lifespan gets no anchor and, further down, no lane.
        if (!span) continue;
        const double startX = x(span->birthYear);
        const double endX = x(span->deathYear);
        // The centre comes first, then the leading edge: a life drawn from 200 to 320 gives 260
        // and 200.
        layout.scrollAnchors.push_back(
            {ArtHistoryTimelineScrollTarget::artist(profiles[i]->artistID), (startX + endX) * 0.5, startX});
    }

    for (const std::int64_t year : tickYears(s.years)) layout.tickMarks.push_back({year, x(year)});

    for (const auto& chapter : inputs.inlineChapters) {
        const double startX = x(chapter.years.lowerBound);
        const double endX = x(chapter.years.upperBound);
        // At least 1 wide, so a chapter that starts and ends in the same year still shows.
        layout.chapterBands.push_back({chapter.id, startX, std::max(endX - startX, 1.0)});
    }

    const auto pack = [&] {
        // Artists by the timeline's numbers (no identifier hashed or
        // copied until the lanes are known).
        const auto& artistNumbers = timeline.profileArtistNumbers();
        std::vector<ArtHistoryTimelineNumberedArtistSpan> spans;
        spans.reserve(profiles.size());
        // Maps a span's index back to its profile, since the two drift apart once a profile
        // without a lifespan is skipped. With profiles 0, 1 and 2 and none for 1, this holds 0 and
        // 2, so span 1 belongs to profile 2.
        std::vector<std::uint32_t> profileOfSpan;
        profileOfSpan.reserve(profiles.size());
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            if (const auto& span = lifespans[i]) {
                spans.push_back({static_cast<std::uint32_t>(artistNumbers[i]), static_cast<double>(span->birthYear),
                                 static_cast<double>(span->deathYear), profiles[i]->artistID});
                profileOfSpan.push_back(static_cast<std::uint32_t>(i));
            }
        }
        // Artists joined by a connection never share a lane.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> conflicts;
        conflicts.reserve(timeline.connectionArtistNumbers().size() * 3 / 2);
        for (const auto& numbers : timeline.connectionArtistNumbers()) {
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                // Negative numbers must be dropped before the cast, which would turn -1 into
                // 4294967295.
                if (numbers[i] < 0) continue;
                // Starting at i + 1 lists each pair of positions once: three artists in a
                // connection give three conflicts.
                for (std::size_t j = i + 1; j < numbers.size(); ++j) {
                    if (numbers[j] >= 0)
                        conflicts.emplace_back(static_cast<std::uint32_t>(numbers[i]),
                                               static_cast<std::uint32_t>(numbers[j]));
                }
            }
        }
        const auto placed =
            ArtHistoryTimelineArtistLaneLayout::lanes(spans, profiles.size(), conflicts, minimumLaneGapYears);
        std::pair<std::vector<ArtHistoryTimelineArtistLaneAssignment>, std::vector<std::uint32_t>> result;
        result.first.reserve(placed.size());
        result.second.reserve(placed.size());
        // The first element is an index into spans, not into profiles, hence the lookup through
        // profileOfSpan.
        for (const auto& [span, lane] : placed) {
            const std::uint32_t profile = profileOfSpan[span];
            result.first.push_back({profiles[profile]->artistID, lane});
            result.second.push_back(static_cast<std::uint32_t>(artistNumbers[profile]));
        }
        return result;
    };
    std::vector<ArtHistoryTimelineArtistLaneAssignment> packed;
    std::vector<std::uint32_t> packedProfiles;
    if (!reuse) std::tie(packed, packedProfiles) = pack();
    // The lifespans are moved into the memo, so this must come after their last use in pack. From
    // here on the local vectors are empty shells when a memo is given.
    if (memo && !reuse) {
        *memo = ArtHistoryTimelineLaneMemo{inputs.catalog.get(),     projection.filter, projection.overviewArtistIDs,
                                           std::move(madeLifespans), std::move(packed), std::move(packedProfiles)};
    }
    // With a memo, it was either matched above or has just been filled, so it holds a value here.
    // Without one, reuse is false and packed has been filled.
    const auto& assignments = memo ? (*memo)->assignments : packed;

    std::unordered_map<std::string, std::int64_t> laneCounts;
    // Only expanded artists have an entry.
    for (const auto& [artistID, result] : moments) laneCounts[artistID] = result.laneCount;
    layout.artistRows = ArtHistoryTimelineArtistRowLayout::entries(assignments, laneCounts, barRowHeight, laneHeight,
                                                                   expandedBottomPadding);

    std::unordered_set<std::int64_t> seenLanes;
    for (const auto& row : layout.artistRows) {
        // Several artists can share a lane. insert reports true for the first row of a lane, which
        // then stands for the whole lane.
        if (seenLanes.insert(row.lane).second) layout.artistLaneRows.push_back(row);
    }
    std::stable_sort(layout.artistLaneRows.begin(), layout.artistLaneRows.end(),
                     [](const auto& a, const auto& b) { return a.lane < b.lane; });

    double bottom = 0;
    // The lowest edge is sought over all rows and not read from the last one, so the height does
    // not depend on row order. With no rows, just the bottom padding remains.
    for (const auto& row : layout.artistRows) bottom = std::max(bottom, row.originY + row.height);
    layout.bodyContentHeight = bottom + bodyBottomPadding;

    std::unordered_map<std::string, std::vector<ArtHistoryTimelineMomentPlacement>> placements;
    for (const auto& [artistID, result] : moments) {
        auto& list = placements[artistID];
        for (auto placement : result.placements) {
            // The frame moves by the same shift as the anchor, so its width, which caps the label
            // text, is unchanged. If snapping turns 100.3 into 100, the anchor becomes 100.5 and a
            // frame from 60 to 160 becomes 60.2 to 160.2. Labels are built afterwards so that
            // markers, text and guides share the snapped anchor.
            const double anchor = TimelineScale::snap(placement.anchorX, d) + 0.5;
            const double shift = anchor - placement.anchorX;
            placement.anchorX = anchor;
            placement.frame = {placement.frame.lowerBound + shift, placement.frame.upperBound + shift};
            list.push_back(std::move(placement));
        }
    }
    const AppLanguage language = inputs.language;
    layout.momentLabels = ArtHistoryTimelineMomentLabelLayout::labels(
        layout.artistRows, placements, barRowHeight,
        [&](const ArtHistoryTimelineMomentReference& moment) -> std::optional<std::string> {
            // A moment without a title yields nullopt, and the label layout then leaves it out.
            const auto title = timeline.title(moment);
            if (!title) return std::nullopt;
            return language == AppLanguage::japanese ? title->japanese : title->english;
        },
        textWidth);
    return layout;
}

}  // namespace ArtHistoryTimelineRenderLayoutBuilder

// The reference stays valid until a later call rebuilds the layout, so callers should not hold it
// across calls with new inputs.
const ArtHistoryTimelineRenderLayout& ArtHistoryTimelineRenderLayoutCache::layout(
    const TimelineCanvasInputs& inputs, const TimelineLabelTextWidth& textWidth) {
    auto newKey = ArtHistoryTimelineRenderLayoutBuilder::key(inputs);
    if (key_ && layout_ && *key_ == newKey) return *layout_;
    // Counted before make runs, because make refills the lane memo and the check would then find a
    // match.
    if (inputs.projection && inputs.catalog && !(lanes_ && lanes_->matches(inputs))) ++laneBuilds_;
    layout_ = ArtHistoryTimelineRenderLayoutBuilder::make(inputs, textWidth, &lanes_);
    // Stored after make has succeeded: if make throws, the old key still belongs to the old
    // layout.
    key_ = std::move(newKey);
    ++builds_;
    return *layout_;
}

}  // namespace ovra
