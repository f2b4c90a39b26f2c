/*
 * Checks how an artwork filter selects records, where period, orientation and screen-fit limits
 * fall, and how a query and a filter together decide the browse context. The matching tests build
 * small records with artwork(), derive a filter through chained calls that return changed copies,
 * and compare matches() or apply() with expected results. Conditions of different kinds must hold
 * together, while several chosen movements or colours are alternatives. The only state shared
 * between tests is a constant screen and a constant empty guide set, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "catalog/ArtworkBrowseContext.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/SavedArtworkIDs.hpp"

namespace ovra {
namespace {

// The defaults describe a baroque work of 1650 by "artist", 1000 by 1000, with no attributes and
// no visual statistics. The tables rely on these values: the "movement" case fails because the
// default is baroque, and the "artist in set" case passes because of the fixed artist id.
Artwork artwork(std::string id, Movement movement = Movement::baroque, std::vector<Theme> themes = {},
                std::string displayYear = "1650", std::int64_t width = 1000, std::int64_t height = 1000) {
    Artwork a;
    a.id = std::move(id);
    // Copies from the field, not the parameter, because id has just been moved from.
    a.title = a.id;
    a.artistId = "artist";
    a.movement = movement;
    a.themes = std::move(themes);
    a.displayYear = std::move(displayYear);
    a.imageWidth = width;
    a.imageHeight = height;
    return a;
}

// Gives the first of 24 hue weights 0.3 and the chromatic share 0.5, enough for the colour cases
// to find red and not blue. The share has to be set: colors() returns nothing for statistics
// without it.
VisualStats redStats() {
    std::vector<double> weights(24, 0.0);
    weights[0] = 0.3;
    return VisualStats{0, 0, 0, weights, 0.5, std::nullopt};
}

// The fit cases below were worked out for a ratio of 1.6, so a change here shifts their
// differences and can flip their results.
const ScreenProfile screen{1.6, 3024};
const GuideArtworkIDs noGuides;

TEST(ArtworkFilter, CountAndEmptiness) {
    ArtworkFilter filter;
    EXPECT_EQ(filter.count(), 0u);
    EXPECT_TRUE(filter.isEmpty());
    // Each chosen value counts, not each kind of condition: two movements and the screen switch
    // make 3.
    filter = filter.toggling(Movement::baroque).toggling(Movement::rococo).withFitsScreenOnly(true);
    EXPECT_EQ(filter.count(), 3u);
    EXPECT_EQ(filter.withPeriod(ArtworkPeriod::seventeenthCentury).count(), 4u);
    // Starts again from 3, since the withPeriod call above returned a copy and left filter alone.
    // Guide, orientation and one artist bring it to 6.
    EXPECT_EQ(filter.withHasGuideOnly(true).withOrientation(ArtworkOrientation::square).togglingArtist("x").count(),
              6u);
}

TEST(ArtworkFilter, ApplyKeepsOrderAndEmptyFilterReturnsInput) {
    const Artwork a = artwork("a", Movement::baroque, {Theme::religion});
    const Artwork b = artwork("b", Movement::rococo, {Theme::landscape});
    const Artwork c = artwork("c", Movement::impressionism, {Theme::religion});
    const Artwork d = artwork("d", Movement::rococo, {Theme::religion, Theme::mythology});
    // The order is deliberately not alphabetical, so a result that had been sorted would not pass
    // for one that kept the input order.
    const std::vector<const Artwork*> all{&d, &a, &b, &c};
    EXPECT_EQ(ArtworkFilter{}.apply(all, screen, noGuides), all);

    const ArtworkFilter movements = ArtworkFilter{}.toggling(Movement::baroque).toggling(Movement::rococo);
    EXPECT_EQ(movements.apply(all, screen, noGuides), (std::vector<const Artwork*>{&d, &a, &b}));
    // Movement and theme must both match, but one shared theme is enough: d passes with religion
    // although it also has mythology, while b has an accepted movement and only landscape, so it
    // drops out.
    EXPECT_EQ(movements.toggling(Theme::religion).apply(all, screen, noGuides), (std::vector<const Artwork*>{&d, &a}));
}

// Toggling a value twice, or adding and then removing it, must give a filter equal to the start,
// and removing a value that was never chosen changes nothing. Since start is const, each line
// begins from the same baroque and rembrandt filter.
TEST(ArtworkFilter, CopyAndChangeOperations) {
    const ArtworkFilter start = ArtworkFilter{}.toggling(Movement::baroque).togglingArtist("rembrandt");
    EXPECT_EQ(start.toggling(Theme::religion).toggling(Theme::religion), start);
    EXPECT_EQ(start.removing(Movement::rococo), start);
    EXPECT_EQ(start.removing(Movement::baroque).movements.size(), 0u);
    EXPECT_EQ(start.togglingArtist("rembrandt").artistIds.size(), 0u);
    EXPECT_EQ(start.removingArtist("vermeer"), start);
    EXPECT_EQ(start.toggling(ArtColor::red).removing(ArtColor::red), start);
    EXPECT_EQ(start.toggling(ArtworkAttribute::skull).removing(ArtworkAttribute::skull), start);
    EXPECT_EQ(start.withPeriod(ArtworkPeriod::before1500).withPeriod(std::nullopt), start);
    EXPECT_NE(start.withOrientation(ArtworkOrientation::portrait), start);
}

TEST(ArtworkFilter, MatchingStepsTable) {
    Artwork plain = artwork("plain");
    Artwork red = artwork("red");
    red.visual = redStats();
    Artwork skull = artwork("skull");
    skull.attributes = {ArtworkAttribute::skull, ArtworkAttribute::book};

    struct Case {
        const char* name;
        ArtworkFilter filter;
        // A reference, so the three records must be declared before the table and outlive it.
        const Artwork& artwork;
        GuideArtworkIDs guides;
        bool expected;
    };
    const Case cases[] = {
        {"artist in set", ArtworkFilter{}.togglingArtist("artist"), plain, {}, true},
        {"artist not in set", ArtworkFilter{}.togglingArtist("other"), plain, {}, false},
        {"movement", ArtworkFilter{}.toggling(Movement::rococo), plain, {}, false},
        {"no themes fails theme", ArtworkFilter{}.toggling(Theme::religion), plain, {}, false},
        {"attribute shared", ArtworkFilter{}.toggling(ArtworkAttribute::book), skull, {}, true},
        {"no attributes fails", ArtworkFilter{}.toggling(ArtworkAttribute::book), plain, {}, false},
        {"colour without visual fails", ArtworkFilter{}.toggling(ArtColor::red), plain, {}, false},
        {"colour shared", ArtworkFilter{}.toggling(ArtColor::red).toggling(ArtColor::blue), red, {}, true},
        {"colour not shared", ArtworkFilter{}.toggling(ArtColor::blue), red, {}, false},
        {"guide present", ArtworkFilter{}.withHasGuideOnly(true), plain, {"plain"}, true},
        {"guide absent", ArtworkFilter{}.withHasGuideOnly(true), plain, {"other"}, false},
        {"all pass",
         ArtworkFilter{}.toggling(Movement::baroque).togglingArtist("artist").withHasGuideOnly(true),
         plain,
         {"plain"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.filter.matches(c.artwork, screen, c.guides), c.expected);
        // failedConditions() takes the colours from the caller and must agree with matches(): zero
        // exactly when the record passes. Testing both on the same row keeps the two paths from
        // drifting apart.
        EXPECT_EQ(c.filter.failedConditions(c.artwork, c.artwork.colors(), screen, c.guides) == 0, c.expected);
    }
}

// Fit needs more than a close ratio: 1919x1200 is about 1.599, well within the tolerance of 0.35,
// yet fails, while 1920x1200 passes. For orientation, ratios from 0.9 to 1.1 inclusive are square,
// so 1100x1000 is square and 1101x1000 is landscape. A width of 0 counts as ratio 1, hence square.
TEST(ArtworkFilter, FitsScreenAndOrientationEdges) {
    struct Case {
        std::int64_t width, height;
        bool fits;
        ArtworkOrientation orientation;
    };
    const Case cases[] = {
        {2000, 1000, false, ArtworkOrientation::landscape},  // difference 0.4
        {1920, 1200, true, ArtworkOrientation::landscape},   // ratio 1.6
        {1919, 1200, false, ArtworkOrientation::landscape},  // too narrow
        {3900, 2000, true, ArtworkOrientation::landscape},   // 0.34999999999999987
        {2500, 2000, false, ArtworkOrientation::landscape},  // 0.3500000000000001
        {1100, 1000, false, ArtworkOrientation::square},    {1101, 1000, false, ArtworkOrientation::landscape},
        {900, 1000, false, ArtworkOrientation::square},     {899, 1000, false, ArtworkOrientation::portrait},
        {0, 1000, false, ArtworkOrientation::square},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Artwork a = artwork("a", Movement::baroque, {}, "1650", c.width, c.height);
        EXPECT_EQ(ArtworkFilter{}.withFitsScreenOnly(true).matches(a, screen, noGuides), c.fits);
        // Tries each orientation, so a record must match its own and be refused by the others.
        for (ArtworkOrientation o : allCases<ArtworkOrientation>()) {
            EXPECT_EQ(ArtworkFilter{}.withOrientation(o).matches(a, screen, noGuides), o == c.orientation);
        }
    }
}

// A work belongs to each period its years overlap, so 1590–1610 is in two and 1450–1890 in five. A
// century starts at its round year: 1499 is before1500 and 1500 is already sixteenthCentury. Text
// without a usable year, including "18th century", matches no period.
TEST(ArtworkFilter, PeriodEdges) {
    struct Case {
        const char* displayYear;
        std::vector<ArtworkPeriod> periods;
    };
    const Case cases[] = {
        {"1590–1610", {ArtworkPeriod::sixteenthCentury, ArtworkPeriod::seventeenthCentury}},
        {"1499", {ArtworkPeriod::before1500}},
        {"1500", {ArtworkPeriod::sixteenthCentury}},
        {"c. 1999", {ArtworkPeriod::twentiethCentury}},
        {"2000", {ArtworkPeriod::twentyFirstCentury}},
        {"800", {ArtworkPeriod::before1500}},
        {"1450–1890",
         {ArtworkPeriod::before1500, ArtworkPeriod::sixteenthCentury, ArtworkPeriod::seventeenthCentury,
          ArtworkPeriod::eighteenthCentury, ArtworkPeriod::nineteenthCentury}},
        {"Date unknown", {}},
        {"18th century", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayYear);
        const Artwork a = artwork("a", Movement::baroque, {}, c.displayYear);
        for (ArtworkPeriod p : allCases<ArtworkPeriod>()) {
            // Periods left out of a row are expected not to match, so an empty list means the
            // record is refused by all of them.
            const bool expected = std::find(c.periods.begin(), c.periods.end(), p) != c.periods.end();
            EXPECT_EQ(ArtworkFilter{}.withPeriod(p).matches(a, screen, noGuides), expected) << rawValue(p);
        }
    }
    // The open ends are stored as the extreme 64-bit values, so the first and last periods can be
    // compared like ordinary closed ranges.
    EXPECT_EQ(yearRange(ArtworkPeriod::before1500).lowerBound, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(yearRange(ArtworkPeriod::twentyFirstCentury).upperBound, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(periodContains(ArtworkPeriod::twentiethCentury, std::nullopt));
}

TEST(ArtworkBrowseContext, FromQueryAndFilter) {
    const ArtworkFilter fits = ArtworkFilter{}.withFitsScreenOnly(true);
    EXPECT_EQ(resolvedBrowseContext(" ", ArtworkFilter{}), ArtworkBrowseContext::allArtworks);
    EXPECT_EQ(resolvedBrowseContext("a", ArtworkFilter{}), ArtworkBrowseContext::search);
    // A query of nothing but white space counts as empty, and that includes the newline and the
    // ideographic space U+3000, not just ASCII blanks.
    EXPECT_EQ(resolvedBrowseContext("\n\u3000", fits), ArtworkBrowseContext::filtered);
    EXPECT_EQ(resolvedBrowseContext("a", fits), ArtworkBrowseContext::searchWithFilters);
    EXPECT_TRUE(hasSearchQuery(ArtworkBrowseContext::searchWithFilters));
    EXPECT_FALSE(hasSearchQuery(ArtworkBrowseContext::filtered));
    EXPECT_TRUE(hasAppliedFilters(ArtworkBrowseContext::filtered));
    EXPECT_FALSE(hasAppliedFilters(ArtworkBrowseContext::search));
}

// toggling() returns a new set and leaves its source alone, so start can be reused here: "c"
// appears only in added, and toggling it again gives a set equal to start.
TEST(SavedArtworkIDs, TogglingTwiceRestores) {
    const SavedArtworkIDs start{{"a", "b"}};
    const SavedArtworkIDs added = start.toggling("c");
    EXPECT_TRUE(added.contains("c"));
    EXPECT_FALSE(start.contains("c"));
    EXPECT_EQ(added.toggling("c"), start);
    EXPECT_FALSE(start.toggling("a").contains("a"));
}

}  // namespace
}  // namespace ovra
