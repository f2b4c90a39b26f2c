#pragma once
// Suggestions for the gallery's search field, prepared once per catalog and
// language: at most four per group and eight in all, artists first, then
// titles, then museums.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkSearchSuggestion.hpp"

namespace ovra {

class ArtworkCatalog;

class ArtworkSearchSuggestionIndex {
public:
    static constexpr std::size_t perGroupLimit = 4;
    static constexpr std::size_t totalLimit = 8;

    ArtworkSearchSuggestionIndex() = default;
    ArtworkSearchSuggestionIndex(const ArtworkCatalog& catalog, AppLanguage language);

    static ArtworkSearchSuggestionIndex empty() { return {}; }

    std::vector<ArtworkSearchSuggestion> suggestions(std::string_view query) const;

    const std::vector<ArtworkSearchSuggestion>& titles() const { return titles_; }
    const std::vector<ArtworkSearchSuggestion>& artists() const { return artists_; }
    const std::vector<ArtworkSearchSuggestion>& museums() const { return museums_; }

private:
    // The search texts of one group in a single buffer, each followed by a
    // NUL, so that a query scans contiguous memory.
    struct Haystack {
        std::string text;
        std::vector<std::size_t> starts;  // where each suggestion's text begins

        explicit Haystack(const std::vector<ArtworkSearchSuggestion>& group);
        Haystack() = default;
        // Indices of the first `limit` suggestions whose text contains `needle`.
        std::vector<std::size_t> firstMatches(std::string_view needle, std::size_t limit) const;
    };

    std::vector<ArtworkSearchSuggestion> titles_;
    std::vector<ArtworkSearchSuggestion> artists_;
    std::vector<ArtworkSearchSuggestion> museums_;
    Haystack titleTexts_;
    Haystack artistTexts_;
    Haystack museumTexts_;
};

}  // namespace ovra
