#pragma once
// A place on the map for an artwork: where it was made or where it is held.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "content/LocalizedText.hpp"
#include "support/Enum.hpp"
#include "support/Url.hpp"

namespace ovra {

struct ArtworkPlace {
    enum class Kind { creation, collection };

    // How exact the coordinates are: a whole town, or one building.
    enum class Precision { city, building };

    std::string id;  // unique across all places
    Kind kind = Kind::creation;
    LocalizedText name;
    LocalizedText locality;
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    Precision precision = Precision::city;
    Url sourceURL;            // documents the place of this artwork or museum
    Url coordinateSourceURL;  // documents the coordinates

    // Both coordinates finite, |latitude| <= 90 and |longitude| <= 180.
    bool isValid() const;

    // "Made in" / "制作地" and "Collection" / "所蔵先".
    static std::string_view title(Kind kind, AppLanguage language);

    friend bool operator==(const ArtworkPlace&, const ArtworkPlace&) = default;
};

template <>
struct EnumTraits<ArtworkPlace::Kind> {
    static constexpr std::array<std::pair<ArtworkPlace::Kind, std::string_view>, 2> cases{{
        {ArtworkPlace::Kind::creation, "creation"},
        {ArtworkPlace::Kind::collection, "collection"},
    }};
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkPlace> {
    std::size_t operator()(const ovra::ArtworkPlace& place) const noexcept;
};
