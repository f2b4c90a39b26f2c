#include "gallery/model/ArtworkCardText.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/DisplayYearPhrase.hpp"

namespace ovra {

ArtworkCardText ArtworkCardText::make(std::string title, const std::optional<std::string>& artist,
                                      const std::optional<std::string>& year) {
    std::string caption;
    for (const auto* part : {&artist, &year}) {
        if (!*part || (*part)->empty()) continue;
        if (!caption.empty()) caption += " \u00B7 ";
        caption += **part;
    }
    return {std::move(title), std::move(caption)};
}

ArtworkCardText ArtworkCardText::of(const Artwork& artwork, const ArtworkCatalog& catalog, AppLanguage language) {
    std::optional<std::string> artist;
    if (const Artist* found = catalog.artist(artwork)) artist = catalog.displayName(*found, language);
    return make(catalog.title(artwork, language), artist, cardtext::yearText(artwork, language));
}

namespace cardtext {

std::string yearText(const Artwork& artwork, AppLanguage language) {
    if (language == AppLanguage::english) return artwork.displayYear;
    if (auto phrase = DisplayYearPhrase::japanese(artwork.displayYear); phrase && !phrase->empty()) return *phrase;
    return "制作年不明";
}

std::string titleLine(const Artwork& artwork, const ArtworkCatalog& catalog, AppLanguage language) {
    std::string line = catalog.title(artwork, language);
    if (const Artist* found = catalog.artist(artwork)) line += " (" + catalog.displayName(*found, language) + ")";
    return line;
}

std::string accessibleLabel(const Artwork& artwork, const ArtworkCatalog& catalog, AppLanguage language) {
    return titleLine(artwork, catalog, language) + ", " + yearText(artwork, language);
}

}  // namespace cardtext
}  // namespace ovra
