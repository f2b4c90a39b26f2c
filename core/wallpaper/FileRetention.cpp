#include "wallpaper/FileRetention.hpp"

#include <algorithm>

namespace ovra::FileRetention {
namespace {

bool newerFirst(const DatedFile& a, const DatedFile& b) {
    if (a.modificationDate != b.modificationDate) return a.modificationDate > b.modificationDate;
    return a.url.native() < b.url.native();
}

std::vector<DatedFile> newestFirst(std::vector<DatedFile> files) {
    std::stable_sort(files.begin(), files.end(), newerFirst);
    return files;
}

std::filesystem::path standardized(const std::filesystem::path& path) {
    auto normal = path.lexically_normal();
    // "folder/" and "folder" name the same entry.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

}  // namespace

std::optional<std::filesystem::path> newest(const std::vector<DatedFile>& files) {
    if (files.empty()) return std::nullopt;
    return std::min_element(files.begin(), files.end(), newerFirst)->url;
}

std::vector<std::filesystem::path> filesToRemove(const std::vector<DatedFile>& files,
                                                 const std::filesystem::path& current, long long retaining) {
    const auto currentPath = standardized(current);
    long long kept = 0;
    const long long limit = std::max(retaining, 0LL);
    std::vector<std::filesystem::path> removed;
    for (const auto& file : newestFirst(files)) {
        if (standardized(file.url) == currentPath) continue;
        if (kept < limit) {
            ++kept;
            continue;
        }
        removed.push_back(file.url);
    }
    return removed;
}

}  // namespace ovra::FileRetention
