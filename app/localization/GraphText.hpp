#pragma once
// The fixed texts of the artist graph screen (its filter bar, picker, map,
// detail panel and walk controls), each in English and Japanese. Plain C++:
// the screen's models read it as well as its widgets.

#include <cstdint>
#include <string>

#include "localization/TextTable.hpp"

namespace ovra {

enum class GraphText {
    // The filter bar and the artist picker.
    relationshipPill,
    allRelationships,
    // The map and its zoom control.
    mapLabel,
    zoomLabel,
    zoomIn,
    zoomOut,
    loadFailedTitle,
    loadFailedDescription,
    // The panel's corner buttons.
    back,
    // The walk controls.
    previous,
    next,
    previousHelp,
    nextHelp,
    // The detail panel.
    choosePainterToReach,
    traceALink,
    noLinkLeadsOn,
    shiftClickHint,
    walkStepByStep,
    traceToAnotherPainter,
    // The key of the map's line styles: its accessibility name and the words
    // beside the solid, dashed and dotted samples.
    legendName,
    legendSolid,
    legendDashed,
    legendDotted,
};

template <>
std::span<const TextRow<GraphText>> textRows<GraphText>();

// A number of steps between two painters: "1 step", "3 steps"; "3歩".
std::string graphStepCount(std::int64_t steps, AppLanguage language);

}  // namespace ovra
