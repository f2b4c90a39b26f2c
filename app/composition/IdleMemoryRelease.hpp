#pragma once
// While Ovra runs without its window (the tray and the rotation go on), it
// gives back what only the window needed. When the window closes: the
// decoded images and rendered icons it kept, then the allocator's free pages.
// After a quiet spell without a window: the free pages once more, and the
// pages of the program, its libraries and data files it has not needed since
// (the kernel reads them back when they are used again). Opening the window
// before then cancels the second step.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "state/AppStateEnvironment.hpp"

namespace ovra {

class IdleMemoryRelease {
public:
    struct Actions {
        std::function<void()> releaseCaches;
        std::function<void()> trimHeap;
        std::function<void()> pageOutUnusedFilePages;
    };

    static constexpr std::chrono::milliseconds quietSpell{30'000};

    IdleMemoryRelease(Actions actions, DelayedCall delayedCall);
    ~IdleMemoryRelease();
    IdleMemoryRelease(const IdleMemoryRelease&) = delete;
    IdleMemoryRelease& operator=(const IdleMemoryRelease&) = delete;

    void windowOpened();
    void windowClosed();

private:
    void cancelPending();

    Actions actions_;
    DelayedCall delayedCall_;
    std::function<void()> cancelQuietSpell_;
};

// The process's own memory, on Linux.
namespace ProcessMemory {

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    bool operator==(const Range&) const = default;
};

// The mappings of files that the process cannot write through (program and
// library code, read-only data, fonts), from the text of /proc/<pid>/maps.
// Anonymous memory, the heap, stacks and the kernel's own mappings are left out.
std::vector<Range> readOnlyFileMappings(std::string_view maps);

// Asks the kernel to reclaim the resident pages of this process's read-only
// file mappings. Only a hint: nothing is lost, a page used again is read
// back. Returns the number of bytes advised (0 where the kernel cannot).
std::size_t pageOutReadOnlyFileMappings();

// Returns the allocator's free pages to the system.
void trimHeap();

}  // namespace ProcessMemory

}  // namespace ovra
