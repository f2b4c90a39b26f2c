/*
 * Checks how chapters are looked up, filtered by region and year, grouped for display and given a
 * hero artwork, and how the curated timeline is shared. The lookup tests build Tables straight
 * from a document made in memory, which skips validation, so their chapters need no key moments or
 * examples. The last test instead loads a bundle from disk through a scoped override and reads the
 * shared values from several threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/File.hpp"
#include "TimelineTestSupport.hpp"

namespace {

using namespace ovra;
using namespace ovra::fixtures;
using Region = ArtHistoryTimelineRegion;
using Tables = ArtHistoryTimelineEditorial::Tables;
using Ref = ArtHistoryTimelineMomentReference;

// Sets what the lookups need and leaves key moments and examples empty. The reading link is a
// fixed valid address, so the parse result is dereferenced without a check.
ArtHistoryTimelineDocument::Chapter chapter(const std::string& id, std::vector<Region> regions, std::int64_t start,
                                            std::int64_t end, bool overview = false) {
    ArtHistoryTimelineDocument::Chapter c;
    c.scope = overview ? ArtHistoryTimelineChapterScope::overview : ArtHistoryTimelineChapterScope::regional;
    c.id = id;
    c.regions = std::move(regions);
    c.startYear = start;
    c.endYear = end;
    c.title = text(id);
    c.furtherReading = {text("Reading"), "Publisher", *Url::parse("https://example.org/reading")};
    return c;
}

// The document is a local that ends with this call while the tests go on using the result, so
// Tables must not keep references into it.
Tables tables(std::vector<ArtHistoryTimelineDocument::Chapter> chapters, std::vector<std::string> anchors = {}) {
    ArtHistoryTimelineDocument document;
    document.editorial.chapters = std::move(chapters);
    document.editorial.anchorConnectionIDs = std::move(anchors);
    return Tables(document);
}

std::vector<std::string> chapterIDs(const std::vector<ArtHistoryTimelineChapter>& chapters) {
    std::vector<std::string> out;
    for (const auto& c : chapters) out.push_back(c.id);
    return out;
}

// No region set means no filter. An empty set finds the overview chapter and hides the regional
// one. With a nonempty set, a regional chapter needs one region in common: paris is found for
// europe plus eastAsia. The overview chapter is not found even for europe, its own region.
TEST(ArtHistoryTimelineEditorial, ChapterByIdAppliesRegions) {
    const Tables t =
        tables({chapter("world", {Region::europe}, 1800, 1900, true), chapter("paris", {Region::europe}, 1850, 1880)},
               {"c1", "c2", "c1"});
    using Set = std::set<Region>;
    struct Case {
        const char* id;
        std::optional<Set> regions;
        bool found;
    };
    for (const Case& c : std::vector<Case>{{"world", std::nullopt, true},
                                           {"world", Set{}, true},
                                           {"world", Set{Region::europe}, false},
                                           {"paris", std::nullopt, true},
                                           {"paris", Set{Region::europe, Region::eastAsia}, true},
                                           {"paris", Set{}, false},
                                           {"paris", Set{Region::oceania}, false},
                                           {"nothing", std::nullopt, false}}) {
        SCOPED_TRACE(std::string(c.id) + (c.regions ? " with regions" : ""));
        EXPECT_EQ(t.chapter(c.id, c.regions).has_value(), c.found);
    }
    // The list keeps order and repeats; the set beside it folds c1 into one entry.
    EXPECT_EQ(t.anchorConnectionIDs(), (std::vector<std::string>{"c1", "c2", "c1"}));
    EXPECT_EQ(t.anchorConnectionIDSet(), (std::unordered_set<std::string>{"c1", "c2"}));
    EXPECT_EQ(t.chapterRegions().at("world"), Set{Region::europe});
}

TEST(ArtHistoryTimelineEditorial, ChaptersOverlappingAreCutToTheRange) {
    const Tables t =
        tables({chapter("wide", {Region::europe}, 1840, 1870), chapter("ends", {Region::europe}, 1800, 1850),
                chapter("after", {Region::europe}, 1861, 1900), chapter("world", {Region::europe}, 1000, 2000, true)});
    // The bounds are inclusive: "ends" shares just the year 1850 and is kept, cut to 1850–1850,
    // while "after" starts in 1861 and misses by one year. Results keep the order of the document,
    // not of start years, as "wide" from 1840 comes before "ends" from 1800.
    const auto found = t.chapters({1850, 1860}, std::nullopt);
    EXPECT_EQ(chapterIDs(found), (std::vector<std::string>{"wide", "ends", "world"}));
    EXPECT_EQ(found[0].years, (YearRange{1850, 1860}));
    EXPECT_EQ(found[1].years, (YearRange{1850, 1850}));
    EXPECT_EQ(chapterIDs(t.chapters({1850, 1860}, std::set<Region>{})), std::vector<std::string>{"world"});
    EXPECT_TRUE(t.chapters({2100, 2200}, std::nullopt).empty());
}

TEST(ArtHistoryTimelineEditorial, ChapterGroupsByRegion) {
    const Tables t =
        tables({chapter("atlantic", {Region::europe, Region::northAmerica}, 1850, 1900),
                chapter("late-first", {Region::europe}, 1870, 1890),
                chapter("late-second", {Region::europe}, 1870, 1880), chapter("early", {Region::europe}, 1820, 1880),
                chapter("world", {Region::europe}, 1800, 1900, true), chapter("edo", {Region::eastAsia}, 1700, 1860)});
    // An empty filter here means every region, unlike the empty set in the lookups above, and the
    // overview chapter is left out. Chapters are ordered by start year, 1820, 1850, 1870, 1870; at
    // the tie late-first stays ahead although late-second ends earlier. The atlantic chapter
    // appears under both its regions, and edo is kept because it touches 1860. The range selects
    // chapters but does not cut their years.
    auto groups = t.chapterGroups({1860, 1875}, {});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].region, Region::europe);
    EXPECT_EQ(chapterIDs(groups[0].chapters),
              (std::vector<std::string>{"early", "atlantic", "late-first", "late-second"}));
    EXPECT_EQ(groups[0].chapters[0].years, (YearRange{1820, 1880}));  // full years
    EXPECT_EQ(groups[1].region, Region::eastAsia);
    EXPECT_EQ(groups[2].region, Region::northAmerica);
    EXPECT_EQ(chapterIDs(groups[2].chapters), std::vector<std::string>{"atlantic"});

    groups = t.chapterGroups({1860, 1875}, {Region::northAmerica});
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].region, Region::northAmerica);
    EXPECT_TRUE(t.chapterGroups({1860, 1875}, {Region::oceania}).empty());
}

Artwork artwork(const std::string& id) {
    Artwork a;
    a.id = id;
    a.title = "Title of " + id;
    return a;
}

// Moments that lead to no artwork, such as an event without one or an unknown id, are passed over.
// The connection comes before the event in the key moments, so its artwork wins; when that is not
// in the map, the search moves on to art-work, and with an empty map the result is empty.
TEST(ArtHistoryTimelineChapter, HeroArtwork) {
    const ArtHistoryTimeline timeline(
        {1800, 1900}, {profile("a"), profile("b")},
        {event("plain", "a", 1850), event("work", "a", 1860, ArtHistoryTimelineEventKind::artwork, "", "art-work")},
        {connection("c", 1870, {"a", "b"})});
    ArtHistoryTimelineChapter c;
    c.visualExamples = {{ArtHistoryTimelineChapterInsightSection::change, Ref::event("plain")},
                        {ArtHistoryTimelineChapterInsightSection::change, Ref::event("unknown")}};
    c.keyMoments = {Ref::connection("c"), Ref::event("work")};
    const std::unordered_map<std::string, Artwork> artworks = {{"c-artwork", artwork("c-artwork")},
                                                               {"art-work", artwork("art-work")}};
    EXPECT_EQ(c.heroArtwork(timeline, artworks)->id, "c-artwork");
    EXPECT_EQ(c.heroArtwork(timeline, {{"art-work", artwork("art-work")}})->id, "art-work");
    EXPECT_FALSE(c.heroArtwork(timeline, {}));
}

TEST(ArtHistoryTimeline, CuratedValuesAreBuiltOnceFromTheBundle) {
    const ResourceBundle bundle(std::string(OVRA_TESTS_DIR) +
                                "/core/arthistory/fixtures/bundle/OvraCore_OvraCore.bundle");
    // Set before the first curated() call in this test, so that the values are built from this
    // bundle. It needs a name: an unnamed temporary would be destroyed at the end of the
    // statement.
    OvraCoreResources::ScopedOverride override(std::make_shared<const ResourceBundle>(bundle));
    // Sized in advance so that each thread writes to its own element, with no resizing and no
    // lock.
    std::vector<const ArtHistoryTimeline*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while threads start.
        threads.emplace_back([&seen, i] { seen[i] = &ArtHistoryTimeline::curated(); });
    }
    // Joining makes the writes visible before they are read, and a thread destroyed while still
    // joinable would end the program.
    for (auto& thread : threads) thread.join();
    // Compares addresses, not contents: the threads must all get the same object, even when they
    // race for the first call.
    for (const auto* timeline : seen) EXPECT_EQ(timeline, seen[0]);

    // Asserted because the comparison below dereferences the document.
    ASSERT_TRUE(ArtHistoryTimeline::curatedDocument());
    EXPECT_FALSE(ArtHistoryTimeline::curatedDocumentError());
    EXPECT_EQ(ArtHistoryTimeline::curated(), ArtHistoryTimeline(*ArtHistoryTimeline::curatedDocument()));
    EXPECT_EQ(ArtHistoryTimelineEditorial::document(), ArtHistoryTimeline::curatedDocument());
    // The catalogue holds overview and regional chapters alike, in document order.
    EXPECT_EQ(chapterIDs(ArtHistoryTimelineEditorial::chapterCatalog()),
              (std::vector<std::string>{"ch-impressionism", "ch-world"}));
    EXPECT_TRUE(ArtHistoryTimelineEditorial::anchorConnectionIDSet().count("c-japonisme"));
}

}  // namespace
