/*
 * Checks how the rotation chooses its next wallpaper and what a skip puts in its place. The
 * fixture holds a small catalog, a fixed noon and a screen. Each test sets up a schedule from a
 * selection mode and a last artwork, then draws with seeded or scripted random bits. Pools are
 * checked by collecting what many seeds can reach, weights by counting draws, and the recommended
 * mode against the engine's own daily pick. The filter for suitable artworks is also tested
 * directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "WallpaperTestSupport.hpp"
#include "wallpaper/RecommendationEngine.hpp"
#include "wallpaper/RotationCandidatePicker.hpp"
#include "core/support/FixedOffsetCalendar.hpp"

namespace ovra {
namespace {

using wallpapertest::artwork;
using Ids = std::set<std::string>;

// Sets the fields that the selection modes filter by. The default size is suitable for the default
// screen, so a case that needs an unsuitable artwork passes its own.
Artwork work(std::string id, Movement movement, std::vector<Theme> themes, std::string artistId,
             std::int64_t width = 4800, std::int64_t height = 3000) {
    auto a = artwork(std::move(id), width, height);
    a.movement = movement;
    a.themes = std::move(themes);
    a.artistId = std::move(artistId);
    return a;
}

class RotationCandidatePickerPools : public ::testing::Test {
protected:
    void SetUp() override {
        // Four of the six suit the default screen. Monet-small has the right aspect but is too
        // narrow, and rembrandt-tall is upright. Later tests use these positions: a draw of 0
        // relies on monet-1 being first, and indices 3 and 4 are the two by rembrandt.
        catalog = ArtworkCatalog::make(
            {
                work("monet-1", Movement::impressionism, {Theme::landscape}, "monet"),
                work("monet-2", Movement::impressionism, {Theme::landscape, Theme::stillLife}, "monet"),
                work("monet-small", Movement::impressionism, {Theme::landscape}, "monet", 1000, 625),
                work("rembrandt-1", Movement::baroque, {Theme::stillLife}, "rembrandt"),
                work("rembrandt-tall", Movement::baroque, {}, "rembrandt", 3000, 4000),
                work("picasso-1", Movement::cubism, {}, "picasso"),
            },
            {}, {});
    }

    // Every artwork the picker returns over many seeds.
    Ids reachable(const WallpaperSchedule& schedule, const std::unordered_set<std::string>& liked = {}) const {
        Ids seen;
        // Each seed gives one independent first draw. The largest pool here has four artworks of
        // equal score, so 300 seeds as good as surely reach them all, and fixed seeds make the
        // outcome repeatable.
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            std::mt19937_64 generator(seed);
            RandomBits random(generator);
            const ArtworkHandle chosen =
                RotationCandidatePicker::nextCandidate(*catalog, schedule, now, utc, screen, liked, random);
            // A null choice gets a marker of its own, so a set can show that nothing was chosen.
            seen.insert(chosen ? chosen->id : "<none>");
        }
        return seen;
    }

    // Leaves the schedule's third field empty. The picks depend on the mode, the last artwork and
    // the instant passed in.
    static WallpaperSchedule inMode(SelectionMode mode, std::optional<std::string> last = std::nullopt) {
        return WallpaperSchedule{RotationFrequency::daily, std::move(mode), std::nullopt, std::move(last)};
    }

    std::shared_ptr<const ArtworkCatalog> catalog;
    // Must be declared before now, whose initializer uses it: members are initialized in the order
    // of their declaration.
    fixtures::FixedOffsetCalendar utc;
    Instant now = *utc.instant(2025, 6, 15, 12);
    ScreenProfile screen = ScreenProfile::defaultProfile();
};

TEST_F(RotationCandidatePickerPools, PoolPerSelectionMode) {
    struct Case {
        const char* name;
        SelectionMode mode;
        std::unordered_set<std::string> liked;
        std::optional<std::string> last;
        Ids expected;
    };
    const Ids allSuitable = {"monet-1", "monet-2", "rembrandt-1", "picasso-1"};
    // An empty pool falls back to the whole catalog except for likes, where it gives nothing. Then
    // unsuitable artworks are dropped unless none would remain, and after that the last artwork,
    // unless it is the only one. The order matters: for rembrandt the filter leaves just
    // rembrandt-1, so it is kept though it was last. Dropping the last artwork first would give
    // rembrandt-tall.
    const std::vector<Case> cases = {
        {"movement, unsuitable left out",
         SelectionMode::forMovement(Movement::impressionism),
         {},
         {},
         {"monet-1", "monet-2"}},
        {"theme", SelectionMode::forTheme(Theme::stillLife), {}, {}, {"monet-2", "rembrandt-1"}},
        {"artist", SelectionMode::forArtist("rembrandt"), {}, {}, {"rembrandt-1"}},
        {"likes, unknown ids ignored",
         SelectionMode::likes(),
         {"monet-1", "picasso-1", "gone"},
         {},
         {"monet-1", "picasso-1"}},
        {"entire catalog", SelectionMode::entireCatalog(), {}, {}, allSuitable},
        {"empty movement falls back to the catalog",
         SelectionMode::forMovement(Movement::renaissance),
         {},
         {},
         allSuitable},
        {"empty theme falls back to the catalog", SelectionMode::forTheme(Theme::abstract), {}, {}, allSuitable},
        {"unknown artist falls back to the catalog", SelectionMode::forArtist("nobody"), {}, {}, allSuitable},
        {"no likes gives nothing", SelectionMode::likes(), {}, {}, {"<none>"}},
        {"likes naming nothing give nothing", SelectionMode::likes(), {"gone"}, {}, {"<none>"}},
        {"last artwork left out",
         SelectionMode::entireCatalog(),
         {},
         "monet-2",
         {"monet-1", "rembrandt-1", "picasso-1"}},
        {"pool of two without the last",
         SelectionMode::forMovement(Movement::impressionism),
         {},
         "monet-1",
         {"monet-2"}},
        {"pool of one keeps the last", SelectionMode::forArtist("rembrandt"), {}, "rembrandt-1", {"rembrandt-1"}},
        {"likes of one keep the last", SelectionMode::likes(), {"picasso-1"}, "picasso-1", {"picasso-1"}},
        {"nothing suitable: the pool unfiltered",
         SelectionMode::likes(),
         {"monet-small", "rembrandt-tall"},
         {},
         {"monet-small", "rembrandt-tall"}},
        {"unfiltered pool without the last",
         SelectionMode::likes(),
         {"monet-small", "rembrandt-tall"},
         "monet-small",
         {"rembrandt-tall"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reachable(inMode(c.mode, c.last), c.liked), c.expected);
    }
}

TEST_F(RotationCandidatePickerPools, SeededChoiceRepeatsAndFollowsScores) {
    // One perfect fit against three at the aspect floor: scores 1 : 0.5 : 0.5 : 0.5.
    const auto weighted = ArtworkCatalog::make(
        {
            work("fit", Movement::baroque, {}, "a", 1504, 940),
            work("wide-1", Movement::baroque, {}, "a", 6000, 2000),
            work("wide-2", Movement::baroque, {}, "a", 6000, 2000),
            work("wide-3", Movement::baroque, {}, "a", 6000, 2000),
        },
        {}, {});
    const ScreenProfile noWidth{1.6, 0};  // leaves the width factor out
    // One generator serves all draws, so they form a single sequence, and the fixed seed makes the
    // counts repeatable.
    std::mt19937_64 generator(42);
    RandomBits random(generator);
    std::map<std::string, int> counts;
    constexpr int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        // Not one of them is eligible (too narrow, or aspect 3 on 1.6), so the pool stays unfiltered.
        ++counts[RotationCandidatePicker::nextCandidate(*weighted, inMode(SelectionMode::entireCatalog()), now, utc,
                                                        noWidth, {}, random)
                     ->id];
    }
    // The weights add up to 2.5, so fit gets 1 / 2.5 = 0.4 and each wide one 0.5 / 2.5 = 0.2. An
    // unweighted choice would give 0.25 for each. Over 20000 draws the standard deviation is about
    // 0.0035, so the tolerance of 0.02 leaves ample room.
    EXPECT_NEAR(counts["fit"] / double(draws), 0.4, 0.02);
    EXPECT_NEAR(counts["wide-2"] / double(draws), 0.2, 0.02);

    // Starts a new generator on each call, so equal seeds must lead to equal choices. Sharing one
    // generator would compare two different draws.
    auto pickWithSeed = [&](std::uint64_t seed) {
        std::mt19937_64 g(seed);
        RandomBits r(g);
        return RotationCandidatePicker::nextCandidate(*catalog, inMode(SelectionMode::entireCatalog()), now, utc,
                                                      screen, {}, r);
    };
    for (std::uint64_t seed : {1u, 2u, 3u}) EXPECT_EQ(pickWithSeed(seed), pickWithSeed(seed));

    // A draw of 0 takes the first of the pool, the highest draw the last.
    wallpapertest::ScriptedBits low({0});
    RandomBits lowRandom(low);
    EXPECT_EQ(RotationCandidatePicker::nextCandidate(*catalog, inMode(SelectionMode::entireCatalog()), now, utc, screen,
                                                     {}, lowRandom)
                  ->id,
              "monet-1");
    // At the top of the range the draw must still land on the last suitable artwork and not run
    // past the end of the pool.
    wallpapertest::ScriptedBits high({wallpapertest::highestWord});
    RandomBits highRandom(high);
    EXPECT_EQ(RotationCandidatePicker::nextCandidate(*catalog, inMode(SelectionMode::entireCatalog()), now, utc, screen,
                                                     {}, highRandom)
                  ->id,
              "picasso-1");
}

TEST_F(RotationCandidatePickerPools, RecommendedModeTakesTodaysFirstRecommendation) {
    // A copy, since the fixture's catalog is read-only. The indices refer to the order in SetUp.
    auto withToday = catalog->artworks();
    withToday[3].preciseCreationDate = DayDate{1651, 6, 15};  // rembrandt-1, created on this day 374 years ago
    withToday[4].preciseCreationDate = DayDate{1925, 6, 15};  // rembrandt-tall, 100 years: first, though unsuitable
    const auto today = ArtworkCatalog::make(withToday, {}, {});
    std::mt19937_64 generator(1);
    RandomBits random(generator);
    // The last artwork is also today's first recommendation, and it is returned again: this mode
    // neither leaves out the last artwork nor filters by suitability.
    const auto schedule = inMode(SelectionMode::recommended(), "rembrandt-tall");
    EXPECT_EQ(RotationCandidatePicker::nextCandidate(*today, schedule, now, utc, screen, {}, random)->id,
              "rembrandt-tall");

    // A day without anniversaries: the curator pick.
    const auto pick = RecommendationEngine::dailyPick(*catalog, now, utc, screen);
    // A set of one id over 300 seeds shows that the random bits have no influence in this mode,
    // even with the pick itself set as the last artwork.
    EXPECT_EQ(reachable(inMode(SelectionMode::recommended(), pick->id())), Ids{pick->id()});
    EXPECT_EQ(RotationCandidatePicker::nextCandidate(*ArtworkCatalog::empty(), schedule, now, utc, screen, {}, random),
              nullptr);
}

TEST_F(RotationCandidatePickerPools, SkipRules) {
    std::mt19937_64 generator(5);
    RandomBits random(generator);
    // In the likes mode a skip doesn't draw again but judges the candidate it is given. One equal
    // to the last artwork gives null, any other comes back unchanged, and null stays null. With no
    // last artwork set, monet-1 passes too.
    const ArtworkHandle monet = catalog->artworkHandle("monet-1");
    const auto likes = inMode(SelectionMode::likes(), "monet-1");
    EXPECT_EQ(RotationCandidatePicker::skipCandidate(monet, *catalog, likes, now, utc, screen, random), nullptr);
    const ArtworkHandle picasso = catalog->artworkHandle("picasso-1");
    EXPECT_EQ(RotationCandidatePicker::skipCandidate(picasso, *catalog, likes, now, utc, screen, random), picasso);
    EXPECT_EQ(RotationCandidatePicker::skipCandidate(nullptr, *catalog, likes, now, utc, screen, random), nullptr);
    EXPECT_EQ(RotationCandidatePicker::skipCandidate(monet, *catalog, inMode(SelectionMode::likes()), now, utc, screen,
                                                     random),
              monet);

    // Recommended: never the last artwork nor today's first recommendation.
    const std::string first = RecommendationEngine::dailyPick(*catalog, now, utc, screen)->id();
    // The last artwork has to differ from today's first recommendation, otherwise only one artwork
    // would be excluded. 15 June is day 166, and 166 % 4 = 2 picks rembrandt-1 from the four
    // suitable ones, so monet-1 becomes the last.
    const auto recommended = inMode(SelectionMode::recommended(), first == "monet-1" ? "monet-2" : "monet-1");
    Ids seen;
    // The candidate passed in is picasso-1, yet it may be returned: this mode draws anew and
    // excludes just the two ids below. Two artworks remain, so 300 draws are plenty to see both.
    for (int i = 0; i < 300; ++i) {
        const ArtworkHandle skipped =
            RotationCandidatePicker::skipCandidate(picasso, *catalog, recommended, now, utc, screen, random);
        ASSERT_NE(skipped, nullptr);
        seen.insert(skipped->id);
    }
    Ids expected = {"monet-1", "monet-2", "rembrandt-1", "picasso-1"};
    expected.erase(first);
    expected.erase(*recommended.lastArtworkId);
    EXPECT_EQ(seen, expected);

    // Only those two in the catalog: nothing.
    const auto pair =
        ArtworkCatalog::make({work("a", Movement::baroque, {}, "x"), work("b", Movement::baroque, {}, "x")}, {}, {});
    const std::string pairFirst = RecommendationEngine::dailyPick(*pair, now, utc, screen)->id();
    // One of the pair is today's first recommendation and the other is made the last artwork, so
    // nothing is left. The result is null and not a fallback to either of them.
    const auto pairSchedule = inMode(SelectionMode::recommended(), pairFirst == "a" ? "b" : "a");
    EXPECT_EQ(RotationCandidatePicker::skipCandidate(nullptr, *pair, pairSchedule, now, utc, screen, random), nullptr);
}

TEST(RotationCandidatePickerSuitable, KeepsEligibleOrAll) {
    const auto catalog = ArtworkCatalog::make(
        {artwork("small", 1000, 625), artwork("fit"), artwork("tall", 3000, 5000), artwork("fit-2")}, {}, {});
    const auto screen = ScreenProfile::defaultProfile();
    // The list holds plain pointers into the catalog, so the catalog has to outlive it. Copying
    // the ids also makes the order part of the comparison.
    auto ids = [](const ArtworkCatalog::ArtworkList& list) {
        std::vector<std::string> out;
        for (const Artwork* a : list) out.push_back(a->id);
        return out;
    };
    EXPECT_EQ(ids(RotationCandidatePicker::suitablePool(catalog->artworksMatching(SelectionMode::entireCatalog(), {}),
                                                        screen)),
              (std::vector<std::string>{"fit", "fit-2"}));
    // Neither is eligible, so the list comes back whole. It is given in the reverse of the catalog
    // order to show that the order of the input is kept.
    const ArtworkCatalog::ArtworkList unsuitable = {catalog->artwork("tall"), catalog->artwork("small")};
    EXPECT_EQ(ids(RotationCandidatePicker::suitablePool(unsuitable, screen)),
              (std::vector<std::string>{"tall", "small"}));
    // An empty pool stays empty here. The fallback to the whole catalog is not part of this
    // filter.
    EXPECT_TRUE(RotationCandidatePicker::suitablePool({}, screen).empty());
}

}  // namespace
}  // namespace ovra
