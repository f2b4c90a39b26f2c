#include "detail/model/DetailInfoText.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogVocabulary.hpp"
#include "catalog/SourcePageTitle.hpp"
#include "ui/model/ArtworkYearText.hpp"
#include "localization/AppText.hpp"

namespace ovra {

ArtworkRightsLine ArtworkRightsLine::make(const ArtworkCatalog& catalog, const Artwork& artwork, AppLanguage language) {
    ArtworkRightsLine line;
    line.attribution = catalog.displayAttribution(artwork, language);
    if (artwork.sourcePageURL)
        line.link = Link{SourcePageTitle::resolved(*artwork.sourcePageURL), *artwork.sourcePageURL};
    return line;
}

namespace DetailInfoText {

std::optional<std::string> metadataDetail(const Artwork& artwork, AppLanguage language) {
    std::optional<std::string> medium;
    if (artwork.medium) medium = CatalogVocabulary::medium(*artwork.medium, language);
    return joiningList(language, {artworkYearText(artwork.displayYear, language), medium});
}

std::string movementLead(bool hasDetail, AppLanguage language) {
    if (!hasDetail) return {};
    return localized(AppText::listSeparator, language);
}

std::optional<std::string> artistDetail(const Artist& artist, AppLanguage language) {
    std::optional<std::string> nationality;
    if (artist.nationality) nationality = CatalogVocabulary::nationality(*artist.nationality, language);
    std::optional<std::string> lifespan;
    if (std::string span = artist.lifespan(); !span.empty()) lifespan = span;
    return joiningList(language, {nationality, lifespan});
}

std::string displayedTitle(const std::string& title, AppLanguage language) {
    return localized(AppText::titleOpeningMark, language) + title + localized(AppText::titleClosingMark, language);
}

std::string relatedMetadata(const ArtworkCatalog& catalog, const Artwork& artwork, AppLanguage language) {
    std::string out;
    if (const Artist* artist = catalog.artist(artwork)) {
        out = catalog.displayName(*artist, language);
    }
    const std::string year = artworkYearText(artwork.displayYear, language);
    if (!out.empty() && !year.empty()) out += ArtworkRightsLine::separator;
    out += year;
    return out;
}

std::string sourceByline(const std::string& publisher, const std::string& basisLabel) {
    return publisher + ArtworkRightsLine::separator + basisLabel;
}

std::string relationSourceLabel(const std::string& publisher, const std::string& title) {
    return publisher + ": " + title;
}

}  // namespace DetailInfoText

}  // namespace ovra
