#pragma once
// The timeline screen's operations on its state: entry and the requests of
// other screens, selection, focus and expansion, the filter and its
// reconciliation, the filter bar's picks, the zoom's centre year. Every
// operation runs to completion; when it changed the filter, the selection is
// reconciled once afterwards, and the owner is told once.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/timeline/model/TimelineHost.hpp"
#include "arthistory/timeline/model/TimelineScreenState.hpp"
#include "arthistorycanvas/ArtHistoryTimelineScale.hpp"

namespace ovra {

class TimelineScreenModel {
public:
    // Builds the projection of a filter (with the catalog's lifespans and counts).
    using Projector = std::function<ArtHistoryTimelineProjection(const ArtHistoryTimelineFilter&)>;

    TimelineScreenModel(const ArtHistoryTimeline& timeline, const ArtHistoryTimelineEditorial::Tables& editorial,
                        TimelineHost& host, Projector projector,
                        std::optional<ArtHistoryTimelineOpening> opening = std::nullopt);

    const TimelineScreenState& state() const { return state_; }
    const ArtHistoryTimeline& timeline() const { return timeline_; }
    bool isActive() const { return active_; }

    // Told after every operation that changed the state.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

    // Entry.
    void appear();
    bool hasAppeared() const { return appeared_; }
    void setActive(bool active);
    void pendingTimelineArtistChanged();
    void pendingViewRequestChanged();
    void consumePendingTimelineArtist();
    void consumePendingViewRequest();
    void setMountsEveryRow();
    void setViewportWidth(double width);
    // True once: the first positioning of the canvas (the caller scrolls).
    bool takeInitialPositioning();

    // Selection.
    void selectArtist(const std::string& artistID, ArtHistoryTimelineSelectionOrigin origin);
    void toggleArtistExpansion(const std::string& artistID);
    void clearFocus();
    void dismissDetails();
    void hideDetails();
    void selectEvent(const std::string& eventID);
    void selectConnection(const std::string& connectionID);
    void selectChapter(const std::string& chapterID);
    // A moment button of an expanded row: looked up in the filtered timeline.
    void selectMoment(const ArtHistoryTimelineMomentReference& moment);
    // A key moment or example of a chapter: looked up in the whole timeline,
    // revealing its artists first when the filter hides it.
    void selectChapterMoment(const ArtHistoryTimelineMomentReference& moment);

    // Filter bar.
    void changeFilter(const ArtHistoryTimelineFilter& filter);
    void chooseMovement(std::optional<Movement> movement);
    void toggleFilterArtist(const std::string& artistID);
    void toggleEventKind(ArtHistoryTimelineEventKind kind);
    void clearFilters();
    void setArtistQuery(const std::string& query);
    void setMovementFilterShown(bool shown);
    void setArtistFilterShown(bool shown);
    void setEventFilterShown(bool shown);
    void chooseHistorySpan(std::optional<HistoryBrowserSelection> span);
    // The chapter browser: its button shows only while the filter holds two
    // or more regions; pressing it measures the years in view, with the
    // horizontal centre the canvas reports (none before it is connected)
    // and the panel not subtracted. Choosing a chapter closes it first.
    bool showsHistoryBrowserButton() const { return state_.filter().regions.size() >= 2; }
    void presentHistoryBrowser(std::optional<double> visibleCentreDocumentX, const ArtHistoryTimelineScale& scale);
    void dismissHistoryBrowser() { chooseHistorySpan(std::nullopt); }
    void chooseHistoryChapter(const std::string& chapterID);
    // The browser's groups: the regional chapters overlapping its years,
    // region by region.
    std::vector<ArtHistoryTimelineEditorial::ChapterGroup> historyBrowserGroups() const;
    // The view switch: the other view, with the focused artist.
    void switchView(ArtHistoryViewKind view);

    // Hand-overs of the panel.
    void openArtwork(const std::string& artworkID, const std::string& listArtistID);
    void showArtistInGallery(const std::string& artistID);
    void showArtistInGraph(const std::string& artistID);

    // The chapters drawn as bands inside the canvas.
    std::vector<ArtHistoryTimelineChapter> inlineChapters() const;
    // The chapter the panel shows, under the filter's regions.
    std::optional<ArtHistoryTimelineChapter> selectedChapter() const;

    void reconcileSelectionAfterFiltering();
    // The projection of the same filter made again (another catalog).
    void reproject();

private:
    class Operation;
    void setProjection(const ArtHistoryTimelineFilter& filter);
    void requestScroll(ArtHistoryTimelineScrollTarget target);
    bool isVisible(const std::string& artistID) const;

    const ArtHistoryTimeline& timeline_;
    const ArtHistoryTimelineEditorial::Tables& editorial_;
    TimelineHost& host_;
    Projector projector_;
    TimelineScreenState state_;
    bool active_ = false;
    bool appeared_ = false;
    int depth_ = 0;
    bool dirty_ = false;
    std::function<void()> changed_;
};

// The year kept at the centre of the visible width when the zoom changes,
// and where it lands at the new scale.
namespace TimelineZoomPlanner {
inline constexpr std::int64_t openingYear = 1874;
// The year under a document x (x − 32 at the scale); the opening year when
// there is no scroll view yet.
std::int64_t centreYear(std::optional<double> visibleCentreDocumentX, const ArtHistoryTimelineScale& scale);
// The document x of that year at the new scale, the year clamped to its range.
double centreX(std::int64_t year, const ArtHistoryTimelineScale& scale);
// The years a viewport of `width` shows around a centre x (the opening year's
// x when there is none), each end rounded and clamped into the scale's years
// and never reversed.
YearRange yearsInView(std::optional<double> visibleCentreDocumentX, double width, const ArtHistoryTimelineScale& scale);
}  // namespace TimelineZoomPlanner

}  // namespace ovra
