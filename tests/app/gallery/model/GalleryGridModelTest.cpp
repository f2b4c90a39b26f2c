// The virtualised grid's state: revealed limit, layout cache, mount window,
// pinned card, load priorities and paging (including the page that lands
// without moving the grid's bottom).
#include "gallery/model/GalleryGridModel.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>

#include "catalog/Artwork.hpp"

namespace ovra {
namespace {

// Drives the virtualised gallery grid through its setters and update(), then checks what was laid
// out, which cards are mounted and when another page of 15 is revealed. Fixture owns the artworks
// and hands out lists of plain pointers into them; its measuring callbacks count their calls, so a
// test can tell cached widths from fresh ones. ready() sets list, limit, columns, width and
// viewport and leaves update() to the test. Lists and models point back into the fixture, so it
// must outlive them and its vector must not be resized.
struct Fixture {
    std::vector<Artwork> artworks;
    int measureCalls = 0;
    int metricsCalls = 0;

    explicit Fixture(std::size_t count) {
        artworks.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            artworks[i].id = "art-" + std::to_string(i);
            // Portrait, landscape and square pictures in turn.
            artworks[i].imageWidth = 300 + std::int64_t(i % 3) * 200;
            artworks[i].imageHeight = 500;
        }
    }

    // An empty order stands for catalog order, so a list without entries needs Fixture(0). A
    // changed order should come with a new revision, as the reordering test does with revision 2.
    GalleryArtworkList list(std::uint64_t revision, std::vector<std::size_t> order = {}) const {
        auto pointers = std::make_shared<std::vector<const Artwork*>>();
        if (order.empty())
            for (const auto& a : artworks) pointers->push_back(&a);
        else
            for (auto i : order) pointers->push_back(&artworks[i]);
        return {pointers, revision};
    }

