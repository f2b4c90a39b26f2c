// Today's recommendations and the rotation's next and skip candidates on the
// benchmarks' synthetic catalogs, pinned as fingerprints over every day of a
// leap year and seeded draws in every selection mode.

#include <gtest/gtest.h>

#include <cinttypes>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/catalog/SyntheticCatalogFingerprint.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"
#include "core/support/FixedOffsetCalendar.hpp"

namespace ovra {
namespace {

using fixtures::Fingerprint;
using fixtures::syntheticCatalog;

// Pads to 16 digits, so leading zeros are kept and the text compares equal to the golden strings.
// With the terminator it needs 17 of the 24 characters.
std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Central European winter time all year: the draws depend on the local day
// only, and the core tests read no zone files.
const fixtures::FixedOffsetCalendar& berlin() {
    // Built on the first call and then shared, so the returned reference stays valid for the whole
    // run.
    static const fixtures::FixedOffsetCalendar calendar(3600);
    return calendar;
}

// The second screen is upright: 0.5625 is 1080 / 1920. The order is part of each fingerprint, so
// swapping or adding screens changes the golden values.
const ScreenProfile kScreens[] = {ScreenProfile::defaultProfile(), {0.5625, 1080}};

void addRecommendations(Fingerprint& print, const std::vector<Recommendation>& list) {
    // The length goes in first to mark where each list ends. Without it, an entry moving from one
    // day's list to the next could leave the fingerprint unchanged.
    print.add(static_cast<std::int64_t>(list.size()));
    for (const Recommendation& r : list) {
        print.add(r.id()).add(r.artist ? r.artist->id : "-").add(rawValue(r.reason.kind)).add(r.reason.yearsAgo);
    }
}

// Every day of 2024 at nine in the morning, on a wide and a tall screen.
std::uint64_t recommendationFingerprint(const ArtworkCatalog& catalog) {
    Fingerprint print;
    for (const ScreenProfile& screen : kScreens) {
        for (int day = 1; day <= 366; ++day) {
            // The day counts on from 1 January and runs past the end of the month, so day 60
            // stands for 29 February and 366 for 31 December.
            const Instant date = *berlin().instant(2024, 1, day, 9);
            addRecommendations(print, RecommendationEngine::recommendations(catalog, date, berlin(), screen));
        }
    }
    return print.value();
}

// Pairs a catalog size with the 16 hex digits expected for it. A new value is right only when the
// results were meant to change.
struct Golden {
    std::size_t artworks;
    const char* fingerprint;
};

TEST(LargeCatalogWallpaper, RecommendationsOfEveryDayStayTheSame) {
    for (const Golden& golden : {Golden{3000, "9a80247bbaa21687"}, Golden{30000, "ffa09a88832cd1bf"}}) {
        SCOPED_TRACE(golden.artworks);
        EXPECT_EQ(hex(recommendationFingerprint(*syntheticCatalog(golden.artworks))), golden.fingerprint);
    }
}

// With no dated artwork every day is the curator's pick.
TEST(LargeCatalogWallpaper, CuratorPicksStayTheSame) {
    for (const Golden& golden : {Golden{3000, "d34cf3f16bba1ed8"}, Golden{30000, "16bbe71d1d9288c3"}}) {
        SCOPED_TRACE(golden.artworks);
        const auto source = syntheticCatalog(golden.artworks);
        // Works on copies, as the source catalog is shared and read-only. The dates are cleared
        // before the new catalog is made from them.
        std::vector<Artwork> undated = source->artworks();
        for (Artwork& artwork : undated) artwork.preciseCreationDate.reset();
        std::vector<Artist> artists;
        for (const auto& [id, artist] : source->artistsById()) {
            artists.push_back(artist);
            // Artists' dates must go too, since a birthday or death anniversary would take the
            // place of the curator's pick.
            artists.back().birthDate.reset();
            artists.back().deathDate.reset();
        }
        const auto catalog = ArtworkCatalog::make(std::move(undated), std::move(artists), {});
        Fingerprint print;
        for (const ScreenProfile& screen : kScreens) {
            // Every fifth day, from 1 to 366, gives 74 days per screen.
            for (int day = 1; day <= 366; day += 5) {
                const Instant date = *berlin().instant(2024, 1, day, 9);
                addRecommendations(print, RecommendationEngine::recommendations(*catalog, date, berlin(), screen));
            }
        }
        EXPECT_EQ(hex(print.value()), golden.fingerprint);
    }
}

std::uint64_t candidateFingerprint(const ArtworkCatalog& catalog) {
    std::unordered_set<std::string> likes;
    // Likes every 97th artwork: 31 ids of 3000, 310 of 30000. Index 0 is among them, so the last
    // artwork set below is also a liked one.
    for (std::size_t i = 0; i < catalog.artworks().size(); i += 97) likes.insert(catalog.artworks()[i].id);
    likes.insert("no-such-artwork");
    const SelectionMode modes[] = {SelectionMode::entireCatalog(),
                                   SelectionMode::recommended(),
                                   SelectionMode::forMovement(Movement::impressionism),
                                   SelectionMode::forTheme(Theme::landscape),
                                   SelectionMode::forArtist("artist-3"),
                                   SelectionMode::forArtist("nobody"),
                                   SelectionMode::likes()};
    // Covers no last artwork, two real ones and an unknown id. Index 5 needs a catalog of at least
    // six artworks.
    const std::optional<std::string> lastIds[] = {std::nullopt, catalog.artworks()[0].id, catalog.artworks()[5].id,
                                                  std::string("no-such-artwork")};
    Fingerprint print;
    for (const ScreenProfile& screen : kScreens) {
        for (const SelectionMode& mode : modes) {
            for (const auto& lastId : lastIds) {
                // Each combination of screen, mode and last artwork starts from the same seed, so
                // a change in one doesn't shift the draws of the others. Within a combination the
                // eight days share one generator, which also pins how many draws each call takes.
                std::mt19937_64 generator(42);
                RandomBits random(generator);
                for (int day = 1; day <= 8; ++day) {
                    const Instant now = *berlin().instant(2024, 3, day, 9);
                    // The last artwork stays the same on all eight days. The day's choice is not
                    // carried into the next schedule.
                    WallpaperSchedule schedule{RotationFrequency::daily, mode, now, lastId};
                    const ArtworkHandle next =
                        RotationCandidatePicker::nextCandidate(catalog, schedule, now, berlin(), screen, likes, random);
                    // A missing candidate is recorded as a dash, so a change between none and some
                    // artwork shows as well.
                    print.add(next ? next->id : "-");
                    const ArtworkHandle skipped =
                        RotationCandidatePicker::skipCandidate(next, catalog, schedule, now, berlin(), screen, random);
                    print.add(skipped ? skipped->id : "-");
                }
            }
        }
    }
    return print.value();
}

TEST(LargeCatalogWallpaper, NextAndSkipCandidatesStayTheSame) {
    for (const Golden& golden : {Golden{3000, "a4f28c9425e887a5"}, Golden{30000, "5b0b66d19ba77ae9"}}) {
        SCOPED_TRACE(golden.artworks);
        EXPECT_EQ(hex(candidateFingerprint(*syntheticCatalog(golden.artworks))), golden.fingerprint);
    }
}

}  // namespace
}  // namespace ovra
