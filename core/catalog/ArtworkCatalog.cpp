#include "catalog/ArtworkCatalog.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "support/Enum.hpp"
#include "support/Text.hpp"
#include "catalog/ArtworkSelectionIndex.hpp"
#include "catalog/WallpaperScoreTable.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra {
namespace {

template <class V>
std::shared_ptr<const StringMap<V>> firstById(std::vector<V> records) {
    auto map = std::make_shared<StringMap<V>>();
    map->reserve(records.size());
    for (V& record : records) {
        std::string id = record.id;
        map->try_emplace(std::move(id), std::move(record));
    }
    return map;
}

// The cases of E in declaration order whose flag is set.
template <RawEnum E>
std::vector<E> occurring(const std::vector<bool>& present) {
    std::vector<E> out;
    for (E value : allCases<E>()) {
        if (present[caseIndex(value)]) out.push_back(value);
    }
    return out;
}

// The present field of a record's entry in an overlay section, or nullptr
// when the overlay, the entry or the field is missing.
template <class Entry, class T>
const T* overlayField(const CatalogLocalization* overlay, StringMap<Entry> CatalogLocalization::*section,
                      std::string_view id, std::optional<T> Entry::*field) {
    if (overlay == nullptr) return nullptr;
    const Entry* entry = findIn(overlay->*section, id);
    if (entry == nullptr || !(entry->*field)) return nullptr;
    return &*(entry->*field);
}

}  // namespace

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::make(std::vector<Artwork> artworks, std::vector<Artist> artists,
                                                           std::vector<Museum> museums, Localizations localizations) {
    // The constructor keeps the first artwork of each identifier.
    return std::make_shared<const ArtworkCatalog>(Passkey{}, std::move(artworks), firstById(std::move(artists)),
                                                  firstById(std::move(museums)),
                                                  std::make_shared<const Localizations>(std::move(localizations)));
}

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::empty() {
    static const std::shared_ptr<const ArtworkCatalog> catalog = make({}, {}, {}, {});
    return catalog;
}

ArtworkCatalog::ArtworkCatalog(Passkey, std::vector<Artwork> artworks, std::shared_ptr<const StringMap<Artist>> artists,
                               std::shared_ptr<const StringMap<Museum>> museums,
                               std::shared_ptr<const Localizations> localizations)
    : artworks_(std::move(artworks)),
      artistsById_(std::move(artists)),
      museumsById_(std::move(museums)),
      localizations_(std::move(localizations)),
      gallery_(std::make_unique<const ArtworkGalleryQueries>(*this)),
      searchCache_(RecentQueryCache<SearchResult>(searchCacheCapacity)) {
    // One pass over the artworks indexes their identifiers and notes the
    // vocabularies and the works per artist.
    std::vector<bool> themes(EnumTraits<Theme>::cases.size());
    std::vector<bool> attributes(EnumTraits<ArtworkAttribute>::cases.size());
    std::vector<bool> movements(EnumTraits<Movement>::cases.size());
    std::unordered_map<std::string_view, std::int64_t> counts;
    const auto pass = [&] {
        bool anyRepeated = false;
        for (const Artwork& artwork : artworks_) {
            if (!artworksById_.try_emplace(artwork.id, &artwork).second) {
                anyRepeated = true;
                continue;
            }
            for (Theme theme : artwork.themes) themes[caseIndex(theme)] = true;
            for (ArtworkAttribute attribute : artwork.attributes) attributes[caseIndex(attribute)] = true;
            movements[caseIndex(artwork.movement)] = true;
            ++counts[artwork.artistId];
        }
        return anyRepeated;
    };
    artworksById_.reserve(artworks_.size());
    if (pass()) {
        // Keep the first artwork of each identifier and pass again. Repeats
        // are rare, so the list is only rebuilt when the index finds one.
        // Decide first: the keys of the index and of the counts point into
        // the records being moved.
        std::vector<bool> first(artworks_.size());
        for (std::size_t i = 0; i < artworks_.size(); ++i) {
            first[i] = artworksById_.find(artworks_[i].id)->second == &artworks_[i];
        }
        artworksById_.clear();
        counts.clear();
        std::vector<Artwork> unique;
        unique.reserve(artworks_.size());
        for (std::size_t i = 0; i < artworks_.size(); ++i) {
            if (first[i]) unique.push_back(std::move(artworks_[i]));
        }
        artworks_ = std::move(unique);
        std::fill(themes.begin(), themes.end(), false);
        std::fill(attributes.begin(), attributes.end(), false);
        std::fill(movements.begin(), movements.end(), false);
        pass();
    }

    visibleThemes_ = occurring<Theme>(themes);
    visibleAttributes_ = occurring<ArtworkAttribute>(attributes);
    visibleMovements_ = occurring<Movement>(movements);
    for (ArtworkAttributeCategory group : allCases<ArtworkAttributeCategory>()) {
        AttributeGroup entry{group, {}};
        for (ArtworkAttribute attribute : visibleAttributes_) {
            if (category(attribute) == group) entry.attributes.push_back(attribute);
        }
        if (!entry.attributes.empty()) visibleAttributesByCategory_.push_back(std::move(entry));
    }

    // Most works first, then by name in scalar order (canonically equivalent
    // names compare equal), then by identifier so that the order is fixed.
    struct Ranked {
        const Artist* artist;
        std::int64_t total;
        std::string nameKey;
    };
    std::vector<Ranked> ranked;
    for (const auto& [id, artist] : *artistsById_) {
        auto it = counts.find(id);
        if (it != counts.end() && it->second > 0) ranked.push_back({&artist, it->second, text::nfc(artist.name)});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.total != b.total) return a.total > b.total;
        if (a.nameKey != b.nameKey) return a.nameKey < b.nameKey;
        return a.artist->id < b.artist->id;
    });
    rankedArtists_.reserve(ranked.size());
    for (const Ranked& entry : ranked) rankedArtists_.push_back({*entry.artist, entry.total});
}

