#pragma once
// What the artist header above the gallery says: the detail line
// (nationality, lifespan, number of works, active years), the label of the
// biography's source and which artwork gives the round portrait.

#include <cstdint>
#include <string>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtistProfile.hpp"

namespace ovra {

class ArtworkCatalog;
struct ArtHistoryArtistProfile;
struct Artwork;
class Url;

struct ArtistHeaderModel {
    // "1872" for a single year, else "1872–1926".
    static std::string yearsLabel(const ClosedRange<std::int64_t>& years);
    // `workCount` is the string table's "N works" text for the count.
    static std::string detailLine(const ArtistProfile& profile, AppLanguage language, const std::string& workCount);
    // `AppText::sourceLabel`, a colon and the page title.
    static std::string sourceLabel(const Url& url, AppLanguage language);
    // The portrait's artwork from the artist's timeline profile: none without
    // a profile, for an unavailable portrait or an id the catalog lacks.
    static const Artwork* portraitArtwork(const ArtHistoryArtistProfile* timelineProfile,
                                          const ArtworkCatalog& catalog);
};

}  // namespace ovra
