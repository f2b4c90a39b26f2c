#pragma once
// One removable chip per active condition of the gallery filter, in a fixed
// order: artists by id, then themes, attributes, movements and colours in
// their declaration order, then the fits-screen and guide flags.

#include <string>
#include <variant>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtColor.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"

namespace ovra {

class ArtworkCatalog;

class GalleryFilterToken {
public:
    struct Artist {
        std::string id;
        bool operator==(const Artist&) const = default;
    };
    struct FitsScreen {
        bool operator==(const FitsScreen&) const = default;
    };
    struct HasGuide {
        bool operator==(const HasGuide&) const = default;
    };
    using Value = std::variant<Artist, Theme, ArtworkAttribute, Movement, ArtColor, FitsScreen, HasGuide>;

    explicit GalleryFilterToken(Value value) : value_(std::move(value)) {}

    static std::vector<GalleryFilterToken> tokens(const ArtworkFilter& filter);

    const Value& value() const { return value_; }
    // "artist:<id>", "theme:<raw>", … , "fits", "guide".
    std::string id() const;
    std::string title(const ArtworkCatalog& catalog, AppLanguage language) const;
    // The filter without this token's condition.
    ArtworkFilter removedFrom(const ArtworkFilter& filter) const;

    bool operator==(const GalleryFilterToken&) const = default;

private:
    Value value_;
};

}  // namespace ovra
