#pragma once
// Small builders and generators shared by the wallpaper tests.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "catalog/Artwork.hpp"

namespace ovra::wallpapertest {

// A well-described artwork of the given size (metadata score 1, no image statistics).
inline Artwork artwork(std::string id, std::int64_t width = 3000, std::int64_t height = 2000) {
    Artwork a;
    a.id = std::move(id);
    a.title = a.id;
    a.artistId = "artist";
    a.displayYear = "1880";
    a.description = "A painting.";
    a.museumId = "museum";
    a.imageWidth = width;
    a.imageHeight = height;
    return a;
}

// Plays back fixed 64-bit words, then repeats the last one.
class ScriptedBits {
public:
    using result_type = std::uint64_t;
    explicit ScriptedBits(std::vector<std::uint64_t> words) : words_(std::move(words)) {}
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() {
        ++calls;
        const auto word = words_[std::min(next_, words_.size() - 1)];
        ++next_;
        return word;
    }
    std::size_t calls = 0;

private:
    std::vector<std::uint64_t> words_;
    std::size_t next_ = 0;
};

// The word whose draw from [0, 1) is the largest value below 1.
inline constexpr std::uint64_t highestWord = std::numeric_limits<std::uint64_t>::max();

}  // namespace ovra::wallpapertest