    GalleryGridModel model() {
        return GalleryGridModel(
            [this](AppLanguage language) {
                ++metricsCalls;
                return language == AppLanguage::japanese ? ArtworkCardMetrics{21, 16} : ArtworkCardMetrics{17, 13};
            },
            [this](const Artwork&, AppLanguage) {
                ++measureCalls;
                return ArtworkCardTextWidths{120, 90};
            });
    }
};

GalleryGridModel ready(Fixture& f, int limit, double width = 1052, double viewport = 700) {
    auto model = f.model();
    model.setArtworks(f.list(1));
    model.setVisibleLimit(limit);
    model.setColumns(5);
    model.setWidth(width);
    model.setViewport(0, viewport);
    return model;
}

TEST(GalleryGridModel, RevealedLimitIsClamped) {
    Fixture f(40);
    struct Case {
        int limit;
        std::size_t laidOut;
        bool sentinel;
    };
    // With 40 artworks, -5 becomes 0 and 900 becomes 40. The sentinel goes away as soon as the
    // limit reaches the list's length, so 40 of 40 has nothing left to reveal.
    for (const Case& c :
         {Case{-5, 0, true}, Case{0, 0, true}, Case{30, 30, true}, Case{40, 40, false}, Case{900, 40, false}}) {
        auto model = ready(f, c.limit, 1052, 0);  // no viewport: nothing pages
        model.update();
        EXPECT_EQ(model.grid().itemIDs.size(), c.laidOut) << c.limit;
        EXPECT_EQ(model.hasMoreToReveal(), c.sentinel) << c.limit;
    }
}

TEST(GalleryGridModel, ZeroViewportNeverMovesTheWindowNorPages) {
    Fixture f(100);
    auto model = ready(f, 15, 1052, 0);
    for (double top : {0.0, 5000.0, 20000.0}) {
        model.setViewport(top, 0);
        EXPECT_FALSE(model.update());
        EXPECT_EQ(model.mountWindow(), GalleryMountWindow::initial);
        EXPECT_EQ(model.visibleLimit(), 15);
    }
}

TEST(GalleryGridModel, MountWindowKeepOrReplace) {
    const double h = 100;
    struct Case {
        const char* what;
        MasonryRange current;
        double top;
        std::optional<MasonryRange> expected;
    };
    // A window is kept while it reaches from top - h to top + 2h and is no longer than 3.5h; its
    // replacement runs from top - 1.25h to top + 2.25h. With top 20 the need is -80 to 220, which
    // -125 to 225 still covers; with top 1000 the new window is 875 to 1225. The slack between
    // need and replacement spares small scrolls a new window.
    const Case cases[] = {
        {"covers one above and two below", {-125, 225}, 0, std::nullopt},
        {"small scroll within the band", {-125, 225}, 20, std::nullopt},
        {"exactly the margins", {-100, 200}, 0, std::nullopt},
        {"less than one viewport above", {-99, 225}, 0, MasonryRange{-125, 225}},
        {"less than two below", {-125, 199}, 0, MasonryRange{-125, 225}},
        {"grown beyond 3.5 viewports", {-200, 300}, 0, MasonryRange{-125, 225}},
        {"scrolled far", {-125, 225}, 1000, MasonryRange{875, 1225}},
    };
    for (const Case& c : cases) EXPECT_EQ(GalleryMountWindow::updated(c.current, c.top, h), c.expected) << c.what;
    // Without a positive height there is no band to compare with, so even a window as small as 0
    // to 1 is kept.
    EXPECT_EQ(GalleryMountWindow::updated({0, 1}, 0, 0), std::nullopt);
    EXPECT_EQ(GalleryMountWindow::updated({0, 1}, 0, -3), std::nullopt);
}

TEST(GalleryGridModel, PinnedCardOnlyWhenLaidOut) {
    Fixture f(200);
    auto model = ready(f, 150, 1052, 0);
    model.update();
    auto idsOf = [&] {
        std::vector<std::size_t> result;
        for (const auto& card : model.mountedCards()) result.push_back(card.index);
        return result;
    };
    const auto plain = idsOf();
    ASSERT_FALSE(plain.empty());
    // If card 140 were mounted already, pinning it below would add nothing and the size check
    // would lose its meaning.
    EXPECT_LT(plain.back(), 140u);

    model.setPinnedID("art-140");  // far below the initial 0…1200 window
    auto pinned = idsOf();
    EXPECT_EQ(pinned.size(), plain.size() + 1);
    EXPECT_EQ(pinned.back(), 140u);
    EXPECT_TRUE(std::is_sorted(pinned.begin(), pinned.end()));

    model.setPinnedID("art-160");  // in the list, not laid out
    EXPECT_EQ(idsOf(), plain);
    model.setPinnedID("art-3");  // already mounted: not twice
    EXPECT_EQ(idsOf(), plain);
}

TEST(GalleryGridModel, ForegroundAndPriorityByListPosition) {
    GalleryMountedCard card;
    // Only the index is set, so the result depends on list position and not on geometry. Cards 0
    // to 14 count as foreground.
    card.index = 14;
    EXPECT_TRUE(card.isForeground());
    EXPECT_EQ(card.loadPriority(), ImageLoadPriority::visibleThumbnail);
    card.index = 15;
    EXPECT_FALSE(card.isForeground());
    EXPECT_EQ(card.loadPriority(), ImageLoadPriority::nearViewportThumbnail);
}

TEST(GalleryGridModel, LoadMoreFiresOncePerLimit) {
    LoadMoreTrigger trigger;
    EXPECT_FALSE(trigger.fireIfNearViewport(10, 0, 30));     // no viewport
    EXPECT_FALSE(trigger.fireIfNearViewport(125, 100, 30));  // not near: 1.25 h is outside
    // The refusals above must not use up limit 30: the first near call still fires for it, and the
    // next call with 30 is then ignored even though it is nearer.
    EXPECT_TRUE(trigger.fireIfNearViewport(124.9, 100, 30));
    EXPECT_FALSE(trigger.fireIfNearViewport(50, 100, 30));
    EXPECT_TRUE(trigger.fireIfNearViewport(50, 100, 45));
    trigger.reset();
    EXPECT_TRUE(trigger.fireIfNearViewport(50, 100, 45));
}

TEST(GalleryGridModel, ShortListGrowsAPageAtATimeUntilAllRevealed) {
    Fixture f(70);
    auto model = ready(f, 30, 1052, 5000);  // the whole grid fits in view
    std::vector<int> limits;
    while (model.update()) limits.push_back(model.visibleLimit());
    // Pages add 15 at a time, and the last step is cut from 75 to the list's 70.
    EXPECT_EQ(limits, (std::vector<int>{45, 60, 70}));
    EXPECT_FALSE(model.hasMoreToReveal());
}

TEST(GalleryGridModel, PageThatLeavesTheBottomInPlaceStillPages) {
    // Two columns; the first card is far taller than everything after it,
    // so each page only fills the other column and the grid's height stays.
    Fixture f(200);
    // A 1 by 200 picture is 200 times as tall as its column is wide, while a 400 by 10 one is a
    // fortieth; the first card alone therefore sets the grid's height.
    f.artworks[0].imageWidth = 1;
    f.artworks[0].imageHeight = 200;
    for (std::size_t i = 1; i < f.artworks.size(); ++i) {
        f.artworks[i].imageWidth = 400;
        f.artworks[i].imageHeight = 10;
    }
    auto model = f.model();
    model.setArtworks(f.list(1));
    model.setVisibleLimit(15);
    model.setColumns(2);
    model.setWidth(420);
    model.update();
    const double height = model.gridHeight();
    // Scroll so that the grid's bottom is within 1.25 viewports.
    model.setViewport(height - 800, 700);
    ASSERT_TRUE(model.update());
    EXPECT_EQ(model.visibleLimit(), 30);
    EXPECT_EQ(model.gridHeight(), height);
    // Nothing moved, yet the next check after the page landed loads again.
    ASSERT_TRUE(model.update());
    // Paging is keyed to the limit, which rose to 30, and not to a change of height.
    EXPECT_EQ(model.visibleLimit(), 45);
    EXPECT_EQ(model.gridHeight(), height);
}

TEST(GalleryGridModel, LanguageRemeasuresZoomDoesNot) {
    Fixture f(50);
    auto model = ready(f, 30, 1052, 0);
    model.update();
    EXPECT_EQ(f.measureCalls, 30);
    const auto englishHeight = model.gridHeight();

    model.setColumns(4);  // zoom: laid out again, widths kept
    model.update();
    EXPECT_EQ(f.measureCalls, 30);

    model.setLanguage(AppLanguage::japanese);
    model.update();
    EXPECT_EQ(f.measureCalls, 60);
    // Back to 5 columns, since englishHeight was taken with 5 and heights at different column
    // counts don't compare.
    model.setColumns(5);
    model.update();
    EXPECT_GT(model.gridHeight(), englishHeight);  // taller Japanese lines are reserved
    EXPECT_EQ(f.metricsCalls, 2);
}

TEST(GalleryGridModel, PagingExtendsInPlaceAndReorderingRelaysOut) {
    Fixture f(60);
    auto model = ready(f, 30, 1052, 0);
    model.update();
    const auto first = model.grid();
    model.setVisibleLimit(45);
    model.update();
    EXPECT_EQ(f.measureCalls, 45);
    for (std::size_t i = 0; i < 30; ++i) EXPECT_EQ(model.grid().positions[i], first.positions[i]);

    // Same artworks, other order, new revision: placed again from scratch.
    std::vector<std::size_t> reversed;
    for (std::size_t i = 60; i-- > 0;) reversed.push_back(i);
    model.setArtworks(f.list(2, reversed));
    model.update();
    EXPECT_EQ(model.grid().itemIDs.front(), "art-59");
    // The new first 45 are artworks 59 down to 15. Of these, 44 down to 15 were measured before,
    // which leaves 45 to 59: widths are kept per artwork across revisions.
    EXPECT_EQ(f.measureCalls, 45 + 15);  // only the artworks not measured before
}

TEST(GalleryGridModel, EmptyListHasZeroHeight) {
    Fixture f(0);
    auto model = ready(f, 30);
    model.update();
    // MasonryGrid itself totals minus the spacing for an empty list; the model must report 0
    // instead.
    EXPECT_EQ(model.gridHeight(), 0);
    EXPECT_TRUE(model.mountedCards().empty());
}

TEST(GalleryGridModel, HundredThousandArtworksMountOnlyTheWindow) {
    Fixture f(100'000);
    auto model = ready(f, 30, 1052, 700);
    int pages = 0;
    // Scroll down page by page as a user would, always to the grid's bottom.
    while (model.visibleLimit() < 3000) {
        model.setViewport(model.gridHeight() - 700, 700);
        if (model.update()) ++pages;
        // A pass reveals either nothing or exactly 15 cards; 198 pages lead from 30 to 3000.
        ASSERT_EQ(model.visibleLimit(), 30 + 15 * pages);
    }
    model.setVisibleLimit(100'000);
    model.update();
    model.setViewport(model.gridHeight() / 2, 700);
    model.update();
    const auto cards = model.mountedCards();
    const auto window = model.mountWindow();
    EXPECT_EQ(window, (MasonryRange{model.gridHeight() / 2 - 875, model.gridHeight() / 2 + 1575}));
    // 3.5 viewports of 2450 pt over 5 columns of cards at least 100 pt tall.
    EXPECT_GT(cards.size(), 0u);
    // 2450 / 100 is 24 in integers, and 2 more allow for the cards cut by the window's two edges,
    // so at most 5 × 26 = 130 of 100,000 are mounted.
    EXPECT_LE(cards.size(), 5u * (2450 / 100 + 2));
    for (const auto& card : cards) {
        EXPECT_LE(card.position.y, window.upper);
        EXPECT_GE(card.position.y + card.size.height, window.lower);
    }
}

TEST(GalleryGridModel, ScrollExtentNeverOverflows) {
    struct Case {
        double length;
        int expected;
    };
    const Case cases[] = {{-20, 0},
                          {0, 0},
                          {12.2, 13},
                          {2.5e9, INT_MAX},
                          {1e300, INT_MAX},
                          {std::numeric_limits<double>::infinity(), INT_MAX},
                          {std::numeric_limits<double>::quiet_NaN(), 0}};
    // Converting an out-of-range double or NaN to int is undefined in C++, so these lengths need a
    // defined result: 2.5e9 and infinity stop at INT_MAX, NaN becomes 0. Fractions round up, 12.2
    // to 13.
    for (const Case& c : cases) EXPECT_EQ(clampedScrollExtent(c.length), c.expected) << c.length;
}

}  // namespace
}  // namespace ovra
