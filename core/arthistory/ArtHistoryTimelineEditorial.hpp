#pragma once
// The chapters of the curated timeline and the questions the timeline screen
// asks of them.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimelineChapter.hpp"
#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistory/YearRange.hpp"

namespace ovra {

class ArtHistoryTimelineEditorial {
public:
    using Region = ArtHistoryTimelineRegion;
    using RegionSet = std::set<Region>;

    struct ChapterGroup {
        Region region = Region::europe;
        std::vector<ArtHistoryTimelineChapter> chapters;
        bool operator==(const ChapterGroup&) const = default;
    };

    // The chapter tables of one document and their queries.
    class Tables {
    public:
        Tables() = default;
        explicit Tables(const ArtHistoryTimelineDocument& document);

        const std::vector<ArtHistoryTimelineChapter>& chapterCatalog() const { return chapterCatalog_; }
        const std::unordered_map<std::string, RegionSet>& chapterRegions() const { return chapterRegions_; }
        const std::unordered_set<std::string>& overviewChapterIDs() const { return overviewChapterIDs_; }
        const std::vector<std::string>& anchorConnectionIDs() const { return anchorConnectionIDs_; }
        const std::unordered_set<std::string>& anchorConnectionIDSet() const { return anchorConnectionIDSet_; }

        // Absent regions: every chapter; an empty set: overview chapters only;
        // otherwise the regional chapters of those regions.
        std::optional<ArtHistoryTimelineChapter> chapter(const std::string& id,
                                                         const std::optional<RegionSet>& regions) const;
        // Chapters overlapping the range, cut to it, in document order.
        std::vector<ArtHistoryTimelineChapter> chapters(const YearRange& range,
                                                        const std::optional<RegionSet>& regions) const;
        // Regional chapters overlapping the range, per region, by start year.
        std::vector<ChapterGroup> chapterGroups(const YearRange& range, const RegionSet& regions) const;

    private:
        bool applies(const std::string& chapterID, const std::optional<RegionSet>& regions) const;

        std::vector<ArtHistoryTimelineChapter> chapterCatalog_;
        std::unordered_map<std::string, RegionSet> chapterRegions_;
        std::unordered_set<std::string> overviewChapterIDs_;
        std::vector<std::string> anchorConnectionIDs_;
        std::unordered_set<std::string> anchorConnectionIDSet_;
    };

    // The curated document (null when it could not be loaded) and its tables
    // (empty then).
    static const std::shared_ptr<const ArtHistoryTimelineDocument>& document();
    static const Tables& tables();

    static const std::vector<ArtHistoryTimelineChapter>& chapterCatalog() { return tables().chapterCatalog(); }
    static const std::unordered_map<std::string, RegionSet>& chapterRegions() { return tables().chapterRegions(); }
    static const std::unordered_set<std::string>& overviewChapterIDs() { return tables().overviewChapterIDs(); }
    static const std::vector<std::string>& anchorConnectionIDs() { return tables().anchorConnectionIDs(); }
    static const std::unordered_set<std::string>& anchorConnectionIDSet() { return tables().anchorConnectionIDSet(); }

    static std::optional<ArtHistoryTimelineChapter> chapter(const std::string& id,
                                                            const std::optional<RegionSet>& regions) {
        return tables().chapter(id, regions);
    }
    static std::vector<ArtHistoryTimelineChapter> chapters(const YearRange& range,
                                                           const std::optional<RegionSet>& regions) {
        return tables().chapters(range, regions);
    }
    static std::vector<ChapterGroup> chapterGroups(const YearRange& range, const RegionSet& regions) {
        return tables().chapterGroups(range, regions);
    }
};

}  // namespace ovra
