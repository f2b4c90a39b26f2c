#pragma once
// Large blocks that are filled right after they are allocated (a file read
// whole, a list of records reserved at once) ask the system for large pages:
// one fault then maps two megabytes instead of four kilobytes, which is most
// of the cost of filling fresh memory. Small blocks are left alone.

#include <cstddef>

namespace ovra {

// Blocks smaller than this are left as they are.
inline constexpr std::size_t largePagesMinimumBytes = std::size_t{8} << 20;

// Advises large pages for the whole pages inside [data, data + size), before
// they are first written. Only a hint: nothing changes in what the memory
// holds, and systems without the advice ignore it.
void adviseLargePages(void* data, std::size_t size);

}  // namespace ovra
