#pragma once
// The editorial notes beside the bundle ("catalog-notes.md"), whose tables
// the resource lints read.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace ovra::fixtures {

inline std::filesystem::path notesOf(const std::filesystem::path& bundleDirectory) {
    return bundleDirectory.parent_path() / "catalog-notes.md";
}

// The first table under the first heading of the notes that contains
// `heading`: first column -> second column. The header row (its first cell
// `header`) and the rule below it are skipped.
inline std::map<std::string, std::string> notesTable(const std::string& notes, std::string_view heading,
                                                     std::string_view header) {
    std::map<std::string, std::string> listed;
    bool inSection = false;
    bool sawTable = false;
    std::size_t start = 0;
    while (start <= notes.size()) {
        std::size_t end = notes.find('\n', start);
        if (end == std::string::npos) end = notes.size();
        const std::string line = notes.substr(start, end - start);
        start = end + 1;
        if (line.starts_with("#")) {
            if (inSection && sawTable) break;
            inSection = line.find(heading) != std::string::npos;
            continue;
        }
        if (!inSection || !line.starts_with("|")) {
            if (inSection && sawTable) break;
            continue;
        }
        sawTable = true;
        // | id | reason |
        const std::size_t second = line.find('|', 1);
        if (second == std::string::npos) continue;
        const auto trim = [](std::string text) {
            const auto first = text.find_first_not_of(' ');
            const auto last = text.find_last_not_of(' ');
            return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
        };
        std::string id = trim(line.substr(1, second - 1));
        if (id.size() >= 2 && id.front() == '`' && id.back() == '`') id = id.substr(1, id.size() - 2);
        std::string reason = trim(line.substr(second + 1));
        if (reason.ends_with("|")) reason = trim(reason.substr(0, reason.size() - 1));
        if (id.empty() || id == header || id.starts_with("---")) continue;
        listed[id] = reason;
    }
    return listed;
}

}  // namespace ovra::fixtures
