#include "catalog/ArtworkSearchSuggestionSelection.hpp"

#include <algorithm>

namespace ovra {

ArtworkSearchSuggestionSelection ArtworkSearchSuggestionSelection::moving(std::int64_t offset,
                                                                          const std::vector<std::string>& ids) const {
    const auto count = static_cast<std::int64_t>(ids.size());
    if (count == 0 || offset == 0) return *this;
    std::int64_t index = offset > 0 ? 0 : count - 1;
    if (selectedID) {
        const auto found = std::find(ids.begin(), ids.end(), *selectedID);
        if (found != ids.end()) {
            const std::int64_t current = found - ids.begin();
            index = ((current + offset % count) % count + count) % count;
        }
    }
    return {ids[static_cast<std::size_t>(index)]};
}

ArtworkSearchSuggestionSelection ArtworkSearchSuggestionSelection::selecting(
    const std::string& id, const std::vector<std::string>& ids) const {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return {id};
    return *this;
}

ArtworkSearchSuggestionSelection ArtworkSearchSuggestionSelection::reconciling(
    const std::vector<std::string>& ids) const {
    if (selectedID && std::find(ids.begin(), ids.end(), *selectedID) != ids.end()) return *this;
    return none();
}

}  // namespace ovra
