#pragma once
// A point of interest on the picture of an artwork, with its texts.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "content/LocalizedText.hpp"

namespace ovra {

struct ArtworkHighlight {
    using LocalizedText = ovra::LocalizedText;

    std::string id;  // the name by which sources cite the highlight
    double x = 0;    // fraction of the image's width, from the left edge
    double y = 0;    // fraction of the image's height, from the top edge
    LocalizedText title;
    std::optional<LocalizedText> observation;
    LocalizedText detail;  // the commentary
    std::optional<LocalizedText> question;
    std::optional<std::string> region;

    friend bool operator==(const ArtworkHighlight&, const ArtworkHighlight&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkHighlight> {
    std::size_t operator()(const ovra::ArtworkHighlight& highlight) const noexcept;
};
