#pragma once
// One of today's recommended artworks and why it was chosen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "catalog/ArtworkHandle.hpp"
#include "support/Enum.hpp"

namespace ovra {

struct RecommendationReason {
    enum class Kind { createdOnThisDay, artistBirthday, artistDeathAnniversary, curatorPick };

    Kind kind = Kind::curatorPick;
    // The date's year minus the year of the matched date; 0 for a curator pick.
    std::int64_t yearsAgo = 0;

    static RecommendationReason createdOnThisDay(std::int64_t yearsAgo) { return {Kind::createdOnThisDay, yearsAgo}; }
    static RecommendationReason artistBirthday(std::int64_t yearsAgo) { return {Kind::artistBirthday, yearsAgo}; }
    static RecommendationReason artistDeathAnniversary(std::int64_t yearsAgo) {
        return {Kind::artistDeathAnniversary, yearsAgo};
    }
    static RecommendationReason curatorPick() { return {Kind::curatorPick, 0}; }

    // A round anniversary: at least 1 year and a multiple of 25.
    bool isMilestone() const { return yearsAgo >= 1 && yearsAgo % 25 == 0; }

    // Lower comes first: creation anniversaries (milestones 0, others 1),
    // birthdays (2, 4), death anniversaries (3, 5), curator picks (9).
    int precedence() const;

    bool operator==(const RecommendationReason&) const = default;
};

// The artwork and artist are handles into the catalog the recommendation
// came from: a recommendation keeps that catalog alive.
struct Recommendation {
    ArtworkHandle artwork;
    ArtistHandle artist;  // none when the catalog has no such artist
    RecommendationReason reason;

    const std::string& id() const { return artwork->id; }

    bool operator==(const Recommendation&) const = default;
};

template <>
struct EnumTraits<RecommendationReason::Kind> {
    static constexpr std::array<std::pair<RecommendationReason::Kind, std::string_view>, 4> cases{{
        {RecommendationReason::Kind::createdOnThisDay, "createdOnThisDay"},
        {RecommendationReason::Kind::artistBirthday, "artistBirthday"},
        {RecommendationReason::Kind::artistDeathAnniversary, "artistDeathAnniversary"},
        {RecommendationReason::Kind::curatorPick, "curatorPick"},
    }};
};

}  // namespace ovra

// The case number, then the years where the case carries them.
template <>
struct std::hash<ovra::RecommendationReason> {
    std::size_t operator()(const ovra::RecommendationReason& reason) const noexcept;
};
