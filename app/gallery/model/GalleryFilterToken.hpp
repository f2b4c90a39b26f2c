#pragma once
// One removable chip per active condition of the gallery filter, in a fixed
// order: artists by id, then themes, attributes, movements and colours in
// their declaration order, then the fits-screen and guide flags.

#include <string>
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

    static GalleryFilterToken artist(std::string id);
    static GalleryFilterToken of(Theme value);
    static GalleryFilterToken of(ArtworkAttribute value);
    static GalleryFilterToken of(Movement value);
    static GalleryFilterToken of(ArtColor value);
    static GalleryFilterToken fitsScreen() { return GalleryFilterToken(Kind::fitsScreen); }
    static GalleryFilterToken hasGuide() { return GalleryFilterToken(Kind::hasGuide); }

    static std::vector<GalleryFilterToken> tokens(const ArtworkFilter& filter);

    Kind kind() const { return kind_; }
    // "artist:<id>", "theme:<raw>", … , "fits", "guide".
    std::string id() const;
    std::string title(const ArtworkCatalog& catalog, AppLanguage language) const;
    // The filter without this token's condition.
    ArtworkFilter removedFrom(const ArtworkFilter& filter) const;

    // Same case and same payload.
    bool operator==(const GalleryFilterToken& other) const { return kind_ == other.kind_ && id() == other.id(); }

private:
    explicit GalleryFilterToken(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string artistID_;
    Theme theme_{};
    ArtworkAttribute attribute_{};
    Movement movement_{};
    ArtColor color_{};
};

}  // namespace ovra
