/*
 * Joins the five fields of a face key with bars into one text, and turns a display's pixel ratio
 * into a whole drawing scale.
 */
#include "arthistory/shared/model/ArtistFaceKey.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

std::string ArtistFaceKey::text() const {
    std::string out = artworkID;
    out += '|';
    out += rawValue(anchor);
    out += '|';
    out += rawValue(accent);
    out += colorScheme == ColorScheme::dark ? "|dark|" : "|light|";
    out += std::to_string(scale);
    return out;
}

int ArtistFaceKey::discScale(double devicePixelRatio) {
    // NaN would slip through clamp and make the cast undefined.
    if (!std::isfinite(devicePixelRatio)) return 1;
    return static_cast<int>(std::clamp(std::ceil(devicePixelRatio), 1.0, 3.0));
}

}  // namespace ovra
