// The gallery's browse state: the back trail and its menu titles, the
// filter chips, requests from other screens, going back, starting over,
// zoom steps and the daily order.
#include <gtest/gtest.h>

#include "catalog/ArtworkCatalog.hpp"
#include "gallery/model/GalleryBackTrail.hpp"
#include "gallery/model/GalleryBrowseModel.hpp"
#include "gallery/model/GalleryFacetRows.hpp"
#include "gallery/model/GalleryFilterToken.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra {
namespace {

// Builds an artwork with nothing but an id, enough for tests that tell works apart by id.
Artwork artwork(std::string id) {
    Artwork a;
    a.id = std::move(id);
    return a;
}

// Builds the request a detail screen sends: the destination is the landscape theme each time,
// while the origin carries the artwork and tab to return to. The origin and its detail state share
// one artwork object.
GalleryBrowseRequest fromDetail(const std::string& artworkID, MainWindowTab tab = MainWindowTab::gallery) {
    ArtworkDetailOrigin origin;
    origin.tab = tab;
    origin.artwork = std::make_shared<const Artwork>(artwork(artworkID));
    origin.detail.selectedArtwork = origin.artwork;
    return GalleryBrowseRequest{BrowseDestination::theme(Theme::landscape), origin};
}

// The trail is a value: following() returns a new trail, so the result has to be assigned back.
// Points run from oldest to newest.
TEST(GalleryBackTrail, KeepsTheNewestTwentyAndIgnoresRequestsWithoutOrigin) {
    GalleryBackTrail trail;
    for (int i = 0; i < 21; ++i)
        trail = trail.following(fromDetail("a" + std::to_string(i)), {"q" + std::to_string(i), {}});
    // Of the 21 requests a0 to a20, the oldest, a0, falls off. That leaves a1 at the front and a20
    // at the back.
    ASSERT_EQ(trail.points.size(), 20u);
    EXPECT_EQ(trail.points.front().origin.artwork->id, "a1");
    EXPECT_EQ(trail.points.back().gallery.query, "q20");
    // destinations() runs the other way from points, with the newest first, so its front is a20.
    EXPECT_EQ(trail.destinations().front()->id, "a20");

    // A request without an origin has no place to return to, so the trail comes back unchanged and
    // the "x" state is not recorded.
    const GalleryBrowseRequest plain{BrowseDestination::movement(Movement::baroque), std::nullopt};
    EXPECT_EQ(trail.following(plain, {"x", {}}), trail);
}

TEST(GalleryBackTrail, GoingBackReturnsTheStepsNewestAndKeepsTheOlderOnes) {
    GalleryBackTrail trail;
    for (int i = 0; i < 5; ++i) trail = trail.following(fromDetail("a" + std::to_string(i)), {});
    // Steps count from the newest point: with a0 to a4, one step is a4, two is a3 and three is a2.
    // The points passed over are dropped along with the one returned, leaving a0 and a1.
    const auto back = trail.goingBack(3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->point.origin.artwork->id, "a2");
    ASSERT_EQ(back->remaining.points.size(), 2u);
    EXPECT_EQ(back->remaining.points[1].origin.artwork->id, "a1");
    // Zero, negative and too large step counts give no result instead of being clamped to the
    // nearest valid one.
    for (int steps : {0, -1, 6}) EXPECT_FALSE(trail.goingBack(steps)) << steps;
    EXPECT_FALSE(GalleryBackTrail::empty().goingBack(1));
}

// Up to 40 characters pass unchanged. A longer title is cut to 39 characters plus the ellipsis,
// which makes 40 again.
TEST(GalleryBackMenuTitle, ShortensLongTitlesByCharacters) {
    const std::string forty(40, 'x');
    const std::string fortyOne(41, 'y');
    // The cut after 39 characters ends on the space, which is trimmed before the ellipsis is
    // added, so 38 letters remain. Leading blanks are counted before they are trimmed: in the row
    // with two spaces and 45 letters, the 39 characters kept are 2 spaces and 37 letters.
    const std::string spaceAt39 = std::string(38, 'z') + " tail end";
    // "é" written as e + combining accent is one character.
    std::string accented;
    // One such character takes three bytes in UTF-8, one for "e" and two for the accent. The
    // expected text therefore keeps 39 * 3 = 117 bytes, and a cut by bytes or code points would
    // fail here.
    for (int i = 0; i < 41; ++i) accented += "e\u0301";
    struct Case {
        std::string title;
        AppLanguage language;
        std::string expected;
    } cases[] = {
        {forty, AppLanguage::english, forty},
        {fortyOne, AppLanguage::english, std::string(39, 'y') + "\u2026"},
        {spaceAt39, AppLanguage::english, std::string(38, 'z') + "\u2026"},
        {"  " + std::string(45, 'w'), AppLanguage::english, std::string(37, 'w') + "\u2026"},
        {accented, AppLanguage::english, accented.substr(0, 39 * 3) + "\u2026"},
        {"睡蓮", AppLanguage::japanese, "\u300A睡蓮\u300B"},
        {fortyOne, AppLanguage::japanese, "\u300A" + std::string(39, 'y') + "\u2026\u300B"},
    };
    // The Japanese brackets are added around the shortened title and do not count towards its
    // length.
    for (const auto& c : cases) EXPECT_EQ(GalleryBackMenuTitle::text(c.title, c.language), c.expected) << c.title;
}

TEST(GalleryFilterToken, OrderIdsTitlesAndRemoval) {
    // The conditions are set in a different order from the expected chips, and the artists in
    // reverse, to show that the chip order does not depend on how the filter was built.
    ArtworkFilter filter;
    filter = filter.withArtistIds({"zeta", "alpha"})
                 .withColors(EnumSet<ArtColor>{ArtColor::monochrome})
                 .withThemes(EnumSet<Theme>{Theme::landscape})
                 .withFitsScreenOnly(true)
                 .withHasGuideOnly(true)
                 .withOrientation(ArtworkOrientation::portrait);
    const auto tokens = GalleryFilterToken::tokens(filter);
    std::vector<std::string> ids;
    for (const auto& t : tokens) ids.push_back(t.id());
    // Artists come sorted by id, then theme, color, fits and guide. The orientation is part of the
    // filter but gets no chip.
    EXPECT_EQ(ids, (std::vector<std::string>{"artist:alpha", "artist:zeta", "theme:landscape", "color:monochrome",
                                             "fits", "guide"}));

    // Only zeta is in the catalog, so the chip for alpha falls back to the general word for an
    // artist. Zeta's name begins with "Aa", yet its chip stays second, since ids and not names
    // decide the order.
    Artist zeta;
    zeta.id = "zeta";
    zeta.name = "Aaron Zeta";
    const auto catalog = ArtworkCatalog::make({}, {zeta}, {});
    EXPECT_EQ(tokens[0].title(*catalog, AppLanguage::english), "Artist");
    EXPECT_EQ(tokens[0].title(*catalog, AppLanguage::japanese), "画家");
    EXPECT_EQ(tokens[1].title(*catalog, AppLanguage::english), "Aaron Zeta");
    EXPECT_EQ(tokens[4].title(*catalog, AppLanguage::english), "Fits your screen");
    EXPECT_EQ(tokens[5].title(*catalog, AppLanguage::japanese), "ガイドあり");

    // Each chip removes exactly its own condition; the orientation stays.
    ArtworkFilter rest = filter;
    // Each removal works on the result of the one before, so the loop ends with the filter that is
    // left after closing all six chips.
    for (const auto& t : tokens) rest = t.removedFrom(rest);
    EXPECT_EQ(rest.count(), ArtworkFilter{}.withOrientation(ArtworkOrientation::portrait).count());
    EXPECT_TRUE(rest.artistIds.empty());
    EXPECT_FALSE(rest.fitsScreenOnly);
    EXPECT_TRUE(GalleryFilterToken::tokens(rest).empty());
}

// A fresh model shows 30, but a real change of query or filters drops the limit to 15, whatever it
// had grown to. Setting the same query again reports no change and keeps the limit at 45, so a
// repeated signal does not shrink the list.
TEST(GalleryBrowseModel, ChangesStartAgainWithFifteenAndReportWhatChanged) {
    GalleryBrowseModel model;
    EXPECT_EQ(model.visibleLimit(), 30);
    model.setVisibleLimit(90);
    auto changes = model.setQuery("monet");
    EXPECT_TRUE(changes.query);
    EXPECT_FALSE(changes.filters);
    EXPECT_EQ(model.visibleLimit(), 15);
    model.setVisibleLimit(45);
    EXPECT_FALSE(model.setQuery("monet").any());
    EXPECT_EQ(model.visibleLimit(), 45);
    changes = model.setFilters(ArtworkFilter{}.withHasGuideOnly(true));
    EXPECT_TRUE(changes.filters);
    EXPECT_EQ(model.query(), "monet");  // typing and filtering never clear each other
}

TEST(GalleryBrowseModel, RequestRecordsTheStateLeftAndGoingBackRestoresIt) {
    GalleryBrowseModel model;
    model.setQuery("water");
    model.setFilters(ArtworkFilter{}.withThemes(EnumSet<Theme>{Theme::landscape}));
    // Copied before consume(), which replaces both query and filters. The copy is compared with
    // the recorded point and again with the state after going back.
    const GalleryBrowseState left = model.state();

    model.consume(fromDetail("lilies"));
    EXPECT_EQ(model.query(), "");
    EXPECT_EQ(model.filters(), BrowseDestination::theme(Theme::landscape).galleryFilter());
    ASSERT_EQ(model.backTrail().points.size(), 1u);
    EXPECT_EQ(model.backTrail().points[0].gallery, left);

    // Going back uses up the trail point, restores its state and names the artwork to scroll to.
    // The trail is then empty, so a second goBack(1) gives nothing.
    const auto back = model.goBack(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(model.state(), left);
    EXPECT_TRUE(back->changes.query);
    EXPECT_TRUE(model.backTrail().isEmpty());
    EXPECT_EQ(model.returnScrollTarget(), std::optional<std::string>("lilies"));
    EXPECT_FALSE(model.goBack(1));

    // The return target at position 40 of the results: the limit covers it.
    std::vector<Artwork> results;
    // The target sits at index 40, so 41 results must be visible to include it. Going back has
    // reset the limit to 15, which would leave the target out of the list.
    for (int i = 0; i < 60; ++i) results.push_back(artwork(i == 40 ? "lilies" : "w" + std::to_string(i)));
    std::vector<const Artwork*> list;
    for (const auto& a : results) list.push_back(&a);
    EXPECT_EQ(model.visibleLimit(), 15);
    model.coverReturnTarget(list);
    EXPECT_EQ(model.visibleLimit(), 41);
    // Taking the target also clears it, so the scroll happens once.
    EXPECT_EQ(model.takeReturnTarget(), std::optional<std::string>("lilies"));
    EXPECT_FALSE(model.returnScrollTarget());
}

TEST(GalleryBrowseModel, BackToAnotherTabHasNoScrollTargetAndStartOverClearsAll) {
    GalleryBrowseModel model;
    model.consume(fromDetail("saved-one", MainWindowTab::likes));
    model.consume(fromDetail("gallery-one"));
    // Two steps skip "gallery-one" and land on "saved-one", which was opened from the likes tab.
    // That artwork is no place in the gallery grid, so no scroll target is set.
    auto back = model.goBack(2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->point.origin.tab, MainWindowTab::likes);
    EXPECT_FALSE(model.returnScrollTarget());

    model.consume(fromDetail("again"));
    model.setQuery("x");
    model.startOver();
    EXPECT_TRUE(model.backTrail().isEmpty());
    EXPECT_EQ(model.state(), GalleryBrowseState::initial());
    EXPECT_FALSE(model.returnScrollTarget());
    EXPECT_EQ(model.visibleLimit(), 15);
}

// Levels run from 0 to 3. A level outside that range still gives a valid one: -7 zoomed out gives
// 0 and 9 zoomed in gives 3.
TEST(GalleryBrowseModel, ZoomStaysWithinTheFourLevels) {
    using D = ZoomShortcutDirection;
    EXPECT_EQ(GalleryBrowseModel::zoomed(3, D::zoomIn), 3);
    EXPECT_EQ(GalleryBrowseModel::zoomed(0, D::zoomOut), 0);
    EXPECT_EQ(GalleryBrowseModel::zoomed(2, D::zoomIn), 3);
    EXPECT_EQ(GalleryBrowseModel::zoomed(-7, D::zoomOut), 0);
    EXPECT_EQ(GalleryBrowseModel::zoomed(9, D::zoomIn), 3);
    EXPECT_FALSE(GalleryBrowseModel::canZoom(3, D::zoomIn));
    EXPECT_FALSE(GalleryBrowseModel::canZoom(0, D::zoomOut));
    EXPECT_TRUE(GalleryBrowseModel::canZoom(0, D::zoomIn));
}

TEST(GalleryBrowseModel, DailySeedFollowsTheCalendarDay) {
    const TimeZoneCalendar tokyo("Asia/Tokyo");
    using namespace std::chrono;
    // sys_days is midnight UTC, so one hour later is 01:00 UTC, and Tokyo is nine hours ahead.
    const Instant morning = sys_days{2026y / December / 16} + 1h;  // 10:00 in Tokyo
    const Instant evening = morning + 12h;                         // 22:00, same day
    const Instant nextDay = morning + 24h;
    EXPECT_FALSE(GalleryBrowseModel::dailySeed(false, morning, tokyo));
    // Without this check the comparison below would also pass if both seeds were empty.
    ASSERT_TRUE(GalleryBrowseModel::dailySeed(true, morning, tokyo));
    EXPECT_EQ(GalleryBrowseModel::dailySeed(true, morning, tokyo), GalleryBrowseModel::dailySeed(true, evening, tokyo));
    EXPECT_NE(GalleryBrowseModel::dailySeed(true, morning, tokyo), GalleryBrowseModel::dailySeed(true, nextDay, tokyo));
}

// An empty list is 16 high, the first row brings it to 40 and each further row adds 28, so 10 rows
// give 40 + 9 * 28 = 292. The second argument is the cap: 19 rows would need 544 and get 380.
TEST(GalleryFacetRows, ListHeightsAndDisabledRows) {
    EXPECT_EQ(GalleryFacetRows::listHeight(0, 380), 16);
    EXPECT_EQ(GalleryFacetRows::listHeight(1, 320), 40);
    EXPECT_EQ(GalleryFacetRows::listHeight(8, 380), 236);
    EXPECT_EQ(GalleryFacetRows::listHeight(10, 380), 292);
    EXPECT_EQ(GalleryFacetRows::listHeight(19, 380), 380);
    // A row is disabled only when its flag is false and its count is zero; either one alone keeps
    // it enabled.
    EXPECT_FALSE(GalleryFacetRows::isRowEnabled(false, 0));
    EXPECT_TRUE(GalleryFacetRows::isRowEnabled(true, 0));
    EXPECT_TRUE(GalleryFacetRows::isRowEnabled(false, 3));
}

TEST(GalleryFacetRows, ArtistSearchIgnoresCaseButNotBlanks) {
    auto makeArtist = [](std::string id, std::string name) {
        Artist a;
        a.id = std::move(id);
        a.name = std::move(name);
        return a;
    };
    std::vector<Artwork> works;
    for (auto [id, artist] : {std::pair{"w1", "monet"}, {"w2", "monet"}, {"w3", "vermeer"}, {"w4", "van-gogh"}}) {
        Artwork w;
        w.id = id;
        w.artistId = artist;
        works.push_back(w);
    }
    const auto catalog =
        ArtworkCatalog::make(works,
                             {makeArtist("monet", "Claude Monet"), makeArtist("vermeer", "Johannes Vermeer"),
                              makeArtist("van-gogh", "Vincent van Gogh")},
                             {});
    // Van Gogh is left out of the counts on purpose. The artist must still get a row, with a count
    // of 0.
    ArtworkFacetCounts counts;
    counts.artists = {{"monet", 2}, {"vermeer", 1}};
    const ArtworkFilter filters = ArtworkFilter{}.togglingArtist("vermeer");
    auto ids = [&](std::string_view query) {
        std::vector<std::string> out;
        for (const auto& row : GalleryFacetRows::artists(*catalog, query, counts, filters, AppLanguage::english))
            out.push_back(row.id);
        return out;
    };
    EXPECT_EQ(ids("").front(), "monet");  // ranked: most works first
    EXPECT_EQ(ids("").size(), 3u);
    EXPECT_EQ(ids("VAN"), std::vector<std::string>{"van-gogh"});
    // The query matches across the gap between the words of "Claude Monet", so a blank is an
    // ordinary character of the search. A single space therefore finds all three artists, whose
    // names each contain one.
    EXPECT_EQ(ids("e m"), std::vector<std::string>{"monet"});
    EXPECT_EQ(ids(" ").size(), 3u);
    EXPECT_TRUE(ids("  ").empty());  // not trimmed: no name holds two spaces
    EXPECT_TRUE(ids("xyz").empty());
    const auto rows = GalleryFacetRows::artists(*catalog, "", counts, filters, AppLanguage::english);
    for (const auto& row : rows) {
        if (row.id == "vermeer") {
            EXPECT_TRUE(row.isSelected);
        }
        if (row.id == "van-gogh") {
            EXPECT_EQ(row.count, 0);
        }
    }
}

}  // namespace
}  // namespace ovra

