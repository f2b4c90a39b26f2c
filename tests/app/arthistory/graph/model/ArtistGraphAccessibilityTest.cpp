// The map's accessibility elements: regions first, then artists, where they
// are drawn, with labels, values, selection and identifiers.

#include <gtest/gtest.h>

#include "arthistory/graph/model/ArtistGraphAccessibilityElements.hpp"

namespace ovra {
namespace {

using Element = ArtistGraphAccessibilityElement;

// Builds an artist with just the fields the elements need. The movement is fixed to impressionism,
// so each artist label contains that word, and the relation stays unset unless a test adds one.
ArtistGraphScene::Artist artist(std::string id, PointD center, double diameter, std::int64_t degree,
                                ArtistGraphProminence prominence) {
    ArtistGraphScene::Artist a;
    a.id = std::move(id);
    a.movement = Movement::impressionism;
    a.center = center;
    a.diameter = diameter;
    a.degree = degree;
    a.prominence = prominence;
    return a;
}

// Stub wordings that make their source visible in the result: a "Spotlight" or "Name of" prefix
// shows which closure was called and with what. The count closure treats 1 alone as singular, so 0
// falls to the plural form.
ArtistGraphAccessibilityTexts texts() {
    return {[](const std::string& id) { return "Name of " + id; }, [](Movement m) { return std::string(rawValue(m)); },
            [](std::int64_t n) { return n == 1 ? std::string("1 connection") : std::to_string(n) + " connections"; },
            [](const std::string& title) { return "Spotlight " + title; },
            [](const std::string& kinds, const std::string& other) { return kinds + " with " + other; }};
}

TEST(ArtistGraphAccessibilityElements, RegionsThenArtistsWithTheirTexts) {
    auto small = artist("a", {100, 50}, 16, 1, ArtistGraphProminence::primary);
    auto large = artist("b", {200, 80}, 40, 0, ArtistGraphProminence::related);
    // The relation names the other artist by id. The expected value has "Name of a", so the id
    // must pass through the name closure before it is read out.
    large.relation = ArtistGraphScene::Relation{"Friendship", "a"};
    ArtistGraphScene::Region region{Movement::realism, "Realism", {10, 20, 82, 24}, ArtistGraphProminence::standard};
    // The line list is empty although a has degree 1, so the "1 connection" expected below can
    // come only from the degree field, not from counting lines.
    ArtistGraphScene scene({400, 300}, {small, large}, {}, {region});

    // The offset {5, -3} is added to each frame's origin and leaves sizes alone: the region's 10,
    // 20 becomes 15, 17.
    auto elements = ArtistGraphAccessibilityElements::make(scene, {5, -3}, texts());
    ASSERT_EQ(elements.size(), 3u);

    EXPECT_EQ(std::get<Element::Region>(elements[0].subject).movement, Movement::realism);
    EXPECT_EQ(elements[0].identifier, "graph.region.realism");
    EXPECT_EQ(elements[0].label, "Spotlight Realism");
    EXPECT_EQ(elements[0].value, "");
    EXPECT_EQ(elements[0].frame, (RectD{15, 17, 82, 24}));
    EXPECT_FALSE(elements[0].selected);

    // A disc under 28 points still gets a 28-point square, centred on it.
    EXPECT_EQ(std::get<Element::Artist>(elements[1].subject).id, "a");
    EXPECT_EQ(elements[1].identifier, "graph.artist.a");
    EXPECT_EQ(elements[1].label, "Name of a, impressionism, 1 connection");
    EXPECT_EQ(elements[1].value, "");
    // The centre 100, 50 moves to 105, 47 with the offset, and half of 28 is taken off each way:
    // 91, 33.
    EXPECT_EQ(elements[1].frame, (RectD{91, 33, 28, 28}));
    EXPECT_TRUE(elements[1].selected);

    // Degree 0 reads as a plural; a relation gives the value.
    EXPECT_EQ(elements[2].label, "Name of b, impressionism, 0 connections");
    EXPECT_EQ(elements[2].value, "Friendship with Name of a");
    // At 40 points the disc is above the minimum and keeps its own size: 200 + 5 - 20 = 185 and 80
    // - 3 - 20 = 57.
    EXPECT_EQ(elements[2].frame, (RectD{185, 57, 40, 40}));
    EXPECT_FALSE(elements[2].selected);
}

// Regions follow the same rule as artists: primary prominence marks the element as selected. The
// standard region in the test above is the counterpart.
TEST(ArtistGraphAccessibilityElements, APrimaryRegionIsSelected) {
    ArtistGraphScene::Region region{Movement::cubism, "Cubism", {0, 0, 70, 24}, ArtistGraphProminence::primary};
    ArtistGraphScene scene({100, 100}, {}, {}, {region});
    auto elements = ArtistGraphAccessibilityElements::make(scene, {0, 0}, texts());
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_TRUE(elements[0].selected);
    EXPECT_EQ(elements[0].identifier, "graph.region.cubism");
}

}  // namespace
}  // namespace ovra
