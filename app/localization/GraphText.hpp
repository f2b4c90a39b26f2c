#pragma once
// The fixed texts of the artist graph screen (its filter bar, picker, map,
// detail panel and walk controls), each in English and Japanese. Plain C++:
// the screen's models read it as well as its widgets.

#include <array>
#include <cstdint>
#include <string>

#include "catalog/AppLanguage.hpp"

namespace ovra {

enum class GraphText {
    // The filter bar and the artist picker.
    movementPill,
    artistPill,
    relationshipPill,
    clearFilters,
    allMovements,
    allRelationships,
    searchArtists,
    noMatches,
    // The map and its zoom control.
    mapLabel,
    zoomLabel,
    zoomIn,
    zoomOut,
    loadFailedTitle,
    loadFailedDescription,
    // The panel's corner buttons.
    back,
    hideDetails,
    // The walk controls.
    previous,
    next,
    previousHelp,
    nextHelp,
    // The detail panel.
    viewArtwork,
    artistConnections,
    choosePainterToReach,
    timelineLink,
    timelineLinkHelp,
    openSource,
    traceALink,
    noLinkLeadsOn,
    shiftClickHint,
    walkStepByStep,
    traceToAnotherPainter,
};

struct GraphTextEntry {
    GraphText id;
    const char* english;
    const char* japanese;
};

// Every entry, in the order of the enumeration.
const std::array<GraphTextEntry, 31>& graphTextTable();

// The text in the language, UTF-8.
const char* graphText(GraphText id, AppLanguage language);

// A number of steps between two painters: "1 step", "3 steps"; "3歩".
std::string graphStepCount(std::int64_t steps, AppLanguage language);

}  // namespace ovra
