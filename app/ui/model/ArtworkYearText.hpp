#pragma once
// The year an artwork shows beside its title and artist, on the cards, in the
// detail and in its related-artworks list.

#include <string>

#include "catalog/AppLanguage.hpp"

namespace ovra {

// English: the display year exactly as stored. Japanese: its Japanese phrase,
// or the string table's `UiText::panelUnknownYear` for a phrase that says
// the work is undated. A text the phrase rules do not know (the empty one
// among them) is shown as stored.
std::string artworkYearText(const std::string& displayYear, AppLanguage language);

// The same text with its ranges and approximations held together where
// lines wrap: "c. 1666–1668" never ends a line at "c." or at the dash (a
// no-break space after "c." and word joiners around each en dash, which
// draw nothing).
std::string unbrokenYearText(const std::string& yearText);

}  // namespace ovra
