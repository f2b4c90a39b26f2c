#pragma once
// The shared, read-only catalog: artworks in catalog order, artists and
// museums by identifier, the language overlays, and everything derived from
// them once at construction. Only the search cache changes after that.
//
// A catalog is always owned by a std::shared_ptr<const ArtworkCatalog>; its
// identity is stable and callers may key caches on it. Lists of artworks are
// returned as pointers into the catalog, valid while the catalog lives: use
// them within one call. Whatever is kept longer is an identifier or a handle
// (handle()), which keeps the catalog alive.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtistProfile.hpp"
#include "catalog/ArtworkFacetCounts.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "catalog/ArtworkGalleryQueries.hpp"
#include "catalog/Artist.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkHandle.hpp"
#include "catalog/CatalogError.hpp"
#include "catalog/CatalogLocalization.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Museum.hpp"
#include "catalog/RebuildableIndex.hpp"
#include "catalog/RecentQueryCache.hpp"
#include "support/StringMap.hpp"
#include "catalog/Theme.hpp"
#include "support/LockIsolated.hpp"
#include "catalog/ScreenProfile.hpp"
#include "catalog/SelectionMode.hpp"

namespace ovra {

class ResourceBundle;

class ArtworkCatalog : public std::enable_shared_from_this<ArtworkCatalog> {
    struct Passkey {};

public:
    using CatalogError = ovra::CatalogError;
    using Localizations = std::map<AppLanguage, CatalogLocalization>;
    using ArtworkList = std::vector<const Artwork*>;

    struct RankedArtist {
        Artist artist;
        std::int64_t total = 0;
        bool operator==(const RankedArtist&) const = default;
    };

    struct AttributeGroup {
        ArtworkAttributeCategory category = ArtworkAttributeCategory::object;
        std::vector<ArtworkAttribute> attributes;
        bool operator==(const AttributeGroup&) const = default;
    };

    // The catalog file: three required arrays, read in this order.
    struct SeedFile {
        std::vector<Artist> artists;
        std::vector<Museum> museums;
        std::vector<Artwork> artworks;

        // Parses and decodes the whole file; one bad record fails it with a
        // json::JsonError naming the key path.
        static SeedFile decode(std::string_view bytes);
        bool operator==(const SeedFile&) const = default;
    };

    // Keeps the first artwork, artist and museum of each identifier and never
    // fails; any lists, empty ones included, give a catalog.
    static std::shared_ptr<const ArtworkCatalog> make(std::vector<Artwork> artworks, std::vector<Artist> artists,
                                                      std::vector<Museum> museums, Localizations localizations = {});

    // The process-wide catalog without artworks, artists, museums or overlays.
    static std::shared_ptr<const ArtworkCatalog> empty();

    // Reads "catalog.json" and the overlay of every language but English from
    // the core resource bundle. Throws CatalogError (resourceNotFound) when
    // the catalog file or the bundle is missing, std::system_error when the
    // file cannot be read and json::JsonError when it is not a valid catalog.
    // Overlay problems are never reported.
    static std::shared_ptr<const ArtworkCatalog> loadBundled();
    static std::shared_ptr<const ArtworkCatalog> load(const ResourceBundle& bundle);

    // Records.
    const std::vector<Artwork>& artworks() const { return artworks_; }
    const std::unordered_map<std::string_view, const Artwork*>& artworksById() const { return artworksById_; }
    const StringMap<Artist>& artistsById() const { return *artistsById_; }
    const StringMap<Museum>& museumsById() const { return *museumsById_; }
    const Localizations& localizations() const { return *localizations_; }

    const Artwork* artwork(std::string_view id) const;
    const Artist* artist(const Artwork& artwork) const;
    const Museum* museum(const Artwork& artwork) const;

    // Handles that keep this catalog alive. `artwork` and `artist` must
    // belong to this catalog (artworks(), artistsById() or a list from it).
    ArtworkHandle handle(const Artwork& artwork) const;
    ArtistHandle handle(const Artist& artist) const;
    // The handle of the artwork with this identifier; null when there is none.
    ArtworkHandle artworkHandle(std::string_view id) const;

