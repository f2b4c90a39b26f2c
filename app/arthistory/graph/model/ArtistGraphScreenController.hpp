#pragma once
// The artist graph screen's state and everything its controls do to it. The
// controller is the only writer of the graph's navigation state: the map, the
// filter bar, the picker, the panel, the walk controls and the keys each end
// in apply(), which installs the next state with its highlight, keeps the
// replaced highlight for the map's cross-fade, counts the change and moves
// the camera. Requests from other screens come in and hand-overs go out
// through a navigation port, so the controller runs against a fake in tests.
//
// Plain C++, GUI thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/model/ArtistGraphHighlight.hpp"
#include "arthistory/graph/model/ArtistGraphMapModel.hpp"
#include "state/MainWindowTab.hpp"

namespace ovra {

// The graph and timeline the screen works on: the process-wide ones in the
// application, small fixtures in tests.
struct ArtistGraphWorld {
    const ArtistRelationGraph* graph = nullptr;
    const ArtHistoryTimeline* timeline = nullptr;
};

// Where the graph screen sends the user.
namespace ArtistGraphHandOver {
struct ViewRequest {
    ArtHistoryViewKind view = ArtHistoryViewKind::timeline;
    std::optional<std::string> artistID;
    bool operator==(const ViewRequest&) const = default;
};
struct TimelineArtist {
    std::string artistID;
    bool operator==(const TimelineArtist&) const = default;
};
struct BrowseArtist {
    std::string artistID;
    bool operator==(const BrowseArtist&) const = default;
};
struct OpenArtwork {
    std::string artworkID;
    bool operator==(const OpenArtwork&) const = default;
};
struct OpenUrl {
    std::string url;
    bool operator==(const OpenUrl&) const = default;
};
using Value = std::variant<ViewRequest, TimelineArtist, BrowseArtist, OpenArtwork, OpenUrl>;
}  // namespace ArtistGraphHandOver

// The requests other screens leave for the graph, and the way out.
class ArtistGraphNavigationPort {
public:
    virtual ~ArtistGraphNavigationPort() = default;
    virtual std::optional<std::string> pendingGraphArtist() const = 0;
    virtual void clearPendingGraphArtist() = 0;
    virtual std::optional<ArtistGraphHandOver::ViewRequest> pendingViewRequest() const = 0;
    virtual void clearPendingViewRequest() = 0;
    virtual void handOver(const ArtistGraphHandOver::Value& handOver) = 0;
};

class ArtistGraphScreenController {
public:
    ArtistGraphScreenController(ArtistGraphWorld world, ArtistGraphNavigationPort& port,
                                ArtistGraphState opening = ArtistGraphState::initial());

    const ArtistGraphState& state() const { return state_; }
    const ArtistRelationGraph& graph() const { return *world_.graph; }
    const ArtHistoryTimeline& timeline() const { return *world_.timeline; }
    ArtistGraphMapModel& map() { return map_; }
    const ArtistGraphMapModel& map() const { return map_; }

    // The layout (none until loaded); its arrival runs the take-overs.
    const ArtistRelationGraphLayout* layout() const { return layout_; }
    void setLayout(const ArtistRelationGraphLayout* layout);
    // The graph could not be loaded: the screen shows why, and requests that
    // reach it are cleared instead of waiting for ever.
    bool loadFailed() const { return loadFailed_; }
    void setLoadFailed();

    // Shown on the window's selected tab. Leaving clears the hover; coming
    // back runs the take-overs.
    bool isActive() const { return active_; }
    void setActive(bool active);
    // The screen came on screen: the take-overs run.
    void shown();

    bool isPanelPresented() const { return state_.selection.has_value(); }
    const ArtistGraphHighlight& highlight() const { return highlight_; }
    const std::optional<ArtistGraphHighlight>& previousHighlight() const { return previousHighlight_; }
    std::int64_t highlightEpoch() const { return highlightEpoch_; }
    std::optional<double> zoomBeforeWalk() const { return zoomBeforeWalk_; }

    // The graph restricted to a set of kinds, kept per set; the empty set
    // answers the whole graph itself.
    const ArtistRelationGraph& restricted(const std::set<ArtHistoryTimelineConnectionKind>& kinds);
    const ArtistRelationGraph& restricted() { return restricted(state_.filter.kinds); }
    std::int64_t restrictedCopies() const { return restrictedCopies_; }

    // Popovers of the filter bar.
    bool showsMovementFilter = false;
    bool showsKindFilter = false;
    bool showsArtistSearch = false;

    // Installs the next state; a state equal to the current one changes nothing.
    void apply(const ArtistGraphState& next);

    // The map's actions.
    void selectArtist(const std::string& artistID, bool shift);
    void selectLine(const ArtistRelationGraph::Pair& pair);
    void spotlightMovement(Movement movement);
    void clearSelection();
    // The panel's Back and Close, the walk's Previous and Next.
    void goBack();
    void dismiss() { clearSelection(); }
    void stepWalk(std::int64_t by);
    // Escape: closes the panel; false when there was nothing to close.
    bool escape();
    // Left and Right step a walk; false when the selection is no walk.
    bool arrow(std::int64_t by);

    // The filter bar.
    void chooseMovement(std::optional<Movement> movement);
    void toggleKind(ArtHistoryTimelineConnectionKind kind);
    void showAllKinds();
    void clearFilters();
    bool hasFilters() const { return state_.filter.movement || !state_.filter.kinds.empty(); }
    void pickArtist(const std::string& artistID);
    void switchView(ArtHistoryViewKind view);

    // The panel.
    void traceTo(const std::string& artistID);
    void startWalk();
    void drillInto(const ArtistGraphSelection& selection) { apply(state_.drillingInto(selection)); }
    void showArtworksOf(const std::string& artistID);
    void showTimelineOf(const std::string& artistID);
    void openArtwork(const std::string& artworkID);
    // Only web addresses leave the application; anything else is ignored.
    void openSource(const std::string& url);

    // Take-overs of the requests other screens left for the graph.
    void consumePendingArtist();
    void consumePendingViewRequest();

    bool reduceMotion = false;
    // After every applied change (the state, highlight and epoch are new).
    std::function<void()> onStateChanged;
    // When the hover must be cleared (the screen was left).
    std::function<void()> onClearHover;

private:
    bool takesRequests() const { return active_ && (layout_ != nullptr || loadFailed_); }
    void runTakeOvers();
    ArtistGraphState selecting(const std::string& artistID) const;

    ArtistGraphWorld world_;
    ArtistGraphNavigationPort& port_;
    ArtistGraphState state_;
    const ArtistRelationGraphLayout* layout_ = nullptr;
    bool loadFailed_ = false;
    ArtistGraphMapModel map_;
    ArtistGraphHighlight highlight_;
    std::optional<ArtistGraphHighlight> previousHighlight_;
    std::int64_t highlightEpoch_ = 0;
    std::optional<double> zoomBeforeWalk_;
    bool active_ = false;
    std::map<std::set<ArtHistoryTimelineConnectionKind>, std::unique_ptr<const ArtistRelationGraph>> restricted_;
    std::int64_t restrictedCopies_ = 0;
};

// True for an address that may be handed to the desktop's browser.
bool isWebAddress(const std::string& url);

}  // namespace ovra
