#pragma once
// The fixed texts of the artist graph screen (its filter bar, picker, map,
// detail panel and walk controls), each in English and Japanese. Plain C++:
// the screen's models read it as well as its widgets.

#include <cstdint>
#include <string>

#include "arthistory/ArtHistoryTimelineVocabulary.hpp"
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

// The name of a kind of connection: "Teacher and pupil"; "師弟".
std::string graphKindName(ArtHistoryTimelineConnectionKind kind, AppLanguage language);
// A traced path's name: "Painter A to Painter D"; "Painter AからPainter Dへ".
std::string graphPathTitle(const std::string& from, const std::string& to, AppLanguage language);
// How far apart a path's ends are: "Directly connected", "3 steps apart".
std::string graphPathLength(std::int64_t steps, AppLanguage language);
// The row that shows every connection of a pair.
std::string graphAllConnectionsBetween(std::int64_t count, AppLanguage language);

}  // namespace ovra
