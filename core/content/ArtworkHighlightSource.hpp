#pragma once
// A source that supports some highlights of one artwork.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Enum.hpp"
#include "support/Url.hpp"

namespace ovra {

// What kind of source a highlight source is.
enum class ArtworkHighlightSourceBasis {
    verifiedInstitutional,
    officialRecord,
    primaryRecord,
    scholarlyReference,
    catalogReference,
};

template <>
struct EnumTraits<ArtworkHighlightSourceBasis> {
    using B = ArtworkHighlightSourceBasis;
    static constexpr std::array<std::pair<B, std::string_view>, 5> cases{{
        {B::verifiedInstitutional, "verified-institutional"},
        {B::officialRecord, "official-record"},
        {B::primaryRecord, "primary-record"},
        {B::scholarlyReference, "scholarly-reference"},
        {B::catalogReference, "catalog-reference"},
    }};
};

struct ArtworkHighlightSource {
    std::string id;
    std::string title;
    std::string publisher;
    Url url;
    std::string accessedOn;                 // free text, never parsed
    std::vector<std::string> highlightIDs;  // highlights of the same artwork it supports
    ArtworkHighlightSourceBasis basis = ArtworkHighlightSourceBasis::verifiedInstitutional;

    friend bool operator==(const ArtworkHighlightSource&, const ArtworkHighlightSource&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkHighlightSource> {
    std::size_t operator()(const ovra::ArtworkHighlightSource& source) const noexcept;
};
