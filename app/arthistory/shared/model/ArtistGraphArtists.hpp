#pragma once
// How an artist of the art-history screens is named, captioned, ordered and
// pictured: the timeline and the graph ask here, so both show the same face
// and the same name for an artist. Pure functions over the catalog in use,
// the curated timeline and the graph's artists (in the graph's node order).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/shared/model/ArtistFaceBundle.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

// The artwork that shows an artist's face and where the face square lies.
struct ArtistFace {
    Artwork artwork;
    ArtistFaceAnchor anchor = ArtistFaceAnchor::center;
    bool operator==(const ArtistFace&) const = default;
};

// A face for one artist of the graph.
struct ArtistGraphFace {
    std::string artistID;
    Artwork artwork;
    ArtistFaceAnchor anchor = ArtistFaceAnchor::center;
    bool operator==(const ArtistGraphFace&) const = default;
};

namespace ArtistGraphArtists {

// The curated portrait (catalog artwork in this catalog, or the carried
// remote artwork) at the top; else the featured artwork, else the artist's
// first catalog artwork in file order, both at the centre; else none.
std::optional<ArtistFace> faceArtwork(const ArtHistoryArtistProfile& profile, const ArtworkCatalog& catalog);

// The catalog's display name in the language, or the id itself.
std::string name(std::string_view artistID, const ArtworkCatalog& catalog, AppLanguage language);

// The curated short name in the language, else name().
std::string shortName(std::string_view artistID, const ArtworkCatalog& catalog, AppLanguage language,
                      const ArtHistoryTimeline& timeline = ArtHistoryTimeline::curated());

// The catalog's ranked artists among `artistIDs` first, then the graph's
// artists in node order; ids in neither are dropped, repeats listed once.
std::vector<std::string> ranked(const std::vector<std::string>& artistIDs, const ArtworkCatalog& catalog,
                                const std::vector<std::string>& graphArtistIDs);

// Every graph artist's display name.
std::unordered_map<std::string, std::string> names(const std::vector<std::string>& graphArtistIDs,
                                                   const ArtworkCatalog& catalog, AppLanguage language);

// "1840–1926 · Impressionism", or the movement alone without a sound lifespan.
std::string caption(const ArtHistoryArtistProfile& profile, const ArtworkCatalog& catalog, AppLanguage language);

// The faces of the graph's artists that have a profile and a face, in node order.
std::vector<ArtistGraphFace> faces(const ArtworkCatalog& catalog, const std::vector<std::string>& graphArtistIDs,
                                   const ArtHistoryTimeline& timeline = ArtHistoryTimeline::curated());

}  // namespace ArtistGraphArtists

}  // namespace ovra
