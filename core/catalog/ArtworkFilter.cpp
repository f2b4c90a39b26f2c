#include "catalog/ArtworkFilter.hpp"

#include <utility>

namespace ovra {
namespace {

// A copy of the filter with one field replaced.
template <class T>
ArtworkFilter changed(const ArtworkFilter& filter, T ArtworkFilter::*field, T value) {
    ArtworkFilter copy = filter;
    copy.*field = std::move(value);
    return copy;
}

template <class E>
EnumSet<E> toggled(EnumSet<E> set, E value) {
    if (set.contains(value)) {
        set.erase(value);
    } else {
        set.insert(value);
    }
    return set;
}

template <class E>
EnumSet<E> without(EnumSet<E> set, E value) {
    set.erase(value);
    return set;
}

template <class E, class List>
bool anyIn(const List& values, const EnumSet<E>& selection) {
    for (E value : values) {
        if (selection.contains(value)) return true;
    }
    return false;
}

}  // namespace

std::size_t ArtworkFilter::count() const {
    return movements.size() + themes.size() + attributes.size() + colors.size() + artistIds.size() +
           (fitsScreenOnly ? 1 : 0) + (hasGuideOnly ? 1 : 0) + (orientation ? 1 : 0) + (period ? 1 : 0);
}

unsigned ArtworkFilter::failedConditions(const Artwork& artwork, const ArtColorSet& artworkColors,
                                         const ScreenProfile& screen, const GuideArtworkIDs& guideArtworkIDs,
                                         unsigned enough) const {
    unsigned failed = 0;
    unsigned failures = 0;
    const auto fail = [&](Condition condition) {
        failed |= condition;
        return ++failures >= enough;
    };
    if (!artistIds.empty() && !artistIds.contains(artwork.artistId) && fail(artistCondition)) return failed;
    if (!movements.empty() && !movements.contains(artwork.movement) && fail(movementCondition)) return failed;
    if (!themes.empty() && !anyIn(artwork.themes, themes) && fail(themeCondition)) return failed;
    if (!attributes.empty() && !anyIn(artwork.attributes, attributes) && fail(attributeCondition)) return failed;
    if (!colors.empty()) {
        bool shared = false;
        for (ArtColor color : colors.members()) shared = shared || artworkColors.contains(color);
        if (!shared && fail(colorCondition)) return failed;
    }
    if (orientation && artwork.orientation() != *orientation && fail(orientationCondition)) return failed;
    if (fitsScreenOnly &&
        !(artwork.imageWidth >= minimumScreenImageWidth &&
          artwork.fitsScreen(screen.aspectRatio, screenAspectTolerance)) &&
        fail(fitsScreenCondition)) {
        return failed;
    }
    if (hasGuideOnly && !guideArtworkIDs.contains(artwork.id) && fail(hasGuideCondition)) return failed;
    if (period && !periodContains(*period, artwork.documentedCreationYearRange())) fail(periodCondition);
    return failed;
}

bool ArtworkFilter::matches(const Artwork& artwork, const ArtColorSet& artworkColors, const ScreenProfile& screen,
                            const GuideArtworkIDs& guideArtworkIDs) const {
    return failedConditions(artwork, artworkColors, screen, guideArtworkIDs, 1) == 0;
}

bool ArtworkFilter::matches(const Artwork& artwork, const ScreenProfile& screen,
                            const GuideArtworkIDs& guideArtworkIDs) const {
    return matches(artwork, colors.empty() ? ArtColorSet{} : artwork.colors(), screen, guideArtworkIDs);
}

std::vector<const Artwork*> ArtworkFilter::apply(std::vector<const Artwork*> artworks, const ScreenProfile& screen,
                                                 const GuideArtworkIDs& guideArtworkIDs) const {
    if (isEmpty()) return artworks;
    std::size_t kept = 0;
    for (const Artwork* artwork : artworks) {
        if (matches(*artwork, screen, guideArtworkIDs)) artworks[kept++] = artwork;
    }
    artworks.resize(kept);
    return artworks;
}

ArtworkFilter ArtworkFilter::withMovements(EnumSet<Movement> value) const {
    return changed(*this, &ArtworkFilter::movements, std::move(value));
}
ArtworkFilter ArtworkFilter::withThemes(EnumSet<Theme> value) const {
    return changed(*this, &ArtworkFilter::themes, std::move(value));
}
ArtworkFilter ArtworkFilter::withAttributes(EnumSet<ArtworkAttribute> value) const {
    return changed(*this, &ArtworkFilter::attributes, std::move(value));
}
ArtworkFilter ArtworkFilter::withColors(EnumSet<ArtColor> value) const {
    return changed(*this, &ArtworkFilter::colors, std::move(value));
}
ArtworkFilter ArtworkFilter::withArtistIds(std::set<std::string> value) const {
    return changed(*this, &ArtworkFilter::artistIds, std::move(value));
}
ArtworkFilter ArtworkFilter::withFitsScreenOnly(bool value) const {
    return changed(*this, &ArtworkFilter::fitsScreenOnly, std::move(value));
}
ArtworkFilter ArtworkFilter::withHasGuideOnly(bool value) const {
    return changed(*this, &ArtworkFilter::hasGuideOnly, std::move(value));
}
ArtworkFilter ArtworkFilter::withOrientation(std::optional<ArtworkOrientation> value) const {
    return changed(*this, &ArtworkFilter::orientation, std::move(value));
}
ArtworkFilter ArtworkFilter::withPeriod(std::optional<ArtworkPeriod> value) const {
    return changed(*this, &ArtworkFilter::period, std::move(value));
}

ArtworkFilter ArtworkFilter::toggling(Movement value) const { return withMovements(toggled(movements, value)); }
ArtworkFilter ArtworkFilter::toggling(Theme value) const { return withThemes(toggled(themes, value)); }
ArtworkFilter ArtworkFilter::toggling(ArtworkAttribute value) const {
    return withAttributes(toggled(attributes, value));
}
ArtworkFilter ArtworkFilter::toggling(ArtColor value) const { return withColors(toggled(colors, value)); }
ArtworkFilter ArtworkFilter::togglingArtist(const std::string& artistId) const {
    std::set<std::string> ids = artistIds;
    if (!ids.erase(artistId)) ids.insert(artistId);
    return withArtistIds(std::move(ids));
}

ArtworkFilter ArtworkFilter::removing(Movement value) const { return withMovements(without(movements, value)); }
ArtworkFilter ArtworkFilter::removing(Theme value) const { return withThemes(without(themes, value)); }
ArtworkFilter ArtworkFilter::removing(ArtworkAttribute value) const {
    return withAttributes(without(attributes, value));
}
ArtworkFilter ArtworkFilter::removing(ArtColor value) const { return withColors(without(colors, value)); }
ArtworkFilter ArtworkFilter::removingArtist(const std::string& artistId) const {
    std::set<std::string> ids = artistIds;
    ids.erase(artistId);
    return withArtistIds(std::move(ids));
}

}  // namespace ovra
