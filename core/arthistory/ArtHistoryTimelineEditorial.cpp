#include "arthistory/ArtHistoryTimelineEditorial.hpp"

#include <algorithm>

#include "arthistory/ArtHistoryTimeline.hpp"

namespace ovra {

std::optional<Artwork> ArtHistoryTimelineChapter::heroArtwork(
    const ArtHistoryTimeline& timeline, const std::unordered_map<std::string, Artwork>& artworksByID) const {
    auto resolve = [&](const ArtHistoryTimelineMomentReference& moment) -> const Artwork* {
        const std::string* artworkID = nullptr;
        if (moment.isEvent()) {
            const auto* event = timeline.event(moment.id);
            if (event && event->artworkID) artworkID = &*event->artworkID;
        } else if (const auto* connection = timeline.connection(moment.id)) {
            artworkID = &connection->featuredArtworkID;
        }
        if (!artworkID) return nullptr;
        auto artwork = artworksByID.find(*artworkID);
        return artwork == artworksByID.end() ? nullptr : &artwork->second;
    };
    for (const auto& example : visualExamples) {
        if (const Artwork* artwork = resolve(example.moment)) return *artwork;
    }
    for (const auto& moment : keyMoments) {
        if (const Artwork* artwork = resolve(moment)) return *artwork;
    }
    return std::nullopt;
}

ArtHistoryTimelineEditorial::Tables::Tables(const ArtHistoryTimelineDocument& document) {
    chapterCatalog_.reserve(document.editorial.chapters.size());
    for (const auto& c : document.editorial.chapters) {
        chapterCatalog_.push_back({c.id,
                                   {c.startYear, c.endYear},
                                   c.title,
                                   c.summary,
                                   c.change,
                                   c.lookFor,
                                   c.visualExamples,
                                   c.historicalImages,
                                   c.keyMoments,
                                   c.furtherReading});
        chapterRegions_.try_emplace(c.id, c.regions.begin(), c.regions.end());
        if (c.scope == ArtHistoryTimelineChapterScope::overview) overviewChapterIDs_.insert(c.id);
    }
    anchorConnectionIDs_ = document.editorial.anchorConnectionIDs;
    anchorConnectionIDSet_.insert(anchorConnectionIDs_.begin(), anchorConnectionIDs_.end());
}

bool ArtHistoryTimelineEditorial::Tables::applies(const std::string& chapterID,
                                                  const std::optional<RegionSet>& regions) const {
    if (!regions) return true;
    const bool overview = overviewChapterIDs_.count(chapterID) > 0;
    if (regions->empty()) return overview;
    if (overview) return false;
    auto found = chapterRegions_.find(chapterID);
    if (found == chapterRegions_.end()) return false;
    return std::any_of(regions->begin(), regions->end(), [&](Region r) { return found->second.count(r) > 0; });
}

std::optional<ArtHistoryTimelineChapter> ArtHistoryTimelineEditorial::Tables::chapter(
    const std::string& id, const std::optional<RegionSet>& regions) const {
    if (!applies(id, regions)) return std::nullopt;
    for (const auto& chapter : chapterCatalog_) {
        if (chapter.id == id) return chapter;
    }
    return std::nullopt;
}

std::vector<ArtHistoryTimelineChapter> ArtHistoryTimelineEditorial::Tables::chapters(
    const YearRange& range, const std::optional<RegionSet>& regions) const {
    std::vector<ArtHistoryTimelineChapter> out;
    for (const auto& chapter : chapterCatalog_) {
        if (!applies(chapter.id, regions)) continue;
        const std::int64_t lo = std::max(chapter.years.lowerBound, range.lowerBound);
        const std::int64_t hi = std::min(chapter.years.upperBound, range.upperBound);
        if (hi < lo) continue;
        ArtHistoryTimelineChapter copy = chapter;
        copy.years = {lo, hi};
        out.push_back(std::move(copy));
    }
    return out;
}

std::vector<ArtHistoryTimelineEditorial::ChapterGroup> ArtHistoryTimelineEditorial::Tables::chapterGroups(
    const YearRange& range, const RegionSet& regions) const {
    std::vector<ChapterGroup> groups;
    for (Region region : allCases<Region>()) {
        if (!regions.empty() && !regions.count(region)) continue;
        const std::optional<RegionSet> only = RegionSet{region};
        std::vector<ArtHistoryTimelineChapter> chapters;
        for (const auto& chapter : chapterCatalog_) {
            if (!applies(chapter.id, only)) continue;
            if (chapter.years.lowerBound <= range.upperBound && chapter.years.upperBound >= range.lowerBound) {
                chapters.push_back(chapter);
            }
        }
        std::stable_sort(chapters.begin(), chapters.end(),
                         [](const auto& a, const auto& b) { return a.years.lowerBound < b.years.lowerBound; });
        if (!chapters.empty()) groups.push_back({region, std::move(chapters)});
    }
    return groups;
}

const std::shared_ptr<const ArtHistoryTimelineDocument>& ArtHistoryTimelineEditorial::document() {
    return ArtHistoryTimeline::curatedDocument();
}

const ArtHistoryTimelineEditorial::Tables& ArtHistoryTimelineEditorial::tables() {
    // Never destroyed, as the curated document (see ArtHistoryTimeline).
    static const Tables* value = new Tables([] {
        const auto& curated = document();
        return curated ? Tables(*curated) : Tables();
    }());
    return *value;
}

}  // namespace ovra
