#pragma once
// Which of an artwork's places the places map shows first, and whether the
// places stand in for the detail's plain museum credit.

#include <optional>
#include <string>
#include <vector>

#include "content/ArtworkPlace.hpp"

namespace ovra {

struct ArtworkPlacesPresentation {
    std::vector<ArtworkPlace> places;
    std::optional<std::string> selectedID;

    // The chosen place; else the first collection place; else the first.
    const ArtworkPlace* selectedPlace() const;
    // True when a collection place is listed: the map then names the museum.
    bool replacesMuseumCredit() const;
};

}  // namespace ovra
