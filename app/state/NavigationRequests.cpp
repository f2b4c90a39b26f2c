/*
 * Compares artworks by value across catalogs, finds the handle to keep for an artwork, and turns a
 * browse destination into a gallery filter.
 */
#include "state/NavigationRequests.hpp"

#include <algorithm>

namespace ovra {

// Two null handles are equal; a null and a set one are not.
bool sameArtwork(const ArtworkHandle& a, const ArtworkHandle& b) { return a == b || (a && b && *a == *b); }

bool sameArtworks(const ArtworkHandles& a, const ArtworkHandles& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ArtworkHandle& x, const ArtworkHandle& y) { return sameArtwork(x, y); });
}

ArtworkHandle artworkHandleIn(const ArtworkCatalog* catalog, const Artwork& artwork) {
    // A matching id is not enough: if any compared field differs, the caller's artwork is copied
    // instead.
    if (catalog)
        if (ArtworkHandle handle = catalog->artworkHandle(artwork.id); handle && *handle == artwork) return handle;
    return std::make_shared<const Artwork>(artwork);
}

ArtworkFilter BrowseDestination::galleryFilter() const {
    ArtworkFilter filter;
    struct Visitor {
        ArtworkFilter& filter;
        void operator()(const ArtistId& artist) const { filter.artistIds.insert(artist.id); }
        void operator()(Movement movement) const { filter.movements.insert(movement); }
        void operator()(Theme theme) const { filter.themes.insert(theme); }
        void operator()(ArtworkAttribute attribute) const { filter.attributes.insert(attribute); }
    };
    // Each alternative of the variant needs an overload in Visitor, or this does not compile.
    std::visit(Visitor{filter}, value_);
    return filter;
}

}  // namespace ovra
