#include <gtest/gtest.h>

#include "arthistory/graph/model/ArtistGraphFades.hpp"

namespace ovra {
namespace {

using Presence = ArtistGraphPresence<std::string>;
using Role = ArtistGraphLabelContent::Role;

TEST(ArtistGraphPresence, FirstObservation) {
    Presence empty{0.2, std::nullopt, {}};
    EXPECT_EQ(empty.opacity("a", 5), 1);
    auto settled = empty.observing({"a"}, 5, true);
    EXPECT_EQ(settled.opacity("a", 5), 1);
    EXPECT_EQ(settled.opacity("b", 5), 0);
    auto fading = empty.observing({"a"}, 5, false);
    EXPECT_EQ(fading.opacity("a", 5), 0);
    EXPECT_NEAR(fading.opacity("a", 5.1), 0.75, 1e-9);
    EXPECT_EQ(fading.opacity("a", 5.2), 1);
    EXPECT_EQ(fading.opacity("a", 4), 0);  // before its arrival: progress 0
}

TEST(ArtistGraphPresence, LeavingAndComingBackWithoutAJump) {
    Presence p{0.2, std::nullopt, {}};
    p = p.observing({}, 0, true).observing({"a"}, 1, false);
    // Leaves at opacity 0.6: 1 − (1 − x)² = 0.6.
    double leaveAt = 1 + 0.2 * (1 - std::sqrt(0.4));
    EXPECT_NEAR(p.opacity("a", leaveAt), 0.6, 1e-12);
    p = p.observing({}, leaveAt, true);
    ASSERT_EQ(p.departures.size(), 1u);
    EXPECT_NEAR(p.departures.at("a").from, 0.6, 1e-12);
    // A quarter of the duration later it re-enters at 0.6 × 0.75² and climbs.
    double back = leaveAt + 0.05;
    p = p.observing({"a"}, back, true);
    EXPECT_TRUE(p.departures.empty());
    EXPECT_NEAR(p.opacity("a", back), 0.6 * 0.75 * 0.75, 1e-12);
    EXPECT_GT(p.opacity("a", back + 0.01), p.opacity("a", back));

    // Same visible set again keeps arrival times; an empty set turns everything into departures.
    auto again = p.observing({"a"}, back + 0.1, true);
    EXPECT_EQ(again.arrivals, p.arrivals);
    auto gone = again.observing({}, back + 0.1, true);
    EXPECT_TRUE(gone.arrivals->empty());
    EXPECT_EQ(gone.showing(back + 0.1).size(), 1u);
    // A finished departure is dropped at the next observation, still shown at 0 before.
    EXPECT_EQ(gone.showing(back + 0.35).front().second, 0);
    EXPECT_TRUE(gone.observing({}, back + 0.35, true).departures.empty());
}

TEST(ArtistGraphFades, LeavingLabelsKeepTheirPrintedForm) {
    auto printed = [](std::string words, Role role) {
        return ArtistGraphPrintedLabel{{std::move(words), role, false, {}, {10, 10}}, {0, 20}};
    };
    ArtistGraphPrintedLabels first{{{"b", Role::relation, "circle"}, printed("circle", Role::relation)},
                                   {{"b", Role::name, "Bee"}, printed("Bee", Role::name)},
                                   {{"a", Role::name, "Ay"}, printed("Ay", Role::name)}};
    ArtistGraphFades fades;
    fades = fades.observing(first, {}, 0);
    EXPECT_TRUE(fades.leaving().empty());
    // Renaming a label is a new key: the old words leave while the new arrive.
    ArtistGraphPrintedLabels second{{{"a", Role::name, "Ay!"}, printed("Ay!", Role::name)}};
    fades = fades.observing(second, {"a"}, 1);
    auto leaving = fades.leaving();
    ASSERT_EQ(leaving.size(), 3u);
    EXPECT_EQ(leaving[0].key.artistID, "a");
    EXPECT_EQ(leaving[1].key.role, Role::name);  // b's name before its relation
    EXPECT_EQ(leaving[2].key.role, Role::relation);
    EXPECT_EQ(leaving[2].printed, printed("circle", Role::relation));
    EXPECT_EQ(fades.labels.opacity({"a", Role::name, "Ay!"}, 1), 0);
    // The face that arrived fades in.
    EXPECT_NEAR(fades.faces.opacity("a", 1.1), 0.75, 1e-9);
}

TEST(ArtistGraphFader, RestingFramesChangeNothing) {
    ArtistGraphScene scene;
    ArtistGraphFader fader;
    const auto& first = fader.observe(scene, {"a"}, 0);
    auto copy = first;
    EXPECT_EQ(fader.observe(scene, {"a"}, 10), copy);  // nothing recomputed at rest
    EXPECT_NE(fader.observe(scene, {"a", "b"}, 11), copy);
}

TEST(ArtistGraphFader, FramesOfAFadeOutShowWhatAFreshObservationShows) {
    using Role = ArtistGraphLabelContent::Role;
    auto scene = [](std::vector<std::string> ids) {
        std::vector<ArtistGraphScene::Artist> artists;
        for (auto& id : ids) {
            ArtistGraphScene::Artist a;
            a.id = id;
            a.center = {50, 50};
            a.diameter = 20;
            a.label = ArtistGraphScene::Label{{id, Role::name, false, {}, {30, 12}}, {35, 62, 40, 14}};
            artists.push_back(std::move(a));
        }
        return ArtistGraphScene({100, 100}, std::move(artists), {}, {});
    };
    auto both = scene({"a", "b"}), onlyA = scene({"a"});
    ArtistGraphFader fader;
    fader.observe(both, {}, 0);
    ArtistGraphFades fresh = fader.fades();
    fresh = fresh.observing(onlyA.printedLabels(), {}, 1);
    fader.observe(onlyA, {}, 1);
    // Every frame of b's fade-out shows what observing afresh would show.
    for (double t : {1.05, 1.1, 1.19}) {
        const auto& f = fader.observe(onlyA, {}, t);
        auto expected = fresh.observing(onlyA.printedLabels(), {}, t);
        ASSERT_EQ(f.leaving().size(), 1u);
        EXPECT_EQ(f.labels.departingOpacity(f.labels.departures.begin()->second, t),
                  expected.labels.departingOpacity(expected.labels.departures.begin()->second, t));
        EXPECT_EQ(f.labels.opacity({"a", Role::name, "a"}, t), expected.labels.opacity({"a", Role::name, "a"}, t));
    }
    // Once it has ended, b is gone from the leaving labels.
    EXPECT_TRUE(fader.observe(onlyA, {}, 1.25).leaving().empty());
    EXPECT_TRUE(fader.observe(onlyA, {}, 5).leaving().empty());
}

TEST(ArtistGraphHoverFader, FromOneTargetToAnother) {
    ArtistGraphHoverFader fader;
    auto a = ArtistGraphSceneTarget::artist("a"), b = ArtistGraphSceneTarget::artist("b");
    fader.observe(a, 0);
    EXPECT_EQ(fader.presence().opacity(a, 0), 0);  // even the first target fades in
    fader.observe(b, 0.09);
    auto shown = fader.presence().showing(0.09);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, a);  // the one left first, from where it was
    EXPECT_NEAR(shown[0].second, 1 - 0.5 * 0.5, 1e-9);
    EXPECT_EQ(shown[1].second, 0);
}

TEST(ArtistGraphFadePeriod, EndsAfterTheLastTriggerAndNeverUnderReduceMotion) {
    ArtistGraphFadePeriod period(0.3);
    period.trigger(1, false);
    period.trigger(1.2, false);
    EXPECT_TRUE(period.isFading(1.45));
    EXPECT_FALSE(period.isFading(1.5));
    ArtistGraphFadePeriod still(0.3);
    still.trigger(1, true);
    EXPECT_FALSE(still.isFading(1));
}

}  // namespace
}  // namespace ovra
