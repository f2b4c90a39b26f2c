#pragma once
// The timeline screen's own state: what the detail panel describes, what the
// canvas emphasises, which rows are open, the filter (inside the projection)
// and the flags of the popovers and of the scroll requests. It lives as long
// as the screen; only the zoom outlives it (in the preferences).

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "arthistory/ArtHistoryTimelineFocus.hpp"
#include "arthistory/YearRange.hpp"
#include "arthistory/timeline/model/ArtHistoryTimelineRenderLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"

namespace ovra {

// What the detail panel describes.
struct ArtHistoryTimelineSelection {
    enum class Kind { artist, event, connection, chapter };
    Kind kind = Kind::artist;
    std::string id;

    static ArtHistoryTimelineSelection artist(std::string id) { return {Kind::artist, std::move(id)}; }
    static ArtHistoryTimelineSelection event(std::string id) { return {Kind::event, std::move(id)}; }
    static ArtHistoryTimelineSelection connection(std::string id) { return {Kind::connection, std::move(id)}; }
    static ArtHistoryTimelineSelection chapter(std::string id) { return {Kind::chapter, std::move(id)}; }
    bool operator==(const ArtHistoryTimelineSelection&) const = default;
};

// Where an artist selection comes from: the canvas (the row is on screen)
// or another screen or a panel link (the canvas scrolls to the artist).
enum class ArtHistoryTimelineSelectionOrigin { canvasRow, navigation };

// An event to open the screen on, with its artist.
struct ArtHistoryTimelineOpening {
    std::string eventID;
    std::string artistID;
};

// The span shown by the chapter browser.
struct HistoryBrowserSelection {
    YearRange years;
    bool operator==(const HistoryBrowserSelection&) const = default;
};

struct TimelineScreenState {
    // An artist of the curated timeline the panel starts on.
    static constexpr const char* defaultArtistID = "vincent-van-gogh";

    std::string selectedArtistID = defaultArtistID;
    ArtHistoryTimelineSelection selection = ArtHistoryTimelineSelection::artist(defaultArtistID);
    ArtHistoryTimelineFocus focus;
    std::set<std::string> expandedArtistIDs;
    // The side detail panel (the artwork overlay is the application's).
    bool isSidePanelPresented = false;
    double timelineViewportWidth = 1200;
    bool hasPositionedInitialViewport = false;
    bool mountsEveryRow = false;
    std::shared_ptr<const ArtHistoryTimelineProjection> projection;
    // The chapter browser shows exactly while this is set.
    std::optional<HistoryBrowserSelection> historyBrowserSelection;
    bool showsMovementFilter = false;
    bool showsArtistFilter = false;
    std::string artistQuery;
    bool showsEventFilter = false;
    std::optional<ArtHistoryTimelineScrollTarget> pendingScrollTarget;
    std::int64_t scrollRequestID = 0;

    const ArtHistoryTimelineFilter& filter() const { return projection->filter; }
};

}  // namespace ovra
