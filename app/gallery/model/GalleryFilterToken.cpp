#include "gallery/model/GalleryFilterToken.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "support/Enum.hpp"

namespace ovra {

GalleryFilterToken GalleryFilterToken::artist(std::string id) {
    GalleryFilterToken token(Kind::artist);
    token.artistID_ = std::move(id);
    return token;
}

GalleryFilterToken GalleryFilterToken::of(Theme value) {
    GalleryFilterToken token(Kind::theme);
    token.theme_ = value;
    return token;
}

GalleryFilterToken GalleryFilterToken::of(ArtworkAttribute value) {
    GalleryFilterToken token(Kind::attribute);
    token.attribute_ = value;
    return token;
}

GalleryFilterToken GalleryFilterToken::of(Movement value) {
    GalleryFilterToken token(Kind::movement);
    token.movement_ = value;
    return token;
}

GalleryFilterToken GalleryFilterToken::of(ArtColor value) {
    GalleryFilterToken token(Kind::color);
    token.color_ = value;
    return token;
}

namespace {

template <class E>
void appendSet(std::vector<GalleryFilterToken>& out, const EnumSet<E>& set) {
    for (E value : allCases<E>())
        if (set.contains(value)) out.push_back(GalleryFilterToken::of(value));
}

}  // namespace

std::vector<GalleryFilterToken> GalleryFilterToken::tokens(const ArtworkFilter& filter) {
    std::vector<GalleryFilterToken> out;
    for (const auto& id : filter.artistIds) out.push_back(artist(id));  // std::set: ascending ids
    appendSet(out, filter.themes);
    appendSet(out, filter.attributes);
    appendSet(out, filter.movements);
    appendSet(out, filter.colors);
    if (filter.fitsScreenOnly) out.push_back(fitsScreen());
    if (filter.hasGuideOnly) out.push_back(hasGuide());
    return out;
}

std::string GalleryFilterToken::id() const {
    switch (kind_) {
    case Kind::artist: return "artist:" + artistID_;
    case Kind::theme: return "theme:" + std::string(rawValue(theme_));
    case Kind::attribute: return "attribute:" + std::string(rawValue(attribute_));
    case Kind::movement: return "movement:" + std::string(rawValue(movement_));
    case Kind::color: return "color:" + std::string(rawValue(color_));
    case Kind::fitsScreen: return "fits";
    case Kind::hasGuide: return "guide";
    }
    return {};
}

std::string GalleryFilterToken::title(const ArtworkCatalog& catalog, AppLanguage language) const {
    const bool ja = language == AppLanguage::japanese;
    switch (kind_) {
    case Kind::artist: {
        const auto& artists = catalog.artistsById();
        if (auto found = artists.find(artistID_); found != artists.end())
            return catalog.displayName(found->second, language);
        return ja ? "画家" : "Artist";
    }
    case Kind::theme: return std::string(displayName(theme_, language));
    case Kind::attribute: return std::string(displayName(attribute_, language));
    case Kind::movement: return std::string(displayName(movement_, language));
    case Kind::color: return std::string(displayName(color_, language));
    case Kind::fitsScreen: return ja ? "最適サイズ" : "Fits your screen";
    case Kind::hasGuide: return ja ? "ガイドあり" : "With guide";
    }
    return {};
}

ArtworkFilter GalleryFilterToken::removedFrom(const ArtworkFilter& filter) const {
    switch (kind_) {
    case Kind::artist: return filter.removingArtist(artistID_);
    case Kind::theme: return filter.removing(theme_);
    case Kind::attribute: return filter.removing(attribute_);
    case Kind::movement: return filter.removing(movement_);
    case Kind::color: return filter.removing(color_);
    case Kind::fitsScreen: return filter.withFitsScreenOnly(false);
    case Kind::hasGuide: return filter.withHasGuideOnly(false);
    }
    return filter;
}

}  // namespace ovra
