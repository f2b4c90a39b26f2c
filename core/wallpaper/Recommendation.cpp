#include "wallpaper/Recommendation.hpp"

#include "support/Hasher.hpp"

namespace ovra {

int RecommendationReason::precedence() const {
    switch (kind) {
    case Kind::createdOnThisDay: return isMilestone() ? 0 : 1;
    case Kind::artistBirthday: return isMilestone() ? 2 : 4;
    case Kind::artistDeathAnniversary: return isMilestone() ? 3 : 5;
    case Kind::curatorPick: return 9;
    }
    return 9;
}

}  // namespace ovra

std::size_t std::hash<ovra::RecommendationReason>::operator()(const ovra::RecommendationReason& reason) const noexcept {
    ovra::Hasher hasher;
    hasher.combine(static_cast<int>(reason.kind));
    if (reason.kind != ovra::RecommendationReason::Kind::curatorPick) hasher.combine(reason.yearsAgo);
    return hasher.value();
}
