#pragma once
// What to look for in one iconographic attribute, what it means, its history
// and the figures that bear it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ArtworkAttribute.hpp"
#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"

namespace ovra {

struct ArtworkAttributeGuide {
    // A figure that bears the attribute.
    struct Bearer {
        std::string id;
        LocalizedText name;
        LocalizedText note;

        friend bool operator==(const Bearer&, const Bearer&) = default;
    };

    ArtworkAttribute attribute{};
    LocalizedText look;
    LocalizedText meaning;
    LocalizedText history;
    std::vector<Bearer> bearers;
    LocalizedText question;
    std::vector<SourceLink> sources;

    // The attribute's raw value.
    std::string_view id() const;
    bool isSourceReviewed() const { return !sources.empty(); }

    friend bool operator==(const ArtworkAttributeGuide&, const ArtworkAttributeGuide&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkAttributeGuide::Bearer> {
    std::size_t operator()(const ovra::ArtworkAttributeGuide::Bearer& bearer) const noexcept;
};

template <>
struct std::hash<ovra::ArtworkAttributeGuide> {
    std::size_t operator()(const ovra::ArtworkAttributeGuide& guide) const noexcept;
};