    // Lists in catalog order.
    ArtworkList artworksByArtist(std::string_view artistId) const;
    ArtworkList artworksInMovement(Movement movement) const;
    ArtworkList artworksInTheme(Theme theme) const;
    // The pool of a selection: movement, theme and artist give the lookups
    // above, likes the artworks whose identifier is in `likedArtworkIds`,
    // recommended and the entire catalog every artwork.
    ArtworkList artworksMatching(const SelectionMode& mode,
                                 const std::unordered_set<std::string>& likedArtworkIds) const;

    // Vocabulary entries that occur in at least one artwork, in declaration
    // order, and artists with at least one artwork, most works first.
    const std::vector<Theme>& visibleThemes() const { return visibleThemes_; }
    const std::vector<ArtworkAttribute>& visibleAttributes() const { return visibleAttributes_; }
    const std::vector<AttributeGroup>& visibleAttributesByCategory() const { return visibleAttributesByCategory_; }
    const std::vector<Movement>& visibleMovements() const { return visibleMovements_; }
    const std::vector<RankedArtist>& rankedArtists() const { return rankedArtists_; }

    // Display texts: the overlay value of the language when it is present
    // (even when empty), otherwise the English text of the record.
    std::string title(const Artwork& artwork, AppLanguage language) const;
    std::string description(const Artwork& artwork, AppLanguage language) const;
    std::string displayName(const Artist& artist, AppLanguage language) const;
    std::string bio(const Artist& artist, AppLanguage language) const;
    std::optional<Url> bioSourceURL(const Artist& artist, AppLanguage language) const;
    std::string displayName(const Museum& museum, AppLanguage language) const;

    // This very object when no artwork is sensitive, otherwise the catalog
    // without the sensitive artworks (with its own derived lists). It is built
    // on the first call and kept: every call returns the same object.
    std::shared_ptr<const ArtworkCatalog> removingSensitiveArtworks() const;
    // Makes `visible` the catalog removingSensitiveArtworks() returns, so
    // that a catalog read again keeps handing out the visible catalog of an
    // earlier, equal one. Only before that catalog is built, and only when
    // `visible` holds exactly the artworks that are not sensitive, in order,
    // with equal artists, museums and overlays; otherwise the catalog is
    // built as usual. True when `visible` is now this catalog's visible
    // catalog.
    bool adoptVisibleCatalog(const std::shared_ptr<const ArtworkCatalog>& visible) const;
    // This object when showing sensitive artworks, otherwise
    // removingSensitiveArtworks().
    std::shared_ptr<const ArtworkCatalog> visible(bool showingSensitiveArtworks) const;

    // Artworks at least 1920 pixels wide whose aspect ratio is within 0.35 of
    // the screen's, best score first (equal scores keep catalog order).
    ArtworkList wallpaperCandidates(const ScreenProfile& screen) const;
    // The score that orders the wallpaper candidates: the wallpaper
    // suitability score itself.
    static double wallpaperCandidateScore(const Artwork& artwork, const ScreenProfile& screen);

    // Artworks whose title, artist name or museum name, in English or in any
    // overlay, contain every word of the query, ignoring case and diacritics,
    // in catalog order. A blank query gives every artwork. Safe to call from
    // several threads at once.
    ArtworkList search(std::string_view query) const;
    // Case- and diacritic-insensitive folding of a text (no trimming).
    static std::string normalizedSearchText(std::string_view text);

    // ---- Gallery header and credits (ArtworkCatalogQueries.cpp) ----

    // The header of a gallery that shows exactly one artist's works: only for
    // a blank query and a filter whose one condition is a known artist.
    std::optional<ArtistProfile> artistProfile(std::string_view query, const ArtworkFilter& filters) const;
    // Birth to death year of every artist with both dates in order.
    std::map<std::string, ClosedRange<std::int64_t>> artistLifespans() const;

