#pragma once
// A curated, bilingual link between two catalog artworks.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/LocalizedText.hpp"
#include "support/Enum.hpp"
#include "support/Url.hpp"

namespace ovra {

enum class ArtworkRelationKind {
    sharedPlaceAndPeriod,
    sameSubject,
    samePerson,
    artistPortrait,
    series,
    companionPiece,
    preparatoryStudy,
    influence,
    materialComparison,
    colorComparison,
    spatialComparison,
    gestureComparison,
    gazeComparison,
};

template <>
struct EnumTraits<ArtworkRelationKind> {
    using K = ArtworkRelationKind;
    static constexpr std::array<std::pair<K, std::string_view>, 13> cases{{
        {K::sharedPlaceAndPeriod, "shared-place-and-period"},
        {K::sameSubject, "same-subject"},
        {K::samePerson, "same-person"},
        {K::artistPortrait, "artist-portrait"},
        {K::series, "series"},
        {K::companionPiece, "companion-piece"},
        {K::preparatoryStudy, "preparatory-study"},
        {K::influence, "influence"},
        {K::materialComparison, "material-comparison"},
        {K::colorComparison, "color-comparison"},
        {K::spatialComparison, "spatial-comparison"},
        {K::gestureComparison, "gesture-comparison"},
        {K::gazeComparison, "gaze-comparison"},
    }};
};

struct ArtworkRelation {
    // A source of the relation, with the day it was consulted.
    struct Source {
        std::string id;
        std::string title;
        std::string publisher;
        Url url;
        std::string accessedOn;  // held as text, never parsed

        friend bool operator==(const Source&, const Source&) = default;
    };

    std::string id;
    std::string firstArtworkID;
    std::string secondArtworkID;
    ArtworkRelationKind kind = ArtworkRelationKind::sharedPlaceAndPeriod;
    LocalizedText summary;
    std::vector<Source> sources;

    // The artwork on the other side from `artworkID`, or nothing when the
    // relation does not name it.
    std::optional<std::string> otherArtworkID(std::string_view artworkID) const;

    friend bool operator==(const ArtworkRelation&, const ArtworkRelation&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ArtworkRelation::Source> {
    std::size_t operator()(const ovra::ArtworkRelation::Source& source) const noexcept;
};

template <>
struct std::hash<ovra::ArtworkRelation> {
    std::size_t operator()(const ovra::ArtworkRelation& relation) const noexcept;
};
