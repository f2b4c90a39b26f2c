// Graph tiles' memory: eight tiles share a block, the fullest block with room
// is filled first, a block goes back once none of its tiles is held, tiles
// outlive the memory that made them, and past the block cap tiles take
// ordinary memory.

#include <gtest/gtest.h>

#include <QImage>

#include <thread>
#include <vector>

#include "arthistory/graph/ArtistGraphTileMemory.hpp"

namespace ovra {
namespace {

constexpr int kSide = 256;

bool inBlocks(const QImage& image, const std::vector<QImage>& blockMates) {
    const auto* bits = image.constBits();
    for (const auto& other : blockMates) {
        const auto distance = std::abs(bits - other.constBits());
        if (distance > 0 && distance < static_cast<std::ptrdiff_t>(ArtistGraphTileMemory::kBlockBytes)) return true;
    }
    return false;
}

TEST(ArtistGraphTileMemory, TilesShareBlocksThatGoBackWhenNoTileIsHeld) {
    auto memory = ArtistGraphTileMemory::make(kSide, 4);
    ASSERT_EQ(memory->slotsPerBlock(), 8u);
    std::vector<QImage> tiles;
    for (int i = 0; i < 12; ++i) tiles.push_back(memory->image());
    EXPECT_EQ(memory->blockCount(), 2u);
    EXPECT_EQ(memory->heldSlots(), 12u);
    for (const auto& tile : tiles) {
        EXPECT_EQ(tile.size(), QSize(kSide, kSide));
        EXPECT_EQ(tile.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(tile.isDetached());
    }
    // Every tile is drawn over where it lies, and keeps its own pixels.
    for (int i = 0; i < 12; ++i) tiles[static_cast<std::size_t>(i)].fill(qRgba(i, 2 * i, 3 * i, 255));
    for (int i = 0; i < 12; ++i) {
        const QImage& tile = tiles[static_cast<std::size_t>(i)];
        EXPECT_EQ(tile.pixel(0, 0), qRgba(i, 2 * i, 3 * i, 255));
        EXPECT_EQ(tile.pixel(kSide - 1, kSide - 1), qRgba(i, 2 * i, 3 * i, 255));
    }
    // The second block's four tiles go: the block goes back to the system.
    tiles.resize(8);
    EXPECT_EQ(memory->blockCount(), 1u);
    // A slot freed in the full block is taken before a new block is made.
    tiles.erase(tiles.begin() + 3);
    QImage again = memory->image();
    EXPECT_EQ(memory->blockCount(), 1u);
    EXPECT_TRUE(inBlocks(again, tiles));
    tiles.clear();
    again = QImage();
    EXPECT_EQ(memory->blockCount(), 0u);
    EXPECT_EQ(memory->heldSlots(), 0u);
}

TEST(ArtistGraphTileMemory, PastTheBlockCapTilesTakeOrdinaryMemory) {
    auto memory = ArtistGraphTileMemory::make(kSide, 1);
    std::vector<QImage> tiles;
    for (int i = 0; i < 10; ++i) tiles.push_back(memory->image());
    EXPECT_EQ(memory->blockCount(), 1u);
    EXPECT_EQ(memory->heldSlots(), 8u);
    // The two beyond the block are whole tiles all the same.
    for (auto& tile : tiles) {
        ASSERT_EQ(tile.size(), QSize(kSide, kSide));
        tile.fill(Qt::red);
        EXPECT_EQ(tile.pixelColor(kSide / 2, kSide / 2), QColor(Qt::red));
    }
    // A lower cap keeps the block it has filling, and makes no new one.
    tiles.resize(4);
    memory->setMaxBlocks(0);
    for (int i = 0; i < 5; ++i) tiles.push_back(memory->image());
    EXPECT_EQ(memory->blockCount(), 1u);
    EXPECT_EQ(memory->heldSlots(), 8u);
    tiles.clear();
    tiles.push_back(memory->image());
    EXPECT_EQ(memory->blockCount(), 0u);
    EXPECT_EQ(memory->heldSlots(), 0u);
}

// A tile may be held after the renderer, and its memory, are gone (a frame
// still showing it, a queued delivery); it may be let go on any thread, and
// a copy drawn over leaves the tile as it was.
TEST(ArtistGraphTileMemory, TilesOutliveTheirMemoryAndGoBackFromAnyThread) {
    QImage kept;
    std::vector<QImage> elsewhere;
    {
        auto memory = ArtistGraphTileMemory::make(kSide, 8);
        kept = memory->image();
        kept.fill(Qt::blue);
        for (int i = 0; i < 20; ++i) elsewhere.push_back(memory->image());
    }
    std::thread letGo([&elsewhere] { elsewhere.clear(); });
    letGo.join();
    EXPECT_EQ(kept.pixelColor(3, 3), QColor(Qt::blue));
    QImage copy = kept;
    copy.fill(Qt::green);
    EXPECT_EQ(kept.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(copy.pixelColor(3, 3), QColor(Qt::green));
}

}  // namespace
}  // namespace ovra
