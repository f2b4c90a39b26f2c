#pragma once
// One entry of a folder with its content-modification date.

#include <filesystem>
#include <optional>
#include <vector>

#include "wallpaper/Calendar.hpp"

namespace ovra {

struct DatedFile {
    std::filesystem::path url;
    Instant modificationDate;

    bool operator==(const DatedFile&) const = default;

    // The date given to an entry whose date cannot be read: earlier than any
    // other, so such entries sort as the oldest.
    static constexpr Instant distantPast() { return Instant::min(); }

    // The folder's direct entries, hidden ones (names beginning with ".")
    // left out, files and folders alike, in listing order. None when the
    // folder cannot be listed.
    static std::optional<std::vector<DatedFile>> contents(const std::filesystem::path& folder);
};

}  // namespace ovra
