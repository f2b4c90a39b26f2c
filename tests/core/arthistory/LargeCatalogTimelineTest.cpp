// What filtering and projecting give on the benchmarks' synthetic timelines
// (5,000 artists over a catalog's life years and artwork counts), pinned as
// fingerprints of the complete results, and every lookup of a reduced
// timeline checked against a timeline built from scratch over its records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "core/catalog/SyntheticCatalogFingerprint.hpp"
#include "data/SyntheticTimeline.hpp"

namespace ovra {
namespace {

using fixtures::Fingerprint;
using Region = ArtHistoryTimelineRegion;
using Kind = ArtHistoryTimelineEventKind;

// The fixed width of sixteen digits keeps leading zeros, so a value such as 00356b6d44139d60
// compares equal to its golden string.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Built on the first call and kept until the program ends. The document behind source() and the
// lifespans and artwork counts passed to the projections all come from this one object, so they
// describe the same artists.
const bench::SyntheticTimeline& synthetic() {
    static const bench::SyntheticTimeline data = bench::syntheticTimeline(5000);
    return data;
}

const ArtHistoryTimeline& source() {
    static const ArtHistoryTimeline timeline(synthetic().document);
    return timeline;
}

// The length goes in before the identifiers, which marks where each list ends. Without it the
// lists {a, b}, {} and {a}, {b} would add the same identifiers in the same order and could not be
// told apart.
template <class List>
void addIDs(Fingerprint& print, const List& records) {
    print.add(static_cast<std::int64_t>(records.size()));
    for (const auto& record : records) print.add(record->id);
}

// The records in order and, per artist in profile order, the lists of the
// lookups.
void addTimeline(Fingerprint& print, const ArtHistoryTimeline& timeline) {
    print.add(timeline.years().lowerBound).add(timeline.years().upperBound);
    print.add(static_cast<std::int64_t>(timeline.profiles().size()));
    for (const auto& profile : timeline.profiles()) print.add(profile->artistID);
    addIDs(print, timeline.events());
    addIDs(print, timeline.connections());
    addIDs(print, timeline.presentationEvents());
    // Only the profiles still in the timeline are looked up, so an artist that a filter drops
    // shows in the fingerprint through the shorter profile list, not through an empty lookup.
    for (const auto& profile : timeline.profiles()) {
        addIDs(print, timeline.eventsOf(profile->artistID));
        addIDs(print, timeline.presentationEventsOf(profile->artistID));
        addIDs(print, timeline.connectionsOf(profile->artistID));
    }
}

struct FilterCase {
    const char* name;
    ArtHistoryTimelineFilter filter;
};

// The position of a case is its link to the golden values: case i is checked against row i. A case
// that is inserted or moved needs its row inserted or moved with it. The lookups by index need at
// least 21 profiles, and profile 7 must have a region because the first one is dereferenced.
std::vector<FilterCase> filterCases() {
    const auto& profiles = source().profiles();
    return {
        {"overview", {}},
        {"region", {std::nullopt, {}, {}, {Region::europe}}},
        {"two regions and life events", {std::nullopt, {}, {Kind::life}, {Region::eastAsia, Region::oceania}}},
        {"movement", {Movement::impressionism, {}, {}, {}}},
        {"movement and artwork events", {Movement::baroque, {}, {Kind::artwork}, {}}},
        {"two artists", {std::nullopt, {profiles[10]->artistID, profiles[20]->artistID}, {}, {}}},
        {"artist with a movement and a region",
         {profiles[7]->movement, {profiles[7]->artistID}, {}, {*profiles[7]->regions.begin()}}},
        {"unknown artist", {std::nullopt, {"artist-nobody"}, {}, {}}},
        {"place events", {std::nullopt, {}, {Kind::place}, {}}},
    };
}

TEST(LargeCatalogTimeline, FilteredAndProjectedResultsAreUnchanged) {
    struct Golden {
        const char* filtered;
        const char* projected;
    };
    const std::vector<Golden> golden = {
        {"d444b33da89d4990", "c3e0b3e085718b5a"}, {"d5210b30a5b2bf12", "756c6579a80ff0ee"},
        {"a3e55e1f7d1fc090", "9d6e4180c7cdeca4"}, {"eeef1bafac623fab", "5a8231a37b136ed0"},
        {"c681cbdc4748f2b5", "dd89630ab8d8f3e6"}, {"a5b3bb0bc562e8a3", "146e0ca0bfbca4d7"},
        {"de520cf50b8ee2fe", "bd964c5392a0a96b"}, {"d4654fa88e01c119", "00356b6d44139d60"},
        {"cc88c2cae283865e", "ea53602820cfd646"},
    };
    const auto cases = filterCases();
    // Stops the test on a mismatch, since the loop below indexes golden with positions taken from
    // cases.
    ASSERT_EQ(cases.size(), golden.size());
    auto fingerprint = [](const ArtHistoryTimelineProjection& projection) {
        Fingerprint projected;
        // Copied and sorted first, because the fingerprint depends on the order of what is added
        // while the golden value should depend only on which artists are in the overview.
        std::vector<std::string> overview(projection.overviewArtistIDs.begin(), projection.overviewArtistIDs.end());
        std::sort(overview.begin(), overview.end());
        projected.add(static_cast<std::int64_t>(overview.size()));
        for (const auto& id : overview) projected.add(id);
        projected.add(projection.visibleYears.lowerBound).add(projection.visibleYears.upperBound);
        projected.add(static_cast<std::int64_t>(projection.isArtistScopeNarrowed));
        addTimeline(projected, projection.timeline);
        return hex(projected.value());
    };
    // One basis for every filter, as a screen keeps it.
    const ArtHistoryTimelineProjectionBasis basis(source(), synthetic().lifespans, synthetic().artworkCounts);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Fingerprint filtered;
        addTimeline(filtered, source().filtered(cases[i].filter));
        EXPECT_EQ(hex(filtered.value()), golden[i].filtered);

        // The projection is built twice, here straight from the source and below from the shared
        // basis. Both must give the same golden value, so a basis that was changed by an earlier
        // filter would show up in a later case.
        EXPECT_EQ(fingerprint(ArtHistoryTimelineProjection(source(), cases[i].filter, synthetic().lifespans,
                                                           synthetic().artworkCounts)),
                  golden[i].projected);
        const ArtHistoryTimelineProjection fromBasis(basis, cases[i].filter);
        EXPECT_EQ(fingerprint(fromBasis), golden[i].projected);
        // Reduced again from the projection (its records named through the
        // source): the same as reducing the source directly.
        Fingerprint again, direct;
        addTimeline(again, fromBasis.timeline.filtered({std::nullopt, {}, {Kind::life}, {}}));
        addTimeline(direct, ArtHistoryTimeline::sharing(fromBasis.timeline.years(), fromBasis.timeline.profiles(),
                                                        fromBasis.timeline.events(), fromBasis.timeline.connections())
                                .filtered({std::nullopt, {}, {Kind::life}, {}}));
        // Needs no golden value: the timeline reduced twice only has to agree with one assembled
        // from the same years, profiles, events and connections and then filtered alike.
        EXPECT_EQ(again.value(), direct.value());
    }
}

}  // namespace
}  // namespace ovra
