#pragma once
// The fixed texts of the art-history timeline screen, each in English and
// Japanese. Plain C++: the screen's models read it as well as its widgets.

#include <array>
#include <string>

#include "catalog/AppLanguage.hpp"

namespace ovra {

enum class TimelineText {
    hideDetails,
    movement,
    allMovements,
    artist,
    searchArtists,
    noMatches,
    event,
    eventArtwork,
    eventLife,
    eventPlace,
    clearFilters,
    zoomLabel,
    zoomIn,
    zoomOut,
    viewArtwork,
    keyMoments,
    artistConnections,
    seeGraph,
    connection,
    openSource,
    historicalSources,
    whatChanged,
    howToLook,
    turningPoints,
    readSourceEssay,
    loadFailed,
    history,
    yearsInView,
    exploreEra,
    timelinePosition,
};

struct TimelineTextEntry {
    TimelineText text;
    const char* english;
    const char* japanese;
};

// Every entry, in the order of the enumeration.
const std::array<TimelineTextEntry, 30>& timelineTextTable();

std::string timelineText(TimelineText text, AppLanguage language);

}  // namespace ovra
