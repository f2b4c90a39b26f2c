#pragma once
// The keyboard highlight in the visible suggestion list.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ovra {

struct ArtworkSearchSuggestionSelection {
    std::optional<std::string> selectedID;

    static ArtworkSearchSuggestionSelection none() { return {}; }

    // Moved by `offset` among the visible ids, wrapping around both ends; from
    // no selection (or one no longer visible) forward selects the first id and
    // backward the last.
    ArtworkSearchSuggestionSelection moving(std::int64_t offset, const std::vector<std::string>& ids) const;
    // `id` when it is visible, otherwise this selection unchanged.
    ArtworkSearchSuggestionSelection selecting(const std::string& id, const std::vector<std::string>& ids) const;
    // This selection while its id is visible, otherwise none.
    ArtworkSearchSuggestionSelection reconciling(const std::vector<std::string>& ids) const;

    bool operator==(const ArtworkSearchSuggestionSelection&) const = default;
};

}  // namespace ovra
