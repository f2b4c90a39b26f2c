#pragma once
// The fixed texts of the art-history timeline screen, each in English and
// Japanese. Plain C++: the screen's models read it as well as its widgets.

#include "localization/TextTable.hpp"

namespace ovra {

enum class TimelineText {
    event,
    eventArtwork,
    eventLife,
    eventPlace,
    zoomLabel,
    zoomIn,
    zoomOut,
    keyMoments,
    connection,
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

template <>
std::span<const TextRow<TimelineText>> textRows<TimelineText>();

}  // namespace ovra
