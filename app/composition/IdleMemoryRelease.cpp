#include "composition/IdleMemoryRelease.hpp"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace ovra {

IdleMemoryRelease::IdleMemoryRelease(Actions actions, DelayedCall delayedCall)
    : actions_(std::move(actions)), delayedCall_(std::move(delayedCall))
{
}

IdleMemoryRelease::~IdleMemoryRelease() { cancelPending(); }

void IdleMemoryRelease::cancelPending()
{
    if (cancelQuietSpell_) std::exchange(cancelQuietSpell_, nullptr)();
}

void IdleMemoryRelease::windowOpened() { cancelPending(); }

void IdleMemoryRelease::windowClosed()
{
    cancelPending();
    if (actions_.releaseCaches) actions_.releaseCaches();
    if (actions_.trimHeap) actions_.trimHeap();
    if (!delayedCall_) return;
    cancelQuietSpell_ = delayedCall_(quietSpell, [this] {
        cancelQuietSpell_ = nullptr;
        if (actions_.trimHeap) actions_.trimHeap();
        if (actions_.pageOutUnusedFilePages) actions_.pageOutUnusedFilePages();
    });
}

namespace ProcessMemory {

namespace {

bool parseHex(std::string_view text, std::uintptr_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::vector<Range> readOnlyFileMappings(std::string_view maps)
{
    // Each line: "begin-end perms offset dev inode [path]".
    std::vector<Range> ranges;
    while (!maps.empty()) {
        const std::size_t newline = maps.find('\n');
        std::string_view line = maps.substr(0, newline);
        maps = newline == std::string_view::npos ? std::string_view() : maps.substr(newline + 1);

        std::string_view fields[6];
        std::size_t count = 0;
        while (count < 6) {
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            if (count == 5) {  // the path may hold spaces
                fields[count++] = line;
                break;
            }
            const std::size_t stop = line.find(' ');
            fields[count++] = line.substr(0, stop);
            line = stop == std::string_view::npos ? std::string_view() : line.substr(stop);
        }
        if (count < 6 || fields[5].empty() || fields[5].front() != '/') continue;  // anonymous or the kernel's
        const std::string_view perms = fields[1];
        if (perms.size() < 2 || perms[0] != 'r' || perms[1] != '-') continue;  // writable: left alone
        const std::string_view span = fields[0];
        const std::size_t dash = span.find('-');
        Range range;
        if (dash == std::string_view::npos || !parseHex(span.substr(0, dash), range.begin) ||
            !parseHex(span.substr(dash + 1), range.end) || range.end <= range.begin)
            continue;
        ranges.push_back(range);
    }
    return ranges;
}

std::size_t pageOutReadOnlyFileMappings()
{
#if defined(__linux__) && defined(MADV_PAGEOUT)
    std::ifstream file("/proc/self/maps");
    if (!file) return 0;
    std::stringstream text;
    text << file.rdbuf();
    const std::string maps = text.str();
    std::size_t advised = 0;
    for (const Range& range : readOnlyFileMappings(maps)) {
        if (madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_PAGEOUT) == 0)
            advised += range.end - range.begin;
    }
    return advised;
#else
    return 0;
#endif
}

void trimHeap()
{
#if defined(__linux__) && defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace ProcessMemory

}  // namespace ovra
