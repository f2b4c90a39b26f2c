#pragma once
// The closed vocabularies and the bilingual text of the art-history timeline.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

enum class ArtHistoryTimelineRegion { europe, eastAsia, southAsia, southeastAsia, westAsia, northAmerica, oceania };

enum class ArtHistoryTimelineAccent { azure, coral, gold, indigo, ochre, plum, rose, sage, teal, violet };

enum class ArtHistoryTimelineEventKind { artwork, life, place };

enum class ArtHistoryTimelineConnectionKind {
    circle,
    exhibition,
    friendship,
    influence,
    mentorship,
    parallel,
    rivalry
};

enum class ArtHistoryTimelineChapterInsightSection { change, lookFor };

enum class ArtHistoryTimelineChapterScope { regional, overview };

template <>
struct EnumTraits<ArtHistoryTimelineRegion> {
    using E = ArtHistoryTimelineRegion;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::europe, "europe"},
        {E::eastAsia, "eastAsia"},
        {E::southAsia, "southAsia"},
        {E::southeastAsia, "southeastAsia"},
        {E::westAsia, "westAsia"},
        {E::northAmerica, "northAmerica"},
        {E::oceania, "oceania"},
    }};
};

template <>
struct EnumTraits<ArtHistoryTimelineAccent> {
    using E = ArtHistoryTimelineAccent;
    static constexpr std::array<std::pair<E, std::string_view>, 10> cases{{
        {E::azure, "azure"},
        {E::coral, "coral"},
        {E::gold, "gold"},
        {E::indigo, "indigo"},
        {E::ochre, "ochre"},
        {E::plum, "plum"},
        {E::rose, "rose"},
        {E::sage, "sage"},
        {E::teal, "teal"},
        {E::violet, "violet"},
    }};
};

template <>
struct EnumTraits<ArtHistoryTimelineEventKind> {
    using E = ArtHistoryTimelineEventKind;
    static constexpr std::array<std::pair<E, std::string_view>, 3> cases{{
        {E::artwork, "artwork"},
        {E::life, "life"},
        {E::place, "place"},
    }};
};

template <>
struct EnumTraits<ArtHistoryTimelineConnectionKind> {
    using E = ArtHistoryTimelineConnectionKind;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::circle, "circle"},
        {E::exhibition, "exhibition"},
        {E::friendship, "friendship"},
        {E::influence, "influence"},
        {E::mentorship, "mentorship"},
        {E::parallel, "parallel"},
        {E::rivalry, "rivalry"},
    }};
};

template <>
struct EnumTraits<ArtHistoryTimelineChapterInsightSection> {
    using E = ArtHistoryTimelineChapterInsightSection;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases{{
        {E::change, "change"},
        {E::lookFor, "lookFor"},
    }};
};

template <>
struct EnumTraits<ArtHistoryTimelineChapterScope> {
    using E = ArtHistoryTimelineChapterScope;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases{{
        {E::regional, "regional"},
        {E::overview, "overview"},
    }};
};

// The timeline's own bilingual text: both languages are always present.
struct ArtHistoryTimelineText {
    std::string english;
    std::string japanese;

    // True when the trimmed, lower-cased texts without a leading "the " are
    // equal in English or in Japanese.
    bool hasSameDisplayTitle(const ArtHistoryTimelineText& other) const;

    bool operator==(const ArtHistoryTimelineText&) const = default;
};

}  // namespace ovra
