#include "content/ArtworkPlace.hpp"

#include <cmath>

#include "support/Hasher.hpp"

namespace ovra {

bool ArtworkPlace::isValid() const {
    return std::isfinite(latitude) && std::fabs(latitude) <= 90.0 && std::isfinite(longitude) &&
           std::fabs(longitude) <= 180.0;
}

std::string_view ArtworkPlace::title(Kind kind, AppLanguage language) {
    const bool japanese = language == AppLanguage::japanese;
    switch (kind) {
    case Kind::creation: return japanese ? "制作地" : "Made in";
    case Kind::collection: return japanese ? "所蔵先" : "Collection";
    }
    return {};
}

}  // namespace ovra

std::size_t std::hash<ovra::ArtworkPlace>::operator()(const ovra::ArtworkPlace& place) const noexcept {
    return ovra::Hasher()
        .combine(place.id)
        .combine(place.kind)
        .combine(place.name)
        .combine(place.locality)
        .combine(place.latitude)
        .combine(place.longitude)
        .combine(place.precision)
        .combine(place.sourceURL)
        .combine(place.coordinateSourceURL)
        .value();
}
