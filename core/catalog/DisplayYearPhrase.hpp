#pragma once
// Japanese renderings of the free-text English dates that artworks carry.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

struct DisplayYearPhrase {
    // The Japanese form of an English display year. Nothing when the text says
    // the work is undated; the input unchanged when its shape is not known or
    // when, trimmed, it is longer than `maxLength` bytes.
    static std::optional<std::string> japanese(std::string_view displayYear);

    static constexpr std::size_t maxLength = 200;
};

}  // namespace ovra
