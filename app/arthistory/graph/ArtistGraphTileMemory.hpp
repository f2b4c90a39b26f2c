#pragma once
// Memory for graph tiles, in blocks of address space the kernel may back
// with huge pages. A tile drawn into fresh memory first touches 64 pages, and
// each first touch is a page fault: under a hypervisor that costs about 9 µs
// a page, a third of a tile's drawing. A block of eight tiles is one fault.
//
// Blocks go back to the system as soon as none of their tiles is held. The
// number of blocks is capped near the tile budget; past it (tiles scattered
// over many blocks), tiles take ordinary memory.

#include <QImage>

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace ovra {

class ArtistGraphTileMemory : public std::enable_shared_from_this<ArtistGraphTileMemory> {
public:
    static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;

    // Tiles of `side` × `side` premultiplied ARGB pixels, in at most
    // `maxBlocks` blocks.
    static std::shared_ptr<ArtistGraphTileMemory> make(int side, std::size_t maxBlocks);
    ~ArtistGraphTileMemory();
    ArtistGraphTileMemory(const ArtistGraphTileMemory&) = delete;
    ArtistGraphTileMemory& operator=(const ArtistGraphTileMemory&) = delete;

    // A tile-sized image over a free slot of a block (the block lives while
    // the image or a copy of it does), or an ordinary image when every
    // block is full and no other may be made. Its pixels are undefined.
    QImage image();

    void setMaxBlocks(std::size_t maxBlocks);
    std::size_t blockCount() const;
    std::size_t slotsPerBlock() const { return slotsPerBlock_; }
    // Slots in use in all blocks.
    std::size_t heldSlots() const;

private:
    struct Block {
        unsigned char* base = nullptr;
        std::vector<bool> held;
        std::size_t count = 0;
    };
    struct Hold;

    ArtistGraphTileMemory(int side, std::size_t maxBlocks);
    static void release(void* hold);
    void give(Block* block, std::size_t slot);

    const int side_;
    const std::size_t slotBytes_;
    const std::size_t slotsPerBlock_;
    std::size_t maxBlocks_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace ovra
