#pragma once
// The CSV text of the liked artworks: byte-order mark, header line, one line
// per artwork, CR LF after every line, cells in the display language and
// escaped against spreadsheet formulas and separators.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/Artwork.hpp"

namespace ovra {

class ArtworkCatalog;

struct ArtworkCSVExport {
    static constexpr std::array<std::string_view, 7> header{"id",       "title",  "artist",   "year",
                                                            "movement", "museum", "sourceURL"};

    // Rows follow the order of `artworks`.
    static std::string csv(const std::vector<const Artwork*>& artworks, const ArtworkCatalog& catalog,
                           AppLanguage language);
    // One line: the escaped cells joined with ",".
    static std::string line(const std::vector<std::string>& cells);
};

}  // namespace ovra