const Artwork* ArtworkCatalog::artwork(std::string_view id) const {
    auto it = artworksById_.find(id);
    return it == artworksById_.end() ? nullptr : it->second;
}

const Artist* ArtworkCatalog::artist(const Artwork& artwork) const { return findIn(*artistsById_, artwork.artistId); }

const Museum* ArtworkCatalog::museum(const Artwork& artwork) const { return findIn(*museumsById_, artwork.museumId); }

ArtworkCatalog::ArtworkList ArtworkCatalog::allArtworks() const {
    ArtworkList out;
    out.reserve(artworks_.size());
    for (const Artwork& artwork : artworks_) out.push_back(&artwork);
    return out;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::artworksByArtist(std::string_view artistId) const {
    const auto index = ArtworkSelectionIndex::of(*this);
    const auto& positions = index->artworksOf(artistId);
    ArtworkList out;
    out.reserve(positions.size());
    for (std::uint32_t position : positions) out.push_back(&artworks_[position]);
    return out;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::artworksInMovement(Movement movement) const {
    const auto index = ArtworkSelectionIndex::of(*this);
    ArtworkList out;
    for (std::size_t i = 0; i < artworks_.size(); ++i) {
        if (index->movement(i) == movement) out.push_back(&artworks_[i]);
    }
    return out;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::artworksInTheme(Theme theme) const {
    const auto index = ArtworkSelectionIndex::of(*this);
    ArtworkList out;
    for (std::size_t i = 0; i < artworks_.size(); ++i) {
        if (index->hasTheme(i, theme)) out.push_back(&artworks_[i]);
    }
    return out;
}

ArtworkCatalog::ArtworkList ArtworkCatalog::artworksMatching(
    const SelectionMode& mode, const std::unordered_set<std::string>& likedArtworkIds) const {
    switch (mode.kind()) {
    case SelectionMode::Kind::movement: return artworksInMovement(*mode.movement());
    case SelectionMode::Kind::theme: return artworksInTheme(*mode.theme());
    case SelectionMode::Kind::artist: return artworksByArtist(*mode.artistId());
    case SelectionMode::Kind::likes: {
        // Identifiers are unique in the catalog: look each liked one up
        // and put the artworks found back in catalog order.
        ArtworkList out;
        if (likedArtworkIds.size() < artworks_.size() / 8) {
            for (const std::string& id : likedArtworkIds) {
                if (const Artwork* found = artwork(id)) out.push_back(found);
            }
            std::sort(out.begin(), out.end());
        } else {
            for (const Artwork& artwork : artworks_) {
                if (likedArtworkIds.count(artwork.id) != 0) out.push_back(&artwork);
            }
        }
        return out;
    }
    case SelectionMode::Kind::recommended:
    case SelectionMode::Kind::entireCatalog: return allArtworks();
    }
    return allArtworks();
}

const CatalogLocalization* ArtworkCatalog::overlay(AppLanguage language) const {
    auto it = localizations_->find(language);
    return it == localizations_->end() ? nullptr : &it->second;
}

std::string ArtworkCatalog::title(const Artwork& artwork, AppLanguage language) const {
    const auto* value = overlayField(overlay(language), &CatalogLocalization::artworks, artwork.id,
                                     &CatalogLocalization::ArtworkStrings::title);
    return value ? *value : artwork.title;
}

std::string ArtworkCatalog::description(const Artwork& artwork, AppLanguage language) const {
    const auto* value = overlayField(overlay(language), &CatalogLocalization::artworks, artwork.id,
                                     &CatalogLocalization::ArtworkStrings::description);
    return value ? *value : artwork.description;
}

std::string ArtworkCatalog::displayName(const Artist& artist, AppLanguage language) const {
    const auto* value = overlayField(overlay(language), &CatalogLocalization::artists, artist.id,
                                     &CatalogLocalization::ArtistStrings::name);
    return value ? *value : artist.name;
}

std::string ArtworkCatalog::bio(const Artist& artist, AppLanguage language) const {
    const auto* value = overlayField(overlay(language), &CatalogLocalization::artists, artist.id,
                                     &CatalogLocalization::ArtistStrings::bio);
    return value ? *value : artist.bio;
}

std::optional<Url> ArtworkCatalog::bioSourceURL(const Artist& artist, AppLanguage language) const {
    const auto* value = overlayField(overlay(language), &CatalogLocalization::artists, artist.id,
                                     &CatalogLocalization::ArtistStrings::bioSourceURL);
    return value ? std::optional<Url>(*value) : artist.bioSourceURL;
}

std::string ArtworkCatalog::displayName(const Museum& museum, AppLanguage language) const {
    if (const auto* strings = overlay(language)) {
        if (const auto* entry = findIn(strings->museums, museum.id)) return entry->name;
    }
    return museum.name;
}

ArtworkHandle ArtworkCatalog::handle(const Artwork& artwork) const {
    return ArtworkHandle(shared_from_this(), &artwork);
}

ArtistHandle ArtworkCatalog::handle(const Artist& artist) const { return ArtistHandle(shared_from_this(), &artist); }

ArtworkHandle ArtworkCatalog::artworkHandle(std::string_view id) const {
    const Artwork* found = artwork(id);
    return found ? handle(*found) : nullptr;
}

void ArtworkCatalog::buildWithoutSensitive(const std::shared_ptr<const ArtworkCatalog>* candidate) const {
    const bool anySensitive =
        std::any_of(artworks_.begin(), artworks_.end(), [](const Artwork& a) { return a.isSensitive; });
    if (!anySensitive) return;  // this catalog is its own visible catalog; keeping it here would be a cycle
    if (candidate != nullptr && *candidate && candidate->get() != this &&
        (*candidate)->holdsArtworksNotSensitiveOf(*this)) {
        withoutSensitive_ = *candidate;
        return;
    }
    std::vector<Artwork> kept;
    kept.reserve(artworks_.size());
    for (const Artwork& artwork : artworks_) {
        if (!artwork.isSensitive) kept.push_back(artwork);
    }
    withoutSensitive_ =
        std::make_shared<const ArtworkCatalog>(Passkey{}, std::move(kept), artistsById_, museumsById_, localizations_);
}

bool ArtworkCatalog::holdsArtworksNotSensitiveOf(const ArtworkCatalog& full) const {
    const auto same = [](const auto& a, const auto& b) { return a == b || *a == *b; };
    if (!same(artistsById_, full.artistsById_) || !same(museumsById_, full.museumsById_) ||
        !same(localizations_, full.localizations_))
        return false;
    auto mine = artworks_.begin();
    for (const Artwork& artwork : full.artworks_) {
        if (artwork.isSensitive) continue;
        if (mine == artworks_.end() || !(*mine == artwork)) return false;
        ++mine;
    }
    return mine == artworks_.end();
}

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::removingSensitiveArtworks() const {
    std::call_once(withoutSensitiveOnce_, [this] { buildWithoutSensitive(nullptr); });
    return withoutSensitive_ ? withoutSensitive_ : shared_from_this();
}

bool ArtworkCatalog::adoptVisibleCatalog(const std::shared_ptr<const ArtworkCatalog>& visible) const {
    std::call_once(withoutSensitiveOnce_, [&] { buildWithoutSensitive(&visible); });
    return visible && withoutSensitive_ == visible;
}

std::shared_ptr<const ArtworkCatalog> ArtworkCatalog::visible(bool showingSensitiveArtworks) const {
    return showingSensitiveArtworks ? shared_from_this() : removingSensitiveArtworks();
}

double ArtworkCatalog::wallpaperCandidateScore(const Artwork& artwork, const ScreenProfile& screen) {
    return WallpaperSuitability::score(artwork, screen);
}

ArtworkCatalog::ArtworkList ArtworkCatalog::wallpaperCandidates(const ScreenProfile& screen) const {
    const auto table = WallpaperScoreTable::of(*this, screen);
    ArtworkList out;
    out.reserve(table->candidates().size());
    for (std::uint32_t position : table->candidates()) out.push_back(&artworks_[position]);
    return out;
}

}  // namespace ovra
