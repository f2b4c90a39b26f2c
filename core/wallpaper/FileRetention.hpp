#pragma once
// Which files of a folder of applied pictures to keep: the current one and the
// newest others.

#include <filesystem>
#include <optional>
#include <vector>

#include "wallpaper/DatedFile.hpp"

namespace ovra::FileRetention {

// The first entry in newest-first order (a later date first, equal dates by
// path ascending); none for an empty list.
std::optional<std::filesystem::path> newest(const std::vector<DatedFile>& files);

// The entries to delete, newest first: all but the current file (matched by
// its path with "." and ".." components resolved) and the `retaining` newest
// others. A negative count keeps none.
std::vector<std::filesystem::path> filesToRemove(const std::vector<DatedFile>& files,
                                                 const std::filesystem::path& current, long long retaining);

}  // namespace ovra::FileRetention
