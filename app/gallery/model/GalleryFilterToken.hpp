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
    enum class Kind { artist, theme, attribute, movement, color, fitsScreen, hasGuide };

    static GalleryFilterToken artist(std::string id) {
        return GalleryFilterToken(Payload(std::in_place_index<0>, std::move(id)));
    }
    static GalleryFilterToken of(Theme value) { return GalleryFilterToken(value); }
    static GalleryFilterToken of(ArtworkAttribute value) { return GalleryFilterToken(value); }
    static GalleryFilterToken of(Movement value) { return GalleryFilterToken(value); }
    static GalleryFilterToken of(ArtColor value) { return GalleryFilterToken(value); }
    static GalleryFilterToken fitsScreen() { return GalleryFilterToken(FitsScreen{}); }
    static GalleryFilterToken hasGuide() { return GalleryFilterToken(HasGuide{}); }

    static std::vector<GalleryFilterToken> tokens(const ArtworkFilter& filter);

    Kind kind() const { return static_cast<Kind>(payload_.index()); }
    // "artist:<id>", "theme:<raw>", … , "fits", "guide".
    std::string id() const;
    std::string title(const ArtworkCatalog& catalog, AppLanguage language) const;
    // The filter without this token's condition.
    ArtworkFilter removedFrom(const ArtworkFilter& filter) const;

    // Same case and same payload.
    bool operator==(const GalleryFilterToken&) const = default;

private:
    struct FitsScreen {
        bool operator==(const FitsScreen&) const = default;
    };
    struct HasGuide {
        bool operator==(const HasGuide&) const = default;
    };
    // One alternative per `Kind`, in its order; the artist's is its id.
    using Payload = std::variant<std::string, Theme, ArtworkAttribute, Movement, ArtColor, FitsScreen, HasGuide>;
    static_assert(std::variant_size_v<Payload> == static_cast<std::size_t>(Kind::hasGuide) + 1);

    explicit GalleryFilterToken(Payload payload) : payload_(std::move(payload)) {}

    Payload payload_;
};

}  // namespace ovra
