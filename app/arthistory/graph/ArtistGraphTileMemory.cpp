/*
 * Hands out tile-sized QImages whose pixels lie in slots of large memory blocks. A request picks a
 * block with room, or maps one while the cap allows, marks the slot and wraps it in an image with
 * a cleanup callback. When the last copy of that image goes, the callback gives the slot back, and
 * a block left with no held slot is unmapped. One mutex guards the blocks and the cap, since
 * images may be made and dropped on different threads. Where no slot can be had, the caller gets
 * an ordinary QImage instead.
 */
#include "arthistory/graph/ArtistGraphTileMemory.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace ovra {

namespace {

// A block of `bytes` aligned on its own size, so that the kernel can back it
// with one huge page; nothing when the system refuses the memory.
unsigned char* mapBlock(std::size_t bytes) {
    // Twice the size is mapped because mmap promises only page alignment; a run of 2 * bytes is
    // sure to contain one aligned block.
    void* raw = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds up by masking, which needs `bytes` to be a power of two. With 2 MiB blocks and a
    // start of 0x7f0000123000, the block begins at 0x7f0000200000; 0xDD000 bytes before it and
    // 0x123000 after it are unmapped.
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (const std::uintptr_t tail = start + 2 * bytes - (aligned + bytes); tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    auto* block = reinterpret_cast<unsigned char*>(aligned);
    // Only advice: a kernel without huge pages ignores it.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

}  // namespace

struct ArtistGraphTileMemory::Hold {
    std::shared_ptr<ArtistGraphTileMemory> owner;
    Block* block;
    std::size_t slot;
};

std::shared_ptr<ArtistGraphTileMemory> ArtistGraphTileMemory::make(int side, std::size_t maxBlocks) {
    return std::shared_ptr<ArtistGraphTileMemory>(new ArtistGraphTileMemory(side, maxBlocks));
}

// A side of 256 takes 262144 bytes a slot, so 8 slots fit a block. A side of 0, or one whose tile
// exceeds a block, gives 0 slots and turns block use off.
ArtistGraphTileMemory::ArtistGraphTileMemory(int side, std::size_t maxBlocks)
    : side_(side),
      slotBytes_(std::size_t{4} * static_cast<std::size_t>(side) * static_cast<std::size_t>(side)),
      slotsPerBlock_(slotBytes_ > 0 ? kBlockBytes / slotBytes_ : 0),
      maxBlocks_(maxBlocks) {}

ArtistGraphTileMemory::~ArtistGraphTileMemory() {
    // Every image holds the memory alive, so no block is held here.
    for (const auto& block : blocks_) munmap(block->base, kBlockBytes);
}

QImage ArtistGraphTileMemory::image() {
    if (slotsPerBlock_ == 0) return QImage(side_, side_, QImage::Format_ARGB32_Premultiplied);
    Block* chosen = nullptr;
    std::size_t slot = 0;
    {
        std::lock_guard lock(mutex_);
        // The fullest block with room, so that tiles stay packed and blocks
        // empty out as the tiles they hold are dropped.
        for (const auto& block : blocks_) {
            if (block->count < slotsPerBlock_ && (!chosen || block->count > chosen->count)) chosen = block.get();
        }
        // If the mapping fails, `chosen` stays null and the request falls through to an ordinary
        // image.
        if (!chosen && blocks_.size() < maxBlocks_) {
            if (unsigned char* base = mapBlock(kBlockBytes)) {
                auto block = std::make_unique<Block>();
                block->base = base;
                block->held.assign(slotsPerBlock_, false);
                chosen = block.get();
                blocks_.push_back(std::move(block));
            }
        }
        if (!chosen) return QImage(side_, side_, QImage::Format_ARGB32_Premultiplied);
        while (chosen->held[slot]) ++slot;
        chosen->held[slot] = true;
        ++chosen->count;
    }
    auto* hold = new Hold{shared_from_this(), chosen, slot};
    return QImage(chosen->base + slot * slotBytes_, side_, side_, qsizetype{4} * side_,
                  QImage::Format_ARGB32_Premultiplied, &ArtistGraphTileMemory::release, hold);
}

void ArtistGraphTileMemory::release(void* info) {
    // The hold may be the last owner of the memory object. It is destroyed only after give() has
    // returned and unlocked the mutex, which is part of that object.
    std::unique_ptr<Hold> hold(static_cast<Hold*>(info));
    hold->owner->give(hold->block, hold->slot);
}

void ArtistGraphTileMemory::give(Block* block, std::size_t slot) {
    std::lock_guard lock(mutex_);
    block->held[slot] = false;
    if (--block->count > 0) return;
    // Must come before the erase, which destroys the Block that `base` is read from.
    munmap(block->base, kBlockBytes);
    std::erase_if(blocks_, [block](const auto& b) { return b.get() == block; });
}

void ArtistGraphTileMemory::setMaxBlocks(std::size_t maxBlocks) {
    std::lock_guard lock(mutex_);
    // Lowering the cap frees nothing at once: it only stops new blocks, and those above it go as
    // their tiles are dropped.
    maxBlocks_ = maxBlocks;
}

std::size_t ArtistGraphTileMemory::blockCount() const {
    std::lock_guard lock(mutex_);
    return blocks_.size();
}

std::size_t ArtistGraphTileMemory::heldSlots() const {
    std::lock_guard lock(mutex_);
    std::size_t held = 0;
    for (const auto& block : blocks_) held += block->count;
    return held;
}

}  // namespace ovra
