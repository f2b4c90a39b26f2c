#pragma once
// The curated historical background of one artwork, movement or historical
// force: a period, an overview, three to five lenses and their sources.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/HistoricalSourceImage.hpp"
#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"
#include "support/Enum.hpp"

namespace ovra {

struct ArtworkContext {
    // The point of view of a lens.
    enum class LensKind { time, people, society, place, ideas, making, reception };

    struct Lens {
        std::string id;  // unique within its context
        LensKind kind = LensKind::time;
        LocalizedText title;
        LocalizedText body;
        LocalizedText connection;            // ties the lens back to the work
        std::vector<std::string> sourceIDs;  // in citation order
        std::vector<HistoricalSourceImage> historicalImages;

        friend bool operator==(const Lens&, const Lens&) = default;
    };

    LocalizedText period;
    LocalizedText overview;
    std::vector<Lens> lenses;  // in display order
    std::vector<SourceLink> sources;

    // The sources `lens` cites, in citation order. An identifier no source
    // has is skipped; where two sources share an identifier the first wins.
    std::vector<SourceLink> sourcesFor(const Lens& lens) const;

    friend bool operator==(const ArtworkContext&, const ArtworkContext&) = default;
};

template <>
struct EnumTraits<ArtworkContext::LensKind> {
    using K = ArtworkContext::LensKind;
    static constexpr std::array<std::pair<K, std::string_view>, 7> cases{{
        {K::time, "time"},
        {K::people, "people"},
        {K::society, "society"},
        {K::place, "place"},
        {K::ideas, "ideas"},
        {K::making, "making"},
        {K::reception, "reception"},
    }};
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkContext::Lens> {
    std::size_t operator()(const ovra::ArtworkContext::Lens& lens) const noexcept;
};

template <>
struct std::hash<ovra::ArtworkContext> {
    std::size_t operator()(const ovra::ArtworkContext& context) const noexcept;
};
