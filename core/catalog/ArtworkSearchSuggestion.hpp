#pragma once
// One entry of the search field's suggestion list: an artist, an artwork
// title or a museum whose name contains what was typed.

#include <optional>
#include <string>

namespace ovra {

struct ArtworkSearchSuggestion {
    enum class Kind { title, artist, museum };

    std::string id;     // "title:", "artist:" or "museum:" + the record's id
    std::string title;  // shown text, in the index's language
    std::string query;  // the search text the suggestion stands for
    Kind kind = Kind::title;
    std::optional<std::string> relatedName;  // a title's artist name
    std::string searchText;                  // folded text a query is matched against

    bool operator==(const ArtworkSearchSuggestion&) const = default;
};

}  // namespace ovra
