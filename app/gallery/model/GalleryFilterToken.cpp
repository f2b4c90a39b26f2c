#include "gallery/model/GalleryFilterToken.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "support/Enum.hpp"

namespace ovra {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

template <class E>
void appendSet(std::vector<GalleryFilterToken>& out, const EnumSet<E>& set) {
    for (E value : allCases<E>())
        if (set.contains(value)) out.emplace_back(value);
}

}  // namespace

std::vector<GalleryFilterToken> GalleryFilterToken::tokens(const ArtworkFilter& filter) {
    std::vector<GalleryFilterToken> out;
    for (const auto& id : filter.artistIds) out.emplace_back(Artist{id});  // std::set: ascending ids
    appendSet(out, filter.themes);
    appendSet(out, filter.attributes);
    appendSet(out, filter.movements);
    appendSet(out, filter.colors);
    if (filter.fitsScreenOnly) out.emplace_back(FitsScreen{});
    if (filter.hasGuideOnly) out.emplace_back(HasGuide{});
    return out;
}

std::string GalleryFilterToken::id() const {
    return std::visit(Overloaded{
                          [](const Artist& a) { return "artist:" + a.id; },
                          [](Theme v) { return "theme:" + std::string(rawValue(v)); },
                          [](ArtworkAttribute v) { return "attribute:" + std::string(rawValue(v)); },
                          [](Movement v) { return "movement:" + std::string(rawValue(v)); },
                          [](ArtColor v) { return "color:" + std::string(rawValue(v)); },
                          [](FitsScreen) { return std::string("fits"); },
                          [](HasGuide) { return std::string("guide"); },
                      },
                      value_);
}

std::string GalleryFilterToken::title(const ArtworkCatalog& catalog, AppLanguage language) const {
    const bool ja = language == AppLanguage::japanese;
    return std::visit(Overloaded{
                          [&](const Artist& a) {
                              const auto& artists = catalog.artistsById();
                              if (auto found = artists.find(a.id); found != artists.end())
                                  return catalog.displayName(found->second, language);
                              return std::string(ja ? "画家" : "Artist");
                          },
                          [&](Theme v) { return std::string(displayName(v, language)); },
                          [&](ArtworkAttribute v) { return std::string(displayName(v, language)); },
                          [&](Movement v) { return std::string(displayName(v, language)); },
                          [&](ArtColor v) { return std::string(displayName(v, language)); },
                          [&](FitsScreen) { return std::string(ja ? "最適サイズ" : "Fits your screen"); },
                          [&](HasGuide) { return std::string(ja ? "ガイドあり" : "With guide"); },
                      },
                      value_);
}

ArtworkFilter GalleryFilterToken::removedFrom(const ArtworkFilter& filter) const {
    return std::visit(Overloaded{
                          [&](const Artist& a) { return filter.removingArtist(a.id); },
                          [&](FitsScreen) { return filter.withFitsScreenOnly(false); },
                          [&](HasGuide) { return filter.withHasGuideOnly(false); },
                          [&](auto v) { return filter.removing(v); },
                      },
                      value_);
}

}  // namespace ovra