    // Number of the given artworks per artist identifier.
    static std::map<std::string, std::int64_t> artistCounts(const ArtworkList& artworks);
    static std::map<std::string, std::int64_t> artistCounts(const std::vector<Artwork>& artworks);

    // The image credit to show: the stored English text, or in Japanese the
    // rebuilt public-domain or CC0 line with the museum's Japanese name.
    std::string displayAttribution(const Artwork& artwork, AppLanguage language) const;
    // The artwork's own museum when its English name and the holder name
    // contain one another; nothing otherwise.
    const Museum* holdingMuseum(std::string_view holderName, const Artwork& artwork) const;

    // The browse list, facet counts and suggestions of this catalog, with
    // the indexes they build.
    const ArtworkGalleryQueries& gallery() const { return *gallery_; }
    // Builds the search texts now instead of on the first search.
    void prepareSearch() const;
    bool isSearchPrepared() const;
    // Lets the search texts and the recent results go; the next search
    // builds them again.
    void releaseSearch() const;

    static constexpr std::size_t searchCacheCapacity = 32;
    // The cached query keys from least to most recently used (diagnostics).
    std::vector<std::string> cachedSearchKeys() const;

    ArtworkCatalog(Passkey, std::vector<Artwork> artworks, std::shared_ptr<const StringMap<Artist>> artists,
                   std::shared_ptr<const StringMap<Museum>> museums,
                   std::shared_ptr<const Localizations> localizations);
    ArtworkCatalog(const ArtworkCatalog&) = delete;
    ArtworkCatalog& operator=(const ArtworkCatalog&) = delete;

private:
    using SearchResult = std::shared_ptr<const std::vector<std::size_t>>;
    class SearchTextBuilder;
    // Every artwork's folded search text, one after another in one buffer:
    // one allocation for the whole catalog instead of one per artwork, read
    // front to back by a search.
    struct SearchTexts {
        std::string joined;
        std::vector<std::size_t> ends;  // where each artwork's text ends
        std::size_t size() const { return ends.size(); }
        std::string_view at(std::size_t i) const {
            const std::size_t begin = i == 0 ? 0 : ends[i - 1];
            return std::string_view(joined).substr(begin, ends[i] - begin);
        }
    };

    const CatalogLocalization* overlay(AppLanguage language) const;
    std::shared_ptr<const SearchTexts> searchTexts() const;
    ArtworkList artworksAt(const std::vector<std::size_t>& indices) const;
    ArtworkList allArtworks() const;
    // Builds the catalog without sensitive artworks, or takes `candidate`
    // when it is that catalog already; call once.
    void buildWithoutSensitive(const std::shared_ptr<const ArtworkCatalog>* candidate) const;
    bool holdsArtworksNotSensitiveOf(const ArtworkCatalog& full) const;

    std::vector<Artwork> artworks_;
    std::unordered_map<std::string_view, const Artwork*> artworksById_;
    std::shared_ptr<const StringMap<Artist>> artistsById_;
    std::shared_ptr<const StringMap<Museum>> museumsById_;
    std::shared_ptr<const Localizations> localizations_;

    std::vector<Theme> visibleThemes_;
    std::vector<ArtworkAttribute> visibleAttributes_;
    std::vector<AttributeGroup> visibleAttributesByCategory_;
    std::vector<Movement> visibleMovements_;
    std::vector<RankedArtist> rankedArtists_;

    std::unique_ptr<const ArtworkGalleryQueries> gallery_;

    // The catalog without sensitive artworks; null until built and when no
    // artwork is sensitive (then this catalog is its own visible catalog).
    mutable std::once_flag withoutSensitiveOnce_;
    mutable std::shared_ptr<const ArtworkCatalog> withoutSensitive_;

    // One folded search text per artwork, built on the first search.
    RebuildableIndex<SearchTexts> searchTexts_;
    mutable LockIsolated<RecentQueryCache<SearchResult>> searchCache_;
};

}  // namespace ovra