#include <limits>

#include "gallery/model/GalleryControlsArrangement.hpp"

namespace ovra {
namespace {

TEST(GalleryControlsArrangement, SideBySideWhenBothFitElseStacked) {
    using A = GalleryControlsArrangement;
    // Side by side, the two controls need 300 + 12 + 500 = 812, and the row is as high as the
    // taller one, 40.
    const std::vector<A::Size> controls{{300, 28}, {500, 40}};
    const double inf = std::numeric_limits<double>::infinity();
    // The switch is exact: 812 fits in one row and 811 stacks to a height of 28 + 12 + 40 = 80.
    // With no width or an infinite one, the row takes its natural 812. A negative width counts as
    // 0, so it stacks too.
    struct Case {
        std::optional<double> width;
        bool oneRow;
        A::Size size;
    } cases[] = {
        {812, true, {812, 40}},          {900, true, {900, 40}}, {811, false, {811, 28 + 12 + 40}},
        {std::nullopt, true, {812, 40}}, {inf, true, {812, 40}}, {-5, false, {0, 80}},
    };
    for (const auto& c : cases) {
        const auto a = A::make(controls, c.width, 12);
        // The gap of 12 serves both directions: it puts the second control at x = 312 in a row and
        // at y = 40 in a stack. Either way the control keeps its own 500 by 40, even when the
        // width offered is smaller or larger.
        ASSERT_EQ(a.frames.size(), 2u);
        EXPECT_EQ(a.size, c.size) << (c.width ? *c.width : -1);
        if (c.oneRow) {
            EXPECT_EQ(a.frames[1], (A::Frame{312, 0, 500, 40}));
        } else {
            EXPECT_EQ(a.frames[1], (A::Frame{0, 40, 500, 40}));
        }
    }
    // With no controls the width offered is kept, but the height is 0, with no gap added.
    const auto none = A::make({}, 300, 12);
    EXPECT_TRUE(none.frames.empty());
    EXPECT_EQ(none.size, (A::Size{300, 0}));
}

}  // namespace
}  // namespace ovra
