#pragma once
// The artworks the user has liked, as an immutable set of identifiers.

#include <string>
#include <unordered_set>
#include <utility>

namespace ovra {

struct SavedArtworkIDs {
    std::unordered_set<std::string> ids;

    bool contains(const std::string& id) const { return ids.contains(id); }

    // A new value with `id` removed when present and added otherwise.
    SavedArtworkIDs toggling(const std::string& id) const {
        SavedArtworkIDs copy = *this;
        if (!copy.ids.erase(id)) copy.ids.insert(id);
        return copy;
    }

    bool operator==(const SavedArtworkIDs&) const = default;
};

}  // namespace ovra
