/*
 * Keeps the state of the timeline screen and changes it in answer to selections, filter choices
 * and requests left at the host. A change is made inside an Operation that edits state_ and sets
 * dirty_; when the outermost Operation ends, it mends the selection if the filter differs and then
 * calls changed_ once. Filter changes go through setProjection, which asks projector_ for a new
 * projection. Lookups in timeline_ see the whole timeline, whereas those in
 * state_.projection->timeline see only what the filter leaves. The zoom functions at the end
 * convert between canvas x and years.
 */
#include "arthistory/timeline/model/TimelineScreenModel.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

// One operation of the screen: nested operations run inside the outermost
// one, which reconciles the selection when the filter changed and tells the
// owner once.
class TimelineScreenModel::Operation {
public:
    explicit Operation(TimelineScreenModel& model) : model_(model) {
        // Only the outermost operation remembers the filter, by value, so a filter that is changed
        // and changed back within one operation counts as unchanged.
        if (model_.depth_++ == 0 && model_.state_.projection) filter_ = model_.state_.projection->filter;
    }
    ~Operation() {
        if (--model_.depth_ != 0) return;
        if (filter_ && model_.state_.projection && !(model_.state_.projection->filter == *filter_)) {
            // The depth is raised again because reconcileSelectionAfterFiltering opens an
            // Operation of its own. At depth 0 that one would count as outermost and notify the
            // owner before this one has finished.
            ++model_.depth_;
            model_.reconcileSelectionAfterFiltering();
            --model_.depth_;
        }
        if (model_.dirty_) {
            // Cleared before the callback, so that a change the owner makes from inside it sets
            // the flag anew and is reported by its own operation.
            model_.dirty_ = false;
            if (model_.changed_) model_.changed_();
        }
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    TimelineScreenModel& model_;
    std::optional<ArtHistoryTimelineFilter> filter_;
};

TimelineScreenModel::TimelineScreenModel(const ArtHistoryTimeline& timeline,
                                         const ArtHistoryTimelineEditorial::Tables& editorial, TimelineHost& host,
                                         Projector projector, std::optional<ArtHistoryTimelineOpening> opening)
    : timeline_(timeline), editorial_(editorial), host_(host), projector_(std::move(projector)) {
    // The projection has to exist before anything else runs, since the other methods dereference
    // it without a check.
    state_.projection =
        std::make_shared<const ArtHistoryTimelineProjection>(projector_(ArtHistoryTimelineFilter::empty()));
    if (opening) {
        // The opening is written straight into the state: no scroll is requested, the owner is not
        // called, and the IDs are taken as given.
        state_.selectedArtistID = opening->artistID;
        state_.selection = ArtHistoryTimelineSelection::event(opening->eventID);
        state_.focus = ArtHistoryTimelineFocus::event(opening->eventID);
        state_.expandedArtistIDs = {opening->artistID};
        state_.isSidePanelPresented = true;
    }
}

void TimelineScreenModel::appear() {
    Operation op(*this);
    if (!appeared_) {
        appeared_ = true;
        // The full projection of the current filter; the filter itself does
        // not change, so nothing is reconciled.
        state_.projection = std::make_shared<const ArtHistoryTimelineProjection>(projector_(state_.filter()));
        // setProjection is passed over above because it would also drop the history browser's
        // selection.
        dirty_ = true;
    }
    // The order matters when both requests name the same artist: the first selects it and sets the
    // focus, and the second then finds that artist focused and asks for no second scroll.
    consumePendingTimelineArtist();
    consumePendingViewRequest();
}

void TimelineScreenModel::setActive(bool active) {
    if (active == active_) return;
    Operation op(*this);
    // Set before the two calls, which return at once while inactive. Going inactive therefore
    // leaves requests waiting at the host, and going active picks them up.
    active_ = active;
    consumePendingTimelineArtist();
    consumePendingViewRequest();
}

void TimelineScreenModel::pendingTimelineArtistChanged() {
    Operation op(*this);
    consumePendingTimelineArtist();
}

void TimelineScreenModel::pendingViewRequestChanged() {
    Operation op(*this);
    consumePendingViewRequest();
}

void TimelineScreenModel::consumePendingTimelineArtist() {
    if (!active_) return;
    const std::optional<std::string> id = host_.pendingTimelineArtistID();
    if (!id) return;
    Operation op(*this);
    // Cleared before the profile is looked up, so an ID the timeline does not know is used up as
    // well and does not come back at the next call.
    host_.clearPendingTimelineArtistID();
    if (timeline_.profile(*id)) selectArtist(*id, ArtHistoryTimelineSelectionOrigin::navigation);
}

void TimelineScreenModel::consumePendingViewRequest() {
    if (!active_) return;
    const std::optional<ArtHistoryViewRequest> request = host_.pendingArtHistoryViewRequest();
    // A request for another view is left uncleared at the host; only one for the timeline is
    // taken.
    if (!request || request->view != ArtHistoryViewKind::timeline) return;
    Operation op(*this);
    host_.clearPendingArtHistoryViewRequest();
    if (!request->artistID) return;
    // An artist already in focus, also by way of a focused event, keeps its present selection and
    // scroll position.
    if (state_.focus.artistID(timeline_) == request->artistID) return;
    if (timeline_.profile(*request->artistID))
        selectArtist(*request->artistID, ArtHistoryTimelineSelectionOrigin::navigation);
}

void TimelineScreenModel::setMountsEveryRow() {
    // With no profiles in the projection the flag stays unset, so a later call can still set it
    // once there are rows.
    if (state_.mountsEveryRow || state_.projection->timeline.profiles().empty()) return;
    Operation op(*this);
    state_.mountsEveryRow = true;
    dirty_ = true;
}

void TimelineScreenModel::setViewportWidth(double width) {
    // The comparison is with the stored width, so small steps add up: from 1000, a width of 1000.4
    // is ignored but a following 1000.8 is taken. The negated test also turns away NaN.
    if (!(std::isfinite(width) && width > 0) || std::abs(width - state_.timelineViewportWidth) <= 0.5) return;
    Operation op(*this);
    state_.timelineViewportWidth = width;
    dirty_ = true;
}

bool TimelineScreenModel::takeInitialPositioning() {
    // Answers true once and then false, so the first caller alone does the opening scroll. The
    // owner is not notified of this change.
    if (state_.hasPositionedInitialViewport) return false;
    state_.hasPositionedInitialViewport = true;
    return true;
}

// MARK: building blocks

void TimelineScreenModel::setProjection(const ArtHistoryTimelineFilter& filter) {
    // Any new projection drops the chosen history span, even when the filter is equal to the old
    // one. Like requestScroll, this only sets dirty_, so callers must hold an Operation for the
    // owner to hear of it.
    state_.historyBrowserSelection.reset();
    state_.projection = std::make_shared<const ArtHistoryTimelineProjection>(projector_(filter));
    dirty_ = true;
}

void TimelineScreenModel::requestScroll(ArtHistoryTimelineScrollTarget target) {
    state_.pendingScrollTarget = std::move(target);
    // The number makes a repeated request for the same target differ from the one before it.
    ++state_.scrollRequestID;
    dirty_ = true;
}

bool TimelineScreenModel::isVisible(const std::string& artistID) const {
    return state_.projection->timeline.profile(artistID) != nullptr;
}

// MARK: selection

void TimelineScreenModel::selectArtist(const std::string& artistID, ArtHistoryTimelineSelectionOrigin origin) {
    Operation op(*this);
    // A hidden artist is brought back by a changed filter. The reconciling that follows runs only
    // when the outermost operation ends, when the new selection is in place, and so leaves it
    // alone if the artist is now visible.
    if (!isVisible(artistID)) setProjection(state_.projection->revealingFilter({artistID}));
    state_.expandedArtistIDs.insert(artistID);
    state_.selectedArtistID = artistID;
    state_.selection = ArtHistoryTimelineSelection::artist(artistID);
    state_.focus = ArtHistoryTimelineFocus::artist(artistID);
    state_.isSidePanelPresented = true;
    // Only an arrival from elsewhere scrolls; a click on a canvas row leaves the view where the
    // reader has it.
    if (origin == ArtHistoryTimelineSelectionOrigin::navigation)
        requestScroll(ArtHistoryTimelineScrollTarget::artist(artistID));
    dirty_ = true;
}

void TimelineScreenModel::toggleArtistExpansion(const std::string& artistID) {
    Operation op(*this);
    const bool wasExpanded = state_.expandedArtistIDs.count(artistID) > 0;
    if (!wasExpanded) {
        state_.expandedArtistIDs.insert(artistID);
        selectArtist(artistID, ArtHistoryTimelineSelectionOrigin::canvasRow);
        return;
    }
    state_.expandedArtistIDs.erase(artistID);
    // Closing the selected artist's row also drops the focus and the panel, though
    // selectedArtistID and selection remain. Closing another row touches neither.
    if (artistID == state_.selectedArtistID) {
        state_.focus = ArtHistoryTimelineFocus::none();
        state_.isSidePanelPresented = false;
    }
    dirty_ = true;
}

void TimelineScreenModel::clearFocus() {
    if (state_.focus == ArtHistoryTimelineFocus::none()) return;
    Operation op(*this);
    state_.focus = ArtHistoryTimelineFocus::none();
    dirty_ = true;
}

// Goes further than hideDetails, which only closes the panel: this also drops the focus and folds
// the selected artist's row.
void TimelineScreenModel::dismissDetails() {
    Operation op(*this);
    state_.isSidePanelPresented = false;
    state_.focus = ArtHistoryTimelineFocus::none();
    state_.expandedArtistIDs.erase(state_.selectedArtistID);
    dirty_ = true;
}

void TimelineScreenModel::hideDetails() {
    if (!state_.isSidePanelPresented) return;
    Operation op(*this);
    state_.isSidePanelPresented = false;
    dirty_ = true;
}

void TimelineScreenModel::selectEvent(const std::string& eventID) {
    // The lookup is in the whole timeline, so a filtered-out event would be selected without being
    // revealed. selectMoment and selectChapterMoment deal with visibility before they call this.
    const ArtHistoryEvent* event = timeline_.event(eventID);
    if (!event) return;
    Operation op(*this);
    state_.expandedArtistIDs.insert(event->artistID);
    state_.selectedArtistID = event->artistID;
    state_.selection = ArtHistoryTimelineSelection::event(event->id);
    state_.focus = ArtHistoryTimelineFocus::event(event->id);
    state_.isSidePanelPresented = true;
    dirty_ = true;
}

void TimelineScreenModel::selectConnection(const std::string& connectionID) {
    const ArtHistoryConnection* connection = timeline_.connection(connectionID);
    if (!connection) return;
    Operation op(*this);
    const auto& artists = connection->artistIDs;
    // A selected artist who takes part in the connection stays selected. For a connection of A and
    // B, a selected B is kept, while a selected C gives way to A.
    if (!artists.empty() && std::find(artists.begin(), artists.end(), state_.selectedArtistID) == artists.end())
        state_.selectedArtistID = artists.front();
    state_.selection = ArtHistoryTimelineSelection::connection(connection->id);
    state_.focus = ArtHistoryTimelineFocus::connection(connection->id);
    state_.isSidePanelPresented = true;
    dirty_ = true;
}

void TimelineScreenModel::selectChapter(const std::string& chapterID) {
    Operation op(*this);
    // selectedArtistID is left as it was, which gives reconcileSelectionAfterFiltering an artist
    // to fall back on when the regions rule the chapter out. The ID is not looked up here;
    // selectedChapter does that.
    state_.selection = ArtHistoryTimelineSelection::chapter(chapterID);
    state_.focus = ArtHistoryTimelineFocus::none();
    state_.isSidePanelPresented = true;
    dirty_ = true;
}

void TimelineScreenModel::selectMoment(const ArtHistoryTimelineMomentReference& moment) {
    // Moments are looked up among those the filter leaves, so a hidden one is ignored.
    // selectChapterMoment changes the filter for it instead.
    const ArtHistoryTimeline& shown = state_.projection->timeline;
    if (moment.isEvent()) {
        if (shown.event(moment.id)) selectEvent(moment.id);
    } else if (shown.connection(moment.id)) {
        selectConnection(moment.id);
    }
}

void TimelineScreenModel::selectChapterMoment(const ArtHistoryTimelineMomentReference& moment) {
    const bool known =
        moment.isEvent() ? timeline_.event(moment.id) != nullptr : timeline_.connection(moment.id) != nullptr;
    if (!known) return;
    Operation op(*this);
    // This refers into the current projection, which setProjection may destroy when it replaces
    // it, so it must not be read after that call.
    const ArtHistoryTimeline& shown = state_.projection->timeline;
    const bool shownNow = moment.isEvent() ? shown.event(moment.id) != nullptr : shown.connection(moment.id) != nullptr;
    if (!shownNow) setProjection(state_.projection->revealingFilter(timeline_.artistIDs(moment)));
    if (moment.isEvent())
        selectEvent(moment.id);
    else
        selectConnection(moment.id);
}

void TimelineScreenModel::reconcileSelectionAfterFiltering() {
    Operation op(*this);
    dirty_ = true;
    // The reference holds throughout because nothing in this method replaces the projection; a
    // call to setProjection in here would break that.
    const ArtHistoryTimelineProjection& projection = *state_.projection;
    // 1. A chapter the regions no longer allow.
    if (state_.selection.kind == ArtHistoryTimelineSelection::Kind::chapter &&
        !editorial_.chapter(state_.selection.id, projection.filter.regions)) {
        state_.isSidePanelPresented = false;
        // The checks below still run on this new selection, since the artist fallen back on may be
        // filtered out too.
        state_.selection = ArtHistoryTimelineSelection::artist(state_.selectedArtistID);
    }
    // 2. Only visible rows stay open.
    for (auto it = state_.expandedArtistIDs.begin(); it != state_.expandedArtistIDs.end();)
        it = isVisible(*it) ? std::next(it) : state_.expandedArtistIDs.erase(it);
    // 3. The selected artist is still shown.
    if (isVisible(state_.selectedArtistID)) {
        // An artist or chapter selection needs nothing more once the artist is visible; an event
        // or connection must itself have survived the filter.
        switch (state_.selection.kind) {
        case ArtHistoryTimelineSelection::Kind::artist:
        case ArtHistoryTimelineSelection::Kind::chapter: return;
        case ArtHistoryTimelineSelection::Kind::event:
            if (projection.timeline.event(state_.selection.id)) return;
            break;
        case ArtHistoryTimelineSelection::Kind::connection:
            if (projection.timeline.connection(state_.selection.id)) return;
            break;
        }
        // If the filter hides a selected event but keeps its artist A, the selection becomes A.
        // Focus moves to A and the row opens only if something was in focus, so a reader who had
        // cleared the focus does not get it back.
        state_.selection = ArtHistoryTimelineSelection::artist(state_.selectedArtistID);
        if (!(state_.focus == ArtHistoryTimelineFocus::none())) {
            state_.focus = ArtHistoryTimelineFocus::artist(state_.selectedArtistID);
            state_.expandedArtistIDs.insert(state_.selectedArtistID);
        }
        return;
    }
    // 4. The selected artist is filtered out: the first visible one.
    if (projection.timeline.profiles().empty()) return;
    // When no profile is left, the return above keeps the old selection, so a later filter that
    // shows the artist again finds it still selected.
    const std::string first = projection.timeline.profiles().front()->artistID;
    state_.selectedArtistID = first;
    state_.selection = ArtHistoryTimelineSelection::artist(first);
    if (!(state_.focus == ArtHistoryTimelineFocus::none())) {
        state_.focus = ArtHistoryTimelineFocus::artist(first);
        state_.expandedArtistIDs.insert(first);
    }
}

// MARK: filter bar

void TimelineScreenModel::changeFilter(const ArtHistoryTimelineFilter& filter) {
    Operation op(*this);
    setProjection(filter);
}

void TimelineScreenModel::chooseMovement(std::optional<Movement> movement) {
    Operation op(*this);
    ArtHistoryTimelineFilter filter = state_.filter();
    filter.movement = movement;
    // Choosing a movement, or none, discards the artists picked one by one; the regions and event
    // kinds of the filter stay.
    filter.artistIDs.clear();
    setProjection(filter);
    state_.showsMovementFilter = false;
}

void TimelineScreenModel::toggleFilterArtist(const std::string& artistID) {
    Operation op(*this);
    ArtHistoryTimelineFilter filter = state_.filter();
    // erase reports how many elements it removed, so one call both tests and toggles: {A, B}
    // toggled with B gives {A}, and toggled again gives {A, B}.
    if (!filter.artistIDs.erase(artistID)) filter.artistIDs.insert(artistID);
    setProjection(filter);
}

void TimelineScreenModel::toggleEventKind(ArtHistoryTimelineEventKind kind) {
    Operation op(*this);
    ArtHistoryTimelineFilter filter = state_.filter();
    if (!filter.eventKinds.erase(kind)) filter.eventKinds.insert(kind);
    setProjection(filter);
}

void TimelineScreenModel::clearFilters() {
    Operation op(*this);
    setProjection(ArtHistoryTimelineFilter::empty());
}

void TimelineScreenModel::setArtistQuery(const std::string& query) {
    if (query == state_.artistQuery) return;
    Operation op(*this);
    state_.artistQuery = query;
    dirty_ = true;
}

void TimelineScreenModel::setMovementFilterShown(bool shown) {
    if (shown == state_.showsMovementFilter) return;
    Operation op(*this);
    state_.showsMovementFilter = shown;
    dirty_ = true;
}

void TimelineScreenModel::setArtistFilterShown(bool shown) {
    if (shown == state_.showsArtistFilter) return;
    Operation op(*this);
    state_.showsArtistFilter = shown;
    // Each opening starts with an empty search.
    if (shown) state_.artistQuery.clear();
    dirty_ = true;
}

void TimelineScreenModel::setEventFilterShown(bool shown) {
    if (shown == state_.showsEventFilter) return;
    Operation op(*this);
    state_.showsEventFilter = shown;
    dirty_ = true;
}

void TimelineScreenModel::chooseHistorySpan(std::optional<HistoryBrowserSelection> span) {
    // An unchanged span returns before an Operation opens. An absent span empties
    // historyBrowserGroups.
    if (span == state_.historyBrowserSelection) return;
    Operation op(*this);
    state_.historyBrowserSelection = span;
    dirty_ = true;
}

void TimelineScreenModel::presentHistoryBrowser(std::optional<double> visibleCentreDocumentX,
                                                const ArtHistoryTimelineScale& scale) {
    chooseHistorySpan(HistoryBrowserSelection{
        TimelineZoomPlanner::yearsInView(visibleCentreDocumentX, state_.timelineViewportWidth, scale)});
}

void TimelineScreenModel::chooseHistoryChapter(const std::string& chapterID) {
    Operation op(*this);
    // The span is dropped first and the chapter selected next; both calls nest in this operation,
    // so the owner sees one change.
    chooseHistorySpan(std::nullopt);
    selectChapter(chapterID);
}

std::vector<ArtHistoryTimelineEditorial::ChapterGroup> TimelineScreenModel::historyBrowserGroups() const {
    if (!state_.historyBrowserSelection) return {};
    return editorial_.chapterGroups(state_.historyBrowserSelection->years, state_.filter().regions);
}

void TimelineScreenModel::switchView(ArtHistoryViewKind view) {
    // The artist handed over comes from the focus, not from selectedArtistID, which keeps its
    // value after the focus is cleared.
    host_.requestArtHistoryView({view, state_.focus.artistID(timeline_)});
}

// MARK: hand-overs

void TimelineScreenModel::openArtwork(const std::string& artworkID, const std::string& listArtistID) {
    // The hand-overs change nothing in state_, so they need no Operation and do not call changed_.
    host_.showArtwork(artworkID, listArtistID);
}

void TimelineScreenModel::showArtistInGallery(const std::string& artistID) { host_.requestGalleryArtist(artistID); }

void TimelineScreenModel::showArtistInGraph(const std::string& artistID) { host_.requestGraphArtist(artistID); }

void TimelineScreenModel::reproject() {
    Operation op(*this);
    setProjection(state_.filter());
    // Called directly because the filter is the same before and after, so the end of the operation
    // would not reconcile, although a new result from projector_ may lack the selected artist,
    // event or connection.
    reconcileSelectionAfterFiltering();
}

std::vector<ArtHistoryTimelineChapter> TimelineScreenModel::inlineChapters() const {
    const ArtHistoryTimelineProjection& projection = *state_.projection;
    // With two or more regions in the filter no chapters are offered inline; with one or none they
    // are looked up for the visible years.
    if (projection.filter.regions.size() > 1) return {};
    return editorial_.chapters(projection.visibleYears, projection.filter.regions);
}

std::optional<ArtHistoryTimelineChapter> TimelineScreenModel::selectedChapter() const {
    if (state_.selection.kind != ArtHistoryTimelineSelection::Kind::chapter) return std::nullopt;
    // Looked up afresh with the current regions, so the answer can be empty while a chapter is
    // still selected.
    return editorial_.chapter(state_.selection.id, state_.filter().regions);
}

// MARK: zoom

namespace TimelineZoomPlanner {

std::int64_t centreYear(std::optional<double> visibleCentreDocumentX, const ArtHistoryTimelineScale& scale) {
    if (!visibleCentreDocumentX || !std::isfinite(*visibleCentreDocumentX)) return openingYear;
    // The 32 points are the inset before the first year, which centreX adds back.
    return scale.year(*visibleCentreDocumentX - 32);
}

double centreX(std::int64_t year, const ArtHistoryTimelineScale& scale) {
    // std::clamp needs lowerBound to be no greater than upperBound. For 1800 to 1900 at 6 points
    // per year, 1874 gives 74 * 6 + 32 = 476.
    const std::int64_t clamped = std::clamp(year, scale.years.lowerBound, scale.years.upperBound);
    return static_cast<double>(clamped - scale.years.lowerBound) * scale.pointsPerYear + 32;
}

YearRange yearsInView(std::optional<double> visibleCentreDocumentX, double width,
                      const ArtHistoryTimelineScale& scale) {
    const double centre = visibleCentreDocumentX && std::isfinite(*visibleCentreDocumentX)
                              ? *visibleCentreDocumentX
                              : centreX(openingYear, scale);
    // An unusable width counts as 0, so both ends fall on the centre year. With a centre of 476, a
    // width of 240 and 6 points per year, scale.year receives 324 and 564, which lie 54 and 94
    // years past the first.
    const double half = std::isfinite(width) && width > 0 ? width * 0.5 : 0;
    const std::int64_t first = scale.year(centre - half - 32);
    const std::int64_t last = scale.year(centre + half - 32);
    return YearRange{first, std::max(first, last)};
}

}  // namespace TimelineZoomPlanner

}  // namespace ovra
