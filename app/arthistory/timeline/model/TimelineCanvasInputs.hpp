#pragma once
// What the timeline canvas is built from: the screen's projection and state,
// the catalog in use, the language, the zoom and the viewport.

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimelineChapter.hpp"
#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "arthistorycanvas/ArtHistoryTimelineZoom.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

struct TimelineCanvasInputs {
    std::shared_ptr<const ArtHistoryTimelineProjection> projection;
    std::shared_ptr<const ArtworkCatalog> catalog;
    std::set<std::string> expandedArtistIDs;
    ArtHistoryTimelineFocus focus;
    double viewportWidth = NAN;
    double displayScale = 1;
    AppLanguage language = AppLanguage::english;
    ArtHistoryTimelineZoom zoom;
    // The chapters drawn as bands, in order.
    std::vector<ArtHistoryTimelineChapter> inlineChapters;
    // The chapter the shown detail panel describes (its header is drawn
    // selected); none while the panel is hidden.
    std::optional<std::string> selectedChapterID;
};

}  // namespace ovra
