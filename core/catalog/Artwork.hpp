#pragma once
// One work of art in the catalog, with its English texts. Japanese texts live
// in the language overlay and are looked up through the catalog.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ArtColor.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkLicense.hpp"
#include "catalog/ArtworkOrientation.hpp"
#include "catalog/ClosedRange.hpp"
#include "catalog/DayDate.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"
#include "support/Url.hpp"
#include "catalog/VisualStats.hpp"

namespace ovra {

// Fields are stored exactly as given: sizes, identifiers and texts are not
// validated.
struct Artwork {
    std::string id;
    std::string title;
    std::string artistId;
    Movement movement = Movement::renaissance;
    std::vector<Theme> themes;
    std::vector<ArtworkAttribute> attributes;
    std::string displayYear;
    std::optional<DayDate> preciseCreationDate;
    std::optional<std::string> medium;
    std::string description;
    std::string museumId;
    Url imageURL;
    Url thumbnailURL;
    std::int64_t imageWidth = 0;
    std::int64_t imageHeight = 0;
    std::optional<std::int64_t> imageRevision;
    std::optional<Url> sourcePageURL;
    std::string attribution;
    ArtworkLicense license = ArtworkLicense::publicDomain;
    bool isSensitive = false;  // JSON key "sensitive"
    std::optional<VisualStats> visual;

    // Width over height when both are above zero, otherwise exactly 1.
    double aspectRatio() const;
    ArtworkOrientation orientation() const;
    // |aspectRatio() - screenAspectRatio| <= tolerance.
    bool fitsScreen(double screenAspectRatio, double tolerance) const;
    // Smallest to largest number written in displayYear with three or more
    // decimal digits; nothing when there is none.
    std::optional<ClosedRange<std::int64_t>> documentedCreationYearRange() const;
    // Colour families from the image statistics; empty without them.
    ArtColorSet colors() const;

    bool operator==(const Artwork&) const = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::Artwork> {
    std::size_t operator()(const ovra::Artwork& artwork) const noexcept;
};
