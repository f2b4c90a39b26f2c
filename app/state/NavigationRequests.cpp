#include "state/NavigationRequests.hpp"

namespace ovra {

ArtworkFilter BrowseDestination::galleryFilter() const
{
    ArtworkFilter filter;
    struct Visitor {
        ArtworkFilter& filter;
        void operator()(const ArtistId& artist) const { filter.artistIds.insert(artist.id); }
        void operator()(Movement movement) const { filter.movements.insert(movement); }
        void operator()(Theme theme) const { filter.themes.insert(theme); }
        void operator()(ArtworkAttribute attribute) const { filter.attributes.insert(attribute); }
    };
    std::visit(Visitor{filter}, value_);
    return filter;
}

}  // namespace ovra
