#pragma once
// An editorial chapter of the timeline as the application shows it.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistory/YearRange.hpp"
#include "catalog/Artwork.hpp"

namespace ovra {

class ArtHistoryTimeline;

struct ArtHistoryTimelineChapter {
    std::string id;
    YearRange years;
    ArtHistoryTimelineText title;
    ArtHistoryTimelineText summary;
    ArtHistoryTimelineText change;
    ArtHistoryTimelineText lookFor;
    std::vector<ArtHistoryTimelineChapterVisualExample> visualExamples;
    std::vector<ArtHistoryTimelineDocument::ChapterHistoricalImage> historicalImages;
    std::vector<ArtHistoryTimelineMomentReference> keyMoments;
    ArtHistoryTimelineReading furtherReading;

    // The artwork of the first visual example, then key moment, whose event
    // artwork or connection's featured artwork is in `artworksByID`.
    std::optional<Artwork> heroArtwork(const ArtHistoryTimeline& timeline,
                                       const std::unordered_map<std::string, Artwork>& artworksByID) const;

    bool operator==(const ArtHistoryTimelineChapter&) const = default;
};

}  // namespace ovra
