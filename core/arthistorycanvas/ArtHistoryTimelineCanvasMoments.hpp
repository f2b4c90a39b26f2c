#pragma once
// Which moments an expanded artist shows on the timeline canvas, and which
// focused moment must be pinned because the lane limit would drop it.

#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistorycanvas/ArtHistoryTimelineMomentLayout.hpp"
#include "catalog/AppLanguage.hpp"

namespace ovra {

class ArtHistoryTimeline;

struct ArtHistoryTimelineCanvasMoments {
    // Per-character width of a title, and the fixed part of every label.
    static constexpr double englishCharacterWidth = 5.8;
    static constexpr double japaneseCharacterWidth = 10.0;
    static constexpr double labelPadding = 58;

    // The artist's moments in priority order. `anchorConnectionIDs` defaults
    // to the curated editorial anchors.
    static std::vector<ArtHistoryTimelineMomentReference> prioritized(const std::string& artistID,
                                                                      const ArtHistoryTimeline& timeline);
    static std::vector<ArtHistoryTimelineMomentReference> prioritized(
        const std::string& artistID, const ArtHistoryTimeline& timeline,
        const std::unordered_set<std::string>& anchorConnectionIDs);

    static std::vector<ArtHistoryTimelineMomentInput> inputs(const std::string& artistID,
                                                             const ArtHistoryTimeline& timeline, AppLanguage language);
    static std::vector<ArtHistoryTimelineMomentInput> inputs(
        const std::string& artistID, const ArtHistoryTimeline& timeline, AppLanguage language,
        const std::unordered_set<std::string>& anchorConnectionIDs);

    // Accepts inputs in priority order while they fit into the lane limit;
    // the pinned moment is added last whatever it costs.
    static ArtHistoryTimelineMomentLayoutResult layout(const std::vector<ArtHistoryTimelineMomentInput>& prioritized,
                                                       const std::optional<ArtHistoryTimelineMomentReference>& pinning,
                                                       const ArtHistoryTimelineScale& scale, double horizontalInset);

    // The focused event or connection when an expanded artist of it would not
    // show it otherwise.
    static std::optional<ArtHistoryTimelineMomentReference> pinnedMoment(const ArtHistoryTimelineFocus& focus,
                                                                         const std::set<std::string>& expandedArtistIDs,
                                                                         const ArtHistoryTimeline& timeline,
                                                                         AppLanguage language,
                                                                         const ArtHistoryTimelineScale& scale,
                                                                         double horizontalInset);
    static std::optional<ArtHistoryTimelineMomentReference> pinnedMoment(
        const ArtHistoryTimelineFocus& focus, const std::set<std::string>& expandedArtistIDs,
        const ArtHistoryTimeline& timeline, AppLanguage language, const ArtHistoryTimelineScale& scale,
        double horizontalInset, const std::unordered_set<std::string>& anchorConnectionIDs);
};

}  // namespace ovra
