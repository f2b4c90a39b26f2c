#include "arthistorycanvas/ArtHistoryTimelineCanvasMoments.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "support/Text.hpp"

namespace ovra {

namespace {

std::uint64_t distance(std::int64_t a, std::int64_t b) {
    return a > b ? static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b)
                 : static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

}  // namespace

std::vector<ArtHistoryTimelineMomentReference> ArtHistoryTimelineCanvasMoments::prioritized(
    const std::string& artistID, const ArtHistoryTimeline& timeline) {
    return prioritized(artistID, timeline, ArtHistoryTimelineEditorial::anchorConnectionIDSet());
}

std::vector<ArtHistoryTimelineMomentReference> ArtHistoryTimelineCanvasMoments::prioritized(
    const std::string& artistID, const ArtHistoryTimeline& timeline,
    const std::unordered_set<std::string>& anchorConnectionIDs) {
    using Reference = ArtHistoryTimelineMomentReference;
    std::optional<std::string> featured;
    if (const auto* profile = timeline.profile(artistID)) featured = profile->featuredArtworkID;
    const auto& events = timeline.presentationEventsOf(artistID);
    const auto& connections = timeline.connectionsOf(artistID);

    std::vector<Reference> result;
    std::vector<std::int64_t> listedYears;
    std::vector<bool> eventTaken(events.size(), false);
    std::vector<bool> connectionTaken(connections.size(), false);
    auto takeEvent = [&](std::size_t i) {
        eventTaken[i] = true;
        result.push_back(Reference::event(events[i]->id));
        listedYears.push_back(events[i]->year);
    };
    auto takeConnection = [&](std::size_t i) {
        connectionTaken[i] = true;
        result.push_back(Reference::connection(connections[i]->id));
        listedYears.push_back(connections[i]->year);
    };

    for (std::size_t i = 0; i < events.size(); ++i) {
        if (featured && events[i]->artworkID && *events[i]->artworkID == *featured) takeEvent(i);
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (anchorConnectionIDs.count(connections[i]->id)) takeConnection(i);
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!eventTaken[i] && events[i]->kind != ArtHistoryTimelineEventKind::artwork) takeEvent(i);
    }
    for (std::size_t i = 0; i < connections.size(); ++i) {
        if (!connectionTaken[i]) takeConnection(i);
    }

    // The remaining artworks, farthest in time from everything listed first.
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!eventTaken[i]) left.push_back(i);
    }
    std::vector<std::uint64_t> nearest(left.size(), std::numeric_limits<std::uint64_t>::max());
    for (std::size_t k = 0; k < left.size(); ++k) {
        for (std::int64_t year : listedYears) nearest[k] = std::min(nearest[k], distance(events[left[k]]->year, year));
    }
    std::vector<bool> done(left.size(), false);
    for (std::size_t round = 0; round < left.size(); ++round) {
        std::size_t best = left.size();
        for (std::size_t k = 0; k < left.size(); ++k) {
            if (done[k]) continue;
            if (best == left.size() || nearest[k] > nearest[best]) best = k;
        }
        done[best] = true;
        const std::int64_t year = events[left[best]]->year;
        takeEvent(left[best]);
        for (std::size_t k = 0; k < left.size(); ++k) {
            if (!done[k]) nearest[k] = std::min(nearest[k], distance(events[left[k]]->year, year));
        }
    }
    return result;
}

std::vector<ArtHistoryTimelineMomentInput> ArtHistoryTimelineCanvasMoments::inputs(const std::string& artistID,
                                                                                   const ArtHistoryTimeline& timeline,
                                                                                   AppLanguage language) {
    return inputs(artistID, timeline, language, ArtHistoryTimelineEditorial::anchorConnectionIDSet());
}

