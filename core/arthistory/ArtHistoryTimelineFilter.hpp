#pragma once
// What the art-history timeline is narrowed to.

#include <optional>
#include <set>
#include <string>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
#include "catalog/Movement.hpp"

namespace ovra {

struct ArtHistoryTimelineFilter {
    std::optional<Movement> movement;
    std::set<std::string> artistIDs;
    std::set<ArtHistoryTimelineEventKind> eventKinds;
    std::set<ArtHistoryTimelineRegion> regions;

    // No movement and three empty sets.
    static const ArtHistoryTimelineFilter& empty();

    bool operator==(const ArtHistoryTimelineFilter&) const = default;
};

}  // namespace ovra
