#pragma once
// Deterministic synthetic catalogs for benchmarks.
//
// The same artwork count always gives the same bytes. Texts have the lengths
// of real catalog entries (titles of a few words, descriptions of a few
// sentences, biographies of a paragraph), a share of them carry accented
// letters, and every record uses the real vocabularies, so the data exercises
// the same decoding and search paths as the bundled catalog.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ovra {
class ArtworkCatalog;
}

namespace ovra::bench {

// The catalog file ("artists", "museums", "artworks") with `artworkCount`
// artworks, about one artist per 20 artworks and one museum per 60.
std::string syntheticCatalogJson(std::size_t artworkCount);

// The Japanese overlay for the catalog of the same count: titles for most
// artworks, descriptions for half of them, names and biographies for most
// artists and names for every museum.
std::string syntheticOverlayJson(std::size_t artworkCount);

// Decodes a catalog file and a Japanese overlay and builds the catalog, as
// the bundle loader does (an overlay that does not decode is left out).
std::shared_ptr<const ArtworkCatalog> syntheticCatalogFromJson(std::string_view catalogJson,
                                                               std::string_view overlayJson);

// The catalog of `artworkCount` artworks with its Japanese overlay.
std::shared_ptr<const ArtworkCatalog> syntheticCatalog(std::size_t artworkCount);

// A word that occurs in many synthetic titles, and one that occurs in none.
inline constexpr const char* syntheticCommonTitleWord = "garden";
inline constexpr const char* syntheticMissingWord = "zyzzogeton";

}  // namespace ovra::bench
