#include "wallpaper/DatedFile.hpp"

#include <system_error>

namespace ovra {
namespace {

Instant readModificationDate(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const auto written = entry.last_write_time(error);
    if (error) return DatedFile::distantPast();
    // file_clock and system_clock differ only by a fixed epoch offset here;
    // a date outside system_clock's range counts as unreadable.
    using namespace std::chrono;
    const auto since = written.time_since_epoch();
    const auto offset = file_clock::to_sys(file_clock::time_point{}).time_since_epoch();
    const auto sinceSys = duration_cast<nanoseconds>(since);
    const auto offsetSys = duration_cast<nanoseconds>(offset);
    if ((offsetSys.count() > 0 && sinceSys.count() > nanoseconds::max().count() - offsetSys.count()) ||
        (offsetSys.count() < 0 && sinceSys.count() < nanoseconds::min().count() - offsetSys.count())) {
        return DatedFile::distantPast();
    }
    return Instant(duration_cast<Instant::duration>(sinceSys + offsetSys));
}

}  // namespace

std::optional<std::vector<DatedFile>> DatedFile::contents(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    std::vector<DatedFile> files;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        const auto& entry = *it;
        const auto name = entry.path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        files.push_back(DatedFile{entry.path(), readModificationDate(entry)});
    }
    if (error) return std::nullopt;
    return files;
}

}  // namespace ovra
