#include "catalog/ArtworkCSVExport.hpp"

#include "catalog/ArtworkCatalog.hpp"
#include "support/Text.hpp"

namespace ovra {
namespace {

bool startsFormula(char32_t first) {
    switch (first) {
    case U'=':
    case U'+':
    case U'-':
    case U'@':
    case U'\uFF1D':
    case U'\uFF0B':
    case U'\uFF0D':
    case U'\uFF20': return true;
    default: return false;
    }
}

char32_t firstScalar(std::string_view text) {
    // A UTF-8 sequence is at most four bytes long.
    const std::u32string scalars = text::toUtf32(text.substr(0, 4));
    return scalars.empty() ? 0 : scalars.front();
}

std::string escaped(std::string_view cell) {
    std::string out;
    out.reserve(cell.size() + 1);
    const std::string trimmed = text::trimWhitespace(cell);
    // The first scalar, not the first character: a combining mark after "="
    // must not hide it.
    if ((!trimmed.empty() && startsFormula(firstScalar(trimmed))) || (!cell.empty() && firstScalar(cell) < 0x20)) {
        out.push_back('\'');
    }
    out.append(cell);
    if (out.find_first_of(",\"\n\r") == std::string::npos) return out;
    std::string quoted = "\"";
    for (char c : out) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace

std::string ArtworkCSVExport::line(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += ',';
        out += escaped(cells[i]);
    }
    return out;
}

std::string ArtworkCSVExport::csv(const std::vector<const Artwork*>& artworks, const ArtworkCatalog& catalog,
                                  AppLanguage language) {
    static constexpr std::string_view lineEnd = "\r\n";
    std::string out = "\uFEFF";
    out += line(std::vector<std::string>(header.begin(), header.end()));
    out += lineEnd;
    for (const Artwork* artwork : artworks) {
        const Artist* artist = catalog.artist(*artwork);
        const Museum* museum = catalog.museum(*artwork);
        out += line({
            artwork->id,
            catalog.title(*artwork, language),
            artist ? catalog.displayName(*artist, language) : std::string(),
            artwork->displayYear,
            std::string(displayName(artwork->movement, language)),
            museum ? catalog.displayName(*museum, language) : std::string(),
            artwork->sourcePageURL ? artwork->sourcePageURL->text() : std::string(),
        });
        out += lineEnd;
    }
    return out;
}

}  // namespace ovra
