/*
 * Turns each user action into a complete next state and passes it to apply(), which replaces state
 * and highlight together and then notifies the listener. Requests left by other screens wait in
 * the port until the screen is active and either has a layout or has failed to load; they then end
 * in apply() too, or are dropped. Actions that leave the graph go out through the port and do not
 * touch the state.
 */
#include "arthistory/graph/model/ArtistGraphScreenController.hpp"

#include <algorithm>
#include <cctype>

namespace ovra {

// The port is kept by reference and must outlive the controller. The highlight is built in the
// body because restricted() needs the fallback graph and the map of copies to exist. The opening
// state bypasses apply(), so the epoch stays 0 and no listener is called.
ArtistGraphScreenController::ArtistGraphScreenController(ArtistGraphWorld world, ArtistGraphNavigationPort& port,
                                                         ArtistGraphState opening)
    : world_(world), port_(port), state_(std::move(opening)) {
    if (!world_.graph) world_.graph = &ArtistRelationGraph::empty();
    if (!world_.timeline) world_.timeline = &ArtHistoryTimeline::curated();
    highlight_ = ArtistGraphHighlight(restricted(state_.filter.kinds), state_.filter.movement, state_.selection);
}

const ArtistRelationGraph& ArtistGraphScreenController::restricted(
    const std::set<ArtHistoryTimelineConnectionKind>& kinds) {
    if (kinds.empty()) return *world_.graph;
    // Each copy sits behind a unique_ptr and is not erased, so returned references stay valid for
    // the controller's lifetime while other sets are added.
    auto& slot = restricted_[kinds];
    if (!slot) {
        slot = std::make_unique<const ArtistRelationGraph>(world_.graph->restricted(kinds));
        ++restrictedCopies_;
    }
    return *slot;
}

void ArtistGraphScreenController::setLayout(const ArtistRelationGraphLayout* layout) {
    // Only the step from no layout to a layout runs the take-overs; replacing one layout with
    // another does not.
    const bool arrived = layout_ == nullptr && layout != nullptr;
    layout_ = layout;
    if (arrived) runTakeOvers();
}

void ArtistGraphScreenController::setLoadFailed() {
    if (loadFailed_) return;
    loadFailed_ = true;
    runTakeOvers();
}

void ArtistGraphScreenController::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (!active) {
        if (onClearHover) onClearHover();
        return;
    }
    runTakeOvers();
}

// When both requests wait, the one consumed last decides the selection: here the artist, in
// runTakeOvers() the view request.
void ArtistGraphScreenController::shown() {
    consumePendingViewRequest();
    consumePendingArtist();
}

void ArtistGraphScreenController::runTakeOvers() {
    consumePendingArtist();
    consumePendingViewRequest();
}

// The camera target is worked out while state_ still holds the old selection, since cameraTarget()
// takes both old and next. The listener is called last, when state, highlight and epoch already
// agree.
void ArtistGraphScreenController::apply(const ArtistGraphState& next) {
    if (next == state_) return;
    const bool wasWalk = state_.selection && state_.selection->as<ArtistGraphSelection::Walk>();
    const bool isWalk = next.selection && next.selection->as<ArtistGraphSelection::Walk>();
    std::optional<ArtistGraphViewport> target;
    const ArtistRelationGraph& nextGraph = restricted(next.filter.kinds);
    if (map_.viewport()) {
        // Must be read before the reset below. A walk entered at zoom 2.5 stores 2.5, steps within
        // the walk leave it alone, and leaving hands 2.5 to cameraTarget().
        const std::optional<double> restoring = !isWalk && wasWalk ? zoomBeforeWalk_ : std::nullopt;
        target = cameraTarget(*map_.viewport(), state_.selection, next, restoring, nextGraph, layout_);
    }
    if (!isWalk) {
        zoomBeforeWalk_.reset();
    } else if (!wasWalk) {
        // Without a viewport there is no zoom to remember, so leaving that walk restores none.
        zoomBeforeWalk_ = map_.viewport() ? std::optional<double>(map_.viewport()->zoom) : std::nullopt;
    }
    previousHighlight_ = std::move(highlight_);
    state_ = next;
    highlight_ = ArtistGraphHighlight(nextGraph, state_.filter.movement, state_.selection);
    ++highlightEpoch_;
    if (target) map_.set(*target, !reduceMotion);
    if (onStateChanged) onStateChanged();
}

ArtistGraphState ArtistGraphScreenController::selecting(const std::string& artistID) const {
    return {state_.filter, ArtistGraphSelection::artist(artistID), {}};
}

void ArtistGraphScreenController::selectArtist(const std::string& artistID, bool shift) {
    // Paths are traced with the whole graph passed in, not the copy restricted to the chosen
    // kinds.
    apply(shift ? state_.tracingPath(artistID, *world_.graph) : state_.togglingOnMap(artistID));
}

void ArtistGraphScreenController::selectLine(const ArtistRelationGraph::Pair& pair) {
    apply({state_.filter, ArtistGraphSelection::connection(pair), {}});
}

void ArtistGraphScreenController::spotlightMovement(Movement movement) {
    ArtistGraphFilter filter = state_.filter;
    // Spotlighting the movement already in the filter removes it; unlike this, chooseMovement()
    // sets what it is given. Both drop the selection.
    filter.movement = filter.movement == movement ? std::nullopt : std::optional<Movement>(movement);
    apply({filter, std::nullopt, {}});
}

