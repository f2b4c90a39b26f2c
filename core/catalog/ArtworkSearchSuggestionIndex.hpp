#pragma once
// Suggestions for the gallery's search field, prepared once per catalog and
// language: at most four per group and eight in all, artists first, then
// titles, then museums.

#include <cstddef>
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
    std::vector<ArtworkSearchSuggestion> titles_;
    std::vector<ArtworkSearchSuggestion> artists_;
    std::vector<ArtworkSearchSuggestion> museums_;
};

}  // namespace ovra
