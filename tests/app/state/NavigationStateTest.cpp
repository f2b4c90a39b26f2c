#include <QSignalSpy>

#include <string>

#include <gtest/gtest.h>

#include "state/NavigationState.hpp"
#include "support/AppStateFakes.hpp"

using namespace ovra;

namespace {

// A request no screen knows yet, declared the way a new screen declares its own.
struct ViewerOpenRequest {
    std::string artworkID;
    int page = 0;
    bool operator==(const ViewerOpenRequest&) const = default;
};
inline constexpr NavigationRequest<ViewerOpenRequest> viewerOpenRequest{"viewerOpenRequest"};
// Same value type as a known request, yet a key of its own.
inline constexpr NavigationRequest<std::string> otherArtistRequest{"otherArtistRequest"};

}  // namespace

TEST(NavigationState, ANewKindOfRequestNeedsNothingButItsKey) {
    NavigationState navigation;
    int heard = 0, heardTimeline = 0;
    QObject receiver;
    navigation.observe(viewerOpenRequest, &receiver, [&] { ++heard; });
    navigation.observe(pendingTimelineArtistID, &receiver, [&] { ++heardTimeline; });

    EXPECT_FALSE(navigation.pending(viewerOpenRequest));
    navigation.post(viewerOpenRequest, ViewerOpenRequest{"a1", 2});
    navigation.post(viewerOpenRequest, ViewerOpenRequest{"a1", 2});  // equal: nobody is told
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(navigation.pending(viewerOpenRequest), (ViewerOpenRequest{"a1", 2}));

    // Keys of one value type stay apart.
    navigation.post(otherArtistRequest, std::string("vermeer"));
    EXPECT_FALSE(navigation.pending(pendingTimelineArtistID));
    EXPECT_EQ(heardTimeline, 0);

    // The taker reads and clears it; the clearing is a change too.
    EXPECT_EQ(navigation.take(viewerOpenRequest), (ViewerOpenRequest{"a1", 2}));
    EXPECT_FALSE(navigation.pending(viewerOpenRequest));
    EXPECT_EQ(heard, 2);
    EXPECT_FALSE(navigation.take(viewerOpenRequest));
    EXPECT_EQ(heard, 2);
}

TEST(NavigationState, TheDetailHoldsHandlesOfTheCatalogAndOutlivesAReplacedCatalog) {
    fakes::World world;
    auto state = world.makeState();
    const auto catalog = state->catalog();
    NavigationState& navigation = state->navigation();
    QSignalSpy spy(&navigation, &NavigationState::detailNavigationStateChanged);

    ArtworkHandles list{catalog->artworkHandle("a1"), catalog->artworkHandle("a2"), catalog->artworkHandle("a3")};
    navigation.showDetail(list[1], list);
    EXPECT_EQ(navigation.detailNavigationState().selectedArtwork, list[1]) << "the very handle, not a copy";
    EXPECT_EQ(navigation.detailTransition().kind, DetailTransition::Kind::spring);

    // An equal state built from copies is the same state: no notification.
    ArtworkDetailNavigationState copy;
    copy.selectedArtwork = std::make_shared<const Artwork>(*list[1]);
    for (const ArtworkHandle& artwork : list) copy.artworks.push_back(std::make_shared<const Artwork>(*artwork));
    navigation.returnToDetail(copy);
    EXPECT_EQ(spy.count(), 1);

    navigation.showAdjacentDetail(1);
    EXPECT_EQ(navigation.detailNavigationState().selectedArtwork->id, "a3");
    navigation.showAdjacentDetail(1);  // past the end: stays
    EXPECT_EQ(spy.count(), 2);

    // Following a link leaves the detail for the gallery with the way back.
    navigation.followDetailLink(BrowseDestination::artist("artist-1"), MainWindowTab::likes);
    EXPECT_FALSE(navigation.isDetailPresented());
    const auto request = navigation.pending(pendingBrowseRequest);
    ASSERT_TRUE(request && request->origin);
    EXPECT_EQ(request->origin->tab, MainWindowTab::likes);
    EXPECT_EQ(request->origin->artwork, list[2]);
    EXPECT_EQ(request->origin->detail.artworks.size(), 3u);
}
