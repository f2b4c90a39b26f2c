#include "images/WikimediaThumbnailURL.hpp"

#include <string>

#include "images/Digest.hpp"

namespace ovra::WikimediaThumbnailURL {

namespace {

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

std::string encodePath(std::string_view path) { return percentEncode(path, "!$&'()*+,;=:@/"); }

std::optional<Url> make(std::string_view filename, std::int64_t width) {
    if (width < 1) return std::nullopt;
    std::string name(filename);
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    if (name.empty() || name.find('/') != std::string::npos) return std::nullopt;
    const std::string digest = MD5::hexDigest(name);
    std::string scaled = std::to_string(width) + "px-" + name;
    if (endsWithIgnoringCase(name, ".tif") || endsWithIgnoringCase(name, ".tiff")) scaled += ".jpg";
    const std::string path =
        "/wikipedia/commons/thumb/" + digest.substr(0, 1) + "/" + digest.substr(0, 2) + "/" + name + "/" + scaled;
    return Url::parse("https://" + std::string(uploadHost) + encodePath(path));
}

}  // namespace ovra::WikimediaThumbnailURL
