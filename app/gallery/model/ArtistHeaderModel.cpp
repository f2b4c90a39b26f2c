#include "gallery/model/ArtistHeaderModel.hpp"

#include <optional>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/CatalogVocabulary.hpp"
#include "catalog/SourcePageTitle.hpp"
#include "localization/AppText.hpp"

namespace ovra {

std::string ArtistHeaderModel::yearsLabel(const ClosedRange<std::int64_t>& years) {
    if (years.lowerBound == years.upperBound) return std::to_string(years.lowerBound);
    return std::to_string(years.lowerBound) + "\u2013" + std::to_string(years.upperBound);
}

std::string ArtistHeaderModel::detailLine(const ArtistProfile& profile, AppLanguage language,
                                          const std::string& workCount) {
    std::optional<std::string> nationality;
    if (profile.artist.nationality) nationality = CatalogVocabulary::nationality(*profile.artist.nationality, language);
    std::optional<std::string> lifespan;
    if (std::string text = profile.artist.lifespan(); !text.empty()) lifespan = std::move(text);
    const auto first = joiningList(language, {nationality, lifespan});
    std::string second = workCount;
    if (profile.activeYears) second += " (" + yearsLabel(*profile.activeYears) + ")";
    if (!first || first->empty()) return second;
    return *first + " \u00B7 " + second;
}

std::string ArtistHeaderModel::sourceLabel(const Url& url, AppLanguage language) {
    return std::string(localized(AppText::sourceLabel, language)) + ": " + SourcePageTitle::resolved(url);
}

const Artwork* ArtistHeaderModel::portraitArtwork(const ArtHistoryArtistProfile* timelineProfile,
                                                  const ArtworkCatalog& catalog) {
    if (!timelineProfile) return nullptr;
    const auto& portrait = timelineProfile->portrait;
    switch (portrait.kind()) {
    case ArtHistoryPortrait::Kind::catalogArtwork: return catalog.artwork(portrait.artworkID());
    case ArtHistoryPortrait::Kind::remoteArtwork: return portrait.artwork() ? &*portrait.artwork() : nullptr;
    case ArtHistoryPortrait::Kind::unavailable: return nullptr;
    }
    return nullptr;
}

}  // namespace ovra
