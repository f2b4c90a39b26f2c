#pragma once
// A named historical development with a context of its own and the artworks
// it concerns.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "content/ArtworkContext.hpp"
#include "content/LocalizedText.hpp"
#include "support/Json.hpp"
#include "support/JsonWriter.hpp"

namespace ovra {

struct ArtworkHistoricalForce {
    std::string id;  // unique among the forces
    LocalizedText title;
    std::vector<std::string> artworkIDs;  // in curated order
    ArtworkContext context;

    static ArtworkHistoricalForce fromJson(const json::Value& value);
    json::OrderedJson toJson() const;

    friend bool operator==(const ArtworkHistoricalForce&, const ArtworkHistoricalForce&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkHistoricalForce> {
    std::size_t operator()(const ovra::ArtworkHistoricalForce& force) const noexcept;
};