void ArtistGraphScreenController::clearSelection() {
    if (!state_.selection) return;
    apply({state_.filter, std::nullopt, {}});
}

void ArtistGraphScreenController::goBack() { apply(state_.goingBack()); }

void ArtistGraphScreenController::stepWalk(std::int64_t by) { apply(state_.steppingWalk(by)); }

bool ArtistGraphScreenController::escape() {
    if (!state_.selection) return false;
    clearSelection();
    return true;
}

bool ArtistGraphScreenController::arrow(std::int64_t by) {
    // False tells the caller that the key was not used here.
    if (!state_.selection || !state_.selection->as<ArtistGraphSelection::Walk>()) return false;
    stepWalk(by);
    return true;
}

void ArtistGraphScreenController::chooseMovement(std::optional<Movement> movement) {
    showsMovementFilter = false;
    ArtistGraphFilter filter = state_.filter;
    filter.movement = movement;
    apply({filter, std::nullopt, {}});
}

void ArtistGraphScreenController::toggleKind(ArtHistoryTimelineConnectionKind kind) {
    ArtistGraphFilter filter = state_.filter;
    // erase() returns 0 when the kind was absent, and only then is it inserted. Switching off the
    // last kind leaves an empty set, which restricted() answers with the whole graph.
    if (!filter.kinds.erase(kind)) filter.kinds.insert(kind);
    apply(state_.applying(filter, *world_.graph));
}

void ArtistGraphScreenController::showAllKinds() {
    ArtistGraphFilter filter = state_.filter;
    filter.kinds.clear();
    apply(state_.applying(filter, *world_.graph));
}

void ArtistGraphScreenController::clearFilters() { apply(state_.applying(ArtistGraphFilter::empty(), *world_.graph)); }

void ArtistGraphScreenController::pickArtist(const std::string& artistID) {
    showsArtistSearch = false;
    apply(selecting(artistID));
}

void ArtistGraphScreenController::switchView(ArtHistoryViewKind view) {
    std::optional<std::string> artistID;
    if (state_.selection) {
        // Only a single selected artist travels with the request; a connection, path or walk sends
        // none.
        if (const auto* artist = state_.selection->as<ArtistGraphSelection::Artist>()) artistID = artist->id;
    }
    port_.handOver(ArtistGraphHandOver::ViewRequest{view, artistID});
}

void ArtistGraphScreenController::traceTo(const std::string& artistID) {
    apply(state_.tracingPath(artistID, *world_.graph));
}

void ArtistGraphScreenController::startWalk() {
    // The selection at the moment of the click: a stale button changes nothing.
    if (!state_.selection) return;
    const auto* path = state_.selection->as<ArtistGraphSelection::Path>();
    // A walk needs at least two artists to step between; it starts at index 0 of the path.
    if (!path || path->ids.size() < 2) return;
    apply(state_.drillingInto(ArtistGraphSelection::walk(path->ids, 0)));
}

void ArtistGraphScreenController::showArtworksOf(const std::string& artistID) {
    port_.handOver(ArtistGraphHandOver::BrowseArtist{artistID});
}

void ArtistGraphScreenController::showTimelineOf(const std::string& artistID) {
    port_.handOver(ArtistGraphHandOver::TimelineArtist{artistID});
}

void ArtistGraphScreenController::openArtwork(const std::string& artworkID) {
    port_.handOver(ArtistGraphHandOver::OpenArtwork{artworkID});
}

void ArtistGraphScreenController::openSource(const std::string& url) {
    if (isWebAddress(url)) port_.handOver(ArtistGraphHandOver::OpenUrl{url});
}

void ArtistGraphScreenController::consumePendingArtist() {
    if (!takesRequests()) return;
    const std::optional<std::string> artistID = port_.pendingGraphArtist();
    if (!artistID) return;
    // Cleared before apply(), whose listener could otherwise come back here and find the same
    // request. An unknown artist's request is cleared as well.
    port_.clearPendingGraphArtist();
    if (loadFailed_ || !world_.graph->node(*artistID)) return;
    apply(selecting(*artistID));
}

void ArtistGraphScreenController::consumePendingViewRequest() {
    if (!takesRequests()) return;
    const std::optional<ArtistGraphHandOver::ViewRequest> request = port_.pendingViewRequest();
    // A request for the timeline is not meant for the graph, so it stays in the port.
    if (!request || request->view == ArtHistoryViewKind::timeline) return;
    port_.clearPendingViewRequest();
    if (loadFailed_ || !request->artistID) return;
    // Applying selecting() again would empty the part of the state behind the filter and
    // selection, so an artist already selected is left as is.
    if (state_.selection && state_.selection == ArtistGraphSelection::artist(*request->artistID)) return;
    if (!world_.graph->node(*request->artistID)) return;
    apply(selecting(*request->artistID));
}

bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto hasHost = [&](std::size_t schemeLength) {
        return url.size() > schemeLength && url[schemeLength] != '/' && url[schemeLength] != '?' &&
               url[schemeLength] != '#';
    };
    if (lower.rfind("https://", 0) == 0) return hasHost(8);
    if (lower.rfind("http://", 0) == 0) return hasHost(7);
    return false;
}

}  // namespace ovra
