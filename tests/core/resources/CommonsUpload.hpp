#pragma once
// Image addresses on Wikimedia Commons, as the resource lints check them: an
// https upload address "/wikipedia/commons/x/xy/<file>" whose hash
// directories are the first digits of the MD5 of the file name.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "images/Digest.hpp"
#include "images/WikimediaThumbnailURL.hpp"
#include "support/Url.hpp"

namespace ovra::fixtures {

inline bool isLowerHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }

// The file name as Commons stores it: spaces as underscores, the first letter
// upper-case.
inline std::string commonsFileName(std::string name) {
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Problems with one image address, each starting with `where`; the decoded
// file name goes to `fileName` once the address has the right shape.
inline void checkCommonsUploadAddress(const std::string& where, const Url& url, std::string& fileName,
                                      std::vector<std::string>& problems) {
    if (url.lowercasedScheme() != "https" || url.lowercasedHost() != WikimediaThumbnailURL::uploadHost) {
        problems.push_back(where + " is not an https Commons upload address");
        return;
    }
    constexpr std::string_view prefix = "/wikipedia/commons/";
    const std::string_view path = url.path();
    // "/wikipedia/commons/" + "a/ab/" + name
    if (!path.starts_with(prefix) || path.size() <= prefix.size() + 5) {
        problems.push_back(where + " is not under /wikipedia/commons/x/xy/");
        return;
    }
    const std::string_view hashPart = path.substr(prefix.size(), 5);
    if (hashPart[1] != '/' || hashPart[4] != '/' || !isLowerHex(hashPart[0]) || !isLowerHex(hashPart[2]) ||
        !isLowerHex(hashPart[3]) || hashPart[0] != hashPart[2]) {
        problems.push_back(where + " has no hash directories x/xy/");
        return;
    }
    const std::string_view rest = path.substr(prefix.size() + 5);
    if (rest.find('/') != std::string_view::npos) {
        problems.push_back(where + " names a file below the hash directories");
        return;
    }
    fileName = commonsFileName(url.lastPathComponent());
    const std::string digest = MD5::hexDigest(fileName);
    if (hashPart.substr(2, 2) != std::string_view(digest).substr(0, 2)) {
        problems.push_back(where + " has hash directories " + std::string(hashPart.substr(0, 4)) +
                           " but the MD5 of the file name starts " + digest.substr(0, 2));
    }
}

}  // namespace ovra::fixtures