std::vector<ArtHistoryTimelineMomentInput> ArtHistoryTimelineCanvasMoments::inputs(
    const std::string& artistID, const ArtHistoryTimeline& timeline, AppLanguage language,
    const std::unordered_set<std::string>& anchorConnectionIDs) {
    const bool english = language == AppLanguage::english;
    const double perCharacter = english ? englishCharacterWidth : japaneseCharacterWidth;
    std::vector<ArtHistoryTimelineMomentInput> out;
    for (const auto& reference : prioritized(artistID, timeline, anchorConnectionIDs)) {
        const ArtHistoryTimelineText* title = nullptr;
        std::int64_t year = 0;
        if (reference.isEvent()) {
            const auto* found = timeline.event(reference.id);
            if (!found) continue;
            title = &found->title;
            year = found->year;
        } else {
            const auto* found = timeline.connection(reference.id);
            if (!found) continue;
            title = &found->title;
            year = found->year;
        }
        const auto characters = static_cast<double>(text::graphemeCount(english ? title->english : title->japanese));
        out.push_back({reference, year, characters * perCharacter + labelPadding});
    }
    return out;
}

ArtHistoryTimelineMomentLayoutResult ArtHistoryTimelineCanvasMoments::layout(
    const std::vector<ArtHistoryTimelineMomentInput>& prioritized,
    const std::optional<ArtHistoryTimelineMomentReference>& pinning, const ArtHistoryTimelineScale& scale,
    double horizontalInset) {
    ArtHistoryTimelineMomentLayoutResult current;
    if (prioritized.empty()) return current;
    std::vector<ArtHistoryTimelineMomentInput> accepted;
    const ArtHistoryTimelineMomentInput* pinned = nullptr;
    for (const auto& input : prioritized) {
        if (pinning && input.id == *pinning) {
            if (!pinned) pinned = &input;
            continue;
        }
        accepted.push_back(input);
        auto attempt = ArtHistoryTimelineMomentLayout::layout(accepted, scale, horizontalInset);
        if (attempt.laneCount > ArtHistoryTimelineMomentLayout::maximumLanes) {
            accepted.pop_back();
        } else {
            current = std::move(attempt);
        }
    }
    if (!pinned) return current;
    accepted.push_back(*pinned);
    return ArtHistoryTimelineMomentLayout::layout(accepted, scale, horizontalInset);
}

std::optional<ArtHistoryTimelineMomentReference> ArtHistoryTimelineCanvasMoments::pinnedMoment(
    const ArtHistoryTimelineFocus& focus, const std::set<std::string>& expandedArtistIDs,
    const ArtHistoryTimeline& timeline, AppLanguage language, const ArtHistoryTimelineScale& scale,
    double horizontalInset) {
    return pinnedMoment(focus, expandedArtistIDs, timeline, language, scale, horizontalInset,
                        ArtHistoryTimelineEditorial::anchorConnectionIDSet());
}

std::optional<ArtHistoryTimelineMomentReference> ArtHistoryTimelineCanvasMoments::pinnedMoment(
    const ArtHistoryTimelineFocus& focus, const std::set<std::string>& expandedArtistIDs,
    const ArtHistoryTimeline& timeline, AppLanguage language, const ArtHistoryTimelineScale& scale,
    double horizontalInset, const std::unordered_set<std::string>& anchorConnectionIDs) {
    ArtHistoryTimelineMomentReference reference;
    if (focus.kind == ArtHistoryTimelineFocus::Kind::event) {
        reference = ArtHistoryTimelineMomentReference::event(focus.id);
    } else if (focus.kind == ArtHistoryTimelineFocus::Kind::connection) {
        reference = ArtHistoryTimelineMomentReference::connection(focus.id);
    } else {
        return std::nullopt;
    }
    for (const auto& artistID : timeline.artistIDs(reference)) {
        if (!expandedArtistIDs.count(artistID)) continue;
        const auto result =
            layout(inputs(artistID, timeline, language, anchorConnectionIDs), std::nullopt, scale, horizontalInset);
        const bool shown = std::any_of(result.placements.begin(), result.placements.end(),
                                       [&](const ArtHistoryTimelineMomentPlacement& p) { return p.id == reference; });
        if (!shown) return reference;
    }
    return std::nullopt;
}

}  // namespace ovra
