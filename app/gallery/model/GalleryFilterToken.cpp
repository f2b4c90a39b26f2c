#include "gallery/model/GalleryFilterToken.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "support/Enum.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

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
    // Indexed by `Kind` for the four catalogue enumerations.
    static constexpr std::string_view prefixes[] = {"artist:", "theme:", "attribute:", "movement:", "color:"};
    return std::visit(
        Overloaded{
            [](const std::string& artistID) { return "artist:" + artistID; },
            [](FitsScreen) { return std::string("fits"); },
            [](HasGuide) { return std::string("guide"); },
            [this](auto value) { return std::string(prefixes[payload_.index()]) + std::string(rawValue(value)); },
        },
        payload_);
}

std::string GalleryFilterToken::title(const ArtworkCatalog& catalog, AppLanguage language) const {
    const bool ja = language == AppLanguage::japanese;
    return std::visit(Overloaded{
                          [&](const std::string& artistID) {
                              const auto& artists = catalog.artistsById();
                              if (auto found = artists.find(artistID); found != artists.end())
                                  return catalog.displayName(found->second, language);
                              return std::string(localized(AppText::facetArtist, ja));
                          },
                          [&](FitsScreen) { return std::string(localized(AppText::filterFitsScreen, ja)); },
                          [&](HasGuide) { return std::string(localized(AppText::filterWithGuide, ja)); },
                          [&](auto value) { return std::string(displayName(value, language)); },
                      },
                      payload_);
}

ArtworkFilter GalleryFilterToken::removedFrom(const ArtworkFilter& filter) const {
    return std::visit(Overloaded{
                          [&](const std::string& artistID) { return filter.removingArtist(artistID); },
                          [&](FitsScreen) { return filter.withFitsScreenOnly(false); },
                          [&](HasGuide) { return filter.withHasGuideOnly(false); },
                          [&](auto value) { return filter.removing(value); },
                      },
                      payload_);
}

}  // namespace ovra
