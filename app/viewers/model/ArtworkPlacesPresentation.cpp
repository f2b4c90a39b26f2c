#include "viewers/model/ArtworkPlacesPresentation.hpp"

#include <algorithm>

namespace ovra {

const ArtworkPlace* ArtworkPlacesPresentation::selectedPlace() const {
    if (selectedID) {
        for (const ArtworkPlace& place : places)
            if (place.id == *selectedID) return &place;
    }
    for (const ArtworkPlace& place : places)
        if (place.kind == ArtworkPlace::Kind::collection) return &place;
    return places.empty() ? nullptr : &places.front();
}

bool ArtworkPlacesPresentation::replacesMuseumCredit() const {
    return std::any_of(places.begin(), places.end(),
                       [](const ArtworkPlace& p) { return p.kind == ArtworkPlace::Kind::collection; });
}

}  // namespace ovra
