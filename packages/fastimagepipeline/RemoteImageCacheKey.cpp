#include "fastimagepipeline/RemoteImageCacheKey.hpp"

#include <charconv>
#include <limits>

namespace ovra {

std::string RemoteImageCacheKey::stringValue() const {
    std::string text;
    text.reserve(itemID.size() + rendition.rawValue.size() + 24);
    text += itemID;
    text += '#';
    text += rendition.rawValue;
    text += '#';
    text += std::to_string(sizeBucket);
    return text;
}

namespace {

// Optional sign followed by one or more ASCII digits, within signed 64 bits.
std::optional<std::int64_t> parseBucket(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Accumulate as a negative number so that the minimum value fits.
    std::int64_t value = 0;
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    for (char c : text) {
        const int digit = c - '0';
        if (value < (minimum + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative) return value;
    if (value == minimum) return std::nullopt;
    return -value;
}

}  // namespace

std::optional<RemoteImageCacheKey> RemoteImageCacheKey::fromStringValue(std::string_view text) {
    const std::size_t last = text.rfind('#');
    if (last == std::string_view::npos || last == 0) return std::nullopt;
    const std::size_t middle = text.rfind('#', last - 1);
    if (middle == std::string_view::npos) return std::nullopt;
    const auto bucket = parseBucket(text.substr(last + 1));
    if (!bucket) return std::nullopt;
    RemoteImageCacheKey key;
    key.itemID = std::string(text.substr(0, middle));
    key.rendition.rawValue = std::string(text.substr(middle + 1, last - middle - 1));
    key.sizeBucket = *bucket;
    return key;
}

}  // namespace ovra
