// The timeline the application ships, projected as the timeline screen does
// it: the painters it shows draw lifespan bars from the catalog's dates.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra {
namespace {

namespace fs = std::filesystem;

struct ShippedTimeline {
    std::shared_ptr<const ArtworkCatalog> catalog;
    ArtHistoryTimeline timeline;
    std::unordered_map<std::string, YearRange> lifespans;
    std::unordered_map<std::string, std::int64_t> counts;

    ShippedTimeline() {
        const ResourceBundle bundle(fs::path(OVRA_TESTS_DIR).parent_path() / "resources" /
                                    std::string(ResourceBundle::directoryName));
        catalog = ArtworkCatalog::load(bundle);
        timeline = ArtHistoryTimeline(ArtHistoryTimelineDocument::load(bundle));
        for (const auto& [id, years] : catalog->artistLifespans()) lifespans.emplace(id, years);
        for (const auto& ranked : catalog->rankedArtists()) counts.emplace(ranked.artist.id, ranked.total);
    }

    ArtHistoryTimelineProjection project(const ArtHistoryTimelineFilter& filter) const {
        return ArtHistoryTimelineProjection(timeline, filter, lifespans, counts);
    }
};

// Every painter a projection keeps has a bar to draw.
void expectEveryProfileHasALifespan(const ShippedTimeline& shipped, const ArtHistoryTimelineProjection& projection) {
    for (const auto& profile : projection.timeline.profiles()) {
        EXPECT_TRUE(shipped.lifespans.contains(profile->artistID)) << profile->artistID << " has no lifespan";
    }
}

TEST(ShippedTimelineProjection, RaphaelTitianAndVermeerHaveLifespanBars) {
    const ShippedTimeline shipped;
    const std::map<std::string, YearRange> expected = {
        {"raphael", {1483, 1520}}, {"titian", {1488, 1576}}, {"johannes-vermeer", {1632, 1675}}};
    for (const auto& [id, years] : expected) {
        ASSERT_TRUE(shipped.lifespans.contains(id)) << id;
        EXPECT_EQ(shipped.lifespans.at(id), years) << id;
    }

    // The overview: Vermeer is among its painters, and each of them has a bar.
    const ArtHistoryTimelineProjection overview = shipped.project(ArtHistoryTimelineFilter::empty());
    EXPECT_NE(overview.timeline.profile("johannes-vermeer"), nullptr);
    EXPECT_FALSE(overview.timeline.profiles().empty());
    expectEveryProfileHasALifespan(shipped, overview);

    // Raphael and Titian come in with their movement (whose painters
    // include a few whose years nobody knows, listed in the catalog notes).
    ArtHistoryTimelineFilter renaissance;
    renaissance.movement = Movement::renaissance;
    const ArtHistoryTimelineProjection byMovement = shipped.project(renaissance);
    EXPECT_NE(byMovement.timeline.profile("raphael"), nullptr);
    EXPECT_NE(byMovement.timeline.profile("titian"), nullptr);

    // Chosen together, the three are kept and the view closes in on their
    // lives instead of the whole timeline.
    ArtHistoryTimelineFilter three;
    three.artistIDs = {"raphael", "titian", "johannes-vermeer"};
    const ArtHistoryTimelineProjection chosen = shipped.project(three);
    for (const auto& [id, years] : expected) EXPECT_NE(chosen.timeline.profile(id), nullptr) << id;
    EXPECT_TRUE(chosen.isArtistScopeNarrowed);
    EXPECT_LE(chosen.visibleYears.lowerBound, 1483);
    EXPECT_GE(chosen.visibleYears.upperBound, 1675);
    EXPECT_GT(chosen.visibleYears.lowerBound, shipped.timeline.years().lowerBound);
    EXPECT_LT(chosen.visibleYears.upperBound, shipped.timeline.years().upperBound);
}

}  // namespace
}  // namespace ovra
