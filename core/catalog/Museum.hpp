#pragma once
// The institution that holds artworks of the catalog, with English texts.

#include <optional>
#include <string>

#include "support/Url.hpp"

namespace ovra {

struct Museum {
    std::string id;
    std::string name;
    std::optional<std::string> city;
    std::optional<std::string> country;
    std::optional<Url> website;

    // The present values of city and country joined with ", " (a present
    // empty text still takes part); "" when neither is present.
    std::string locationLabel() const;

    bool operator==(const Museum&) const = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::Museum> {
    std::size_t operator()(const ovra::Museum& museum) const noexcept;
};
