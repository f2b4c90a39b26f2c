#include "gallery/model/ArtworkCardText.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "ui/model/ArtworkYearText.hpp"

namespace ovra {

ArtworkCardText ArtworkCardText::make(std::string title, const std::optional<std::string>& artist,
                                      const std::optional<std::string>& year) {
    std::string caption;
    for (const auto* part : {&artist, &year}) {
        if (!*part || (*part)->empty()) continue;
        if (!caption.empty()) caption += " \u00B7 ";
        caption += part == &year ? unbrokenYearText(**part) : **part;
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
    return artworkYearText(artwork.displayYear, language);
}

std::string titleLine(const Artwork& artwork, const ArtworkCatalog& catalog, AppLanguage language) {
    std::string line = catalog.title(artwork, language);
    if (const Artist* found = catalog.artist(artwork)) line += " (" + catalog.displayName(*found, language) + ")";
    return line;
}

std::string accessibleLabel(const Artwork& artwork, const ArtworkCatalog& catalog, AppLanguage language) {
    std::string label = titleLine(artwork, catalog, language);
    const std::string year = yearText(artwork, language);
    if (!year.empty()) label += ", " + year;
    return label;
}

}  // namespace cardtext
}  // namespace ovra
