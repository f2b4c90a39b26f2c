#pragma once
// The Art History tab's timeline: the filter bar, the canvas of lifespans
// with its scrollbar, and the side panel for the selection. The screen's
// state and operations live in its model; this widget shows the state,
// turns input into the model's operations and carries out the scrolls the
// model asks for. Requests of other screens arrive through the application
// state and are taken while the tab is the one shown.

#include <QPointer>
#include <QTimer>

#include <exception>
#include <memory>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/shared/ArtHistoryMovementFilterList.hpp"
#include "arthistory/timeline/model/TimelineRowMounting.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "arthistory/timeline/model/TimelineScreenModel.hpp"
#include "ui/TabScreen.hpp"
#include "ui/model/WindowUtilities.hpp"

class QHBoxLayout;

namespace ovra {

class ArtworkImageProviding;
class CatalogHolder;
class HistoricalSourceImageProviding;
class LanguageState;
class NavigationState;
class PreferencesState;
class ArtHistoryDetailCornerButton;
class ArtHistoryDetailPanelChrome;
class ArtHistoryFilterClearButton;
class ArtHistoryFilterPill;
class ArtHistoryViewSwitch;
class ArtHistoryZoomStepper;
class EmptyStateView;
class TimelineCanvasView;
class TimelineDetailPanel;
class TimelineHistoryButton;
class TimelineScrollbar;

class TimelineScreen : public TabScreen {
    Q_OBJECT

public:
    // The timeline shown, its chapters and the error of a document that
    // could not be read (then the screen shows the error instead).
    struct Sources {
        const ArtHistoryTimeline* timeline = nullptr;
        const ArtHistoryTimelineEditorial::Tables* editorial = nullptr;
        std::exception_ptr error;
    };
    static Sources curated();

    static constexpr double filterBarHeight = 44;
    static constexpr double scrollbarHeight = 40;

    explicit TimelineScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                            NavigationState& navigation, PreferencesState& preferences,
                            ArtworkImageProviding* artworkImages, HistoricalSourceImageProviding* historicalImages,
                            QWidget* parent = nullptr);
    TimelineScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs, NavigationState& navigation,
                   PreferencesState& preferences, ArtworkImageProviding* artworkImages,
                   HistoricalSourceImageProviding* historicalImages, Sources sources, QWidget* parent = nullptr);
    ~TimelineScreen() override;

    // Null when the document could not be read.
    TimelineScreenModel* model() const { return model_.get(); }
    TimelineCanvasView* canvas() const { return canvas_; }
    TimelineDetailPanel* panel() const { return panel_; }
    ArtHistoryDetailPanelChrome* panelChrome() const { return chrome_; }
    ArtHistoryZoomStepper* zoomStepper() const { return stepper_; }
    TimelineHistoryButton* historyButton() const { return history_; }
    // The chapter browser's content while it shows.
    QWidget* historyBrowser() const { return historyContent_; }
    bool isMountTimerRunning() const { return mountTimer_.isActive(); }
    EmptyStateView* errorView() const { return error_; }
    // Shown in place of the canvas while the artwork catalog failed to load.
    EmptyStateView* catalogErrorView() const { return catalogError_; }
    // Escape: hides the panel (popovers close before, at their own rank).
    bool handleEscape();
    // The zoom stepper's step, keeping the year at the centre of the visible width.
    void zoom(ZoomShortcutDirection direction);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void activeChanged(bool active) override;
    void shortcutsSuspendedChanged(bool suspended) override;

private:
    class Host;
    void buildFilterBar();
    QWidget* movementList();
    ArtHistoryMovementFilterList::Content movementListContent();
    QWidget* artistList();
    QWidget* eventList();
    ArtHistoryFilterList::RowsFactory eventListRows();
    void retextOpenFilterLists();
    void apply();
    void applyFilterBar();
    void positionInitialViewportIfNeeded();
    void applyHistoryBrowser();
    TimelineRowMounting::Rect openingMounting() const;
    void syncMountTimer();
    void layoutChildren();
    // The catalog's failure said where the timeline would be, as the gallery says it.
    void applyCatalogError();
    double occlusion() const;
    // The focus, else the selection the panel shows: what a change keeps in view.
    ArtHistoryTimelineFocus keptFocus() const;
    bool sheetShown() const;
    void syncShortcuts();

    const LanguageState& shownLanguage_;
    const CatalogHolder& catalogs_;
    NavigationState& navigation_;
    PreferencesState& preferences_;
    ArtworkImageProviding* artworkImages_;
    HistoricalSourceImageProviding* historicalImages_;
    Sources sources_;
    // What the projections share (the catalog's life years and artwork
    // counts over the timeline's artists), worked out once per catalog
    // rather than on every filter change.
    std::unique_ptr<const ArtHistoryTimelineProjectionBasis> projectionBasis_;
    std::weak_ptr<const ArtworkCatalog> projectionBasisOf_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<TimelineScreenModel> model_;
    QWidget* filterBar_ = nullptr;
    QHBoxLayout* filterRow_ = nullptr;
    ArtHistoryViewSwitch* viewSwitch_ = nullptr;
    ArtHistoryFilterPill* movementPill_ = nullptr;
    ArtHistoryFilterPill* artistPill_ = nullptr;
    ArtHistoryFilterPill* eventPill_ = nullptr;
    ArtHistoryFilterClearButton* clear_ = nullptr;
    TimelineHistoryButton* history_ = nullptr;
    QPointer<QWidget> historyContent_;
    std::optional<HistoryBrowserSelection> historyShown_;
    AppLanguage historyLanguage_ = AppLanguage::english;
    QTimer mountTimer_;
    bool mountTimerEmpty_ = false;
    ArtHistoryZoomStepper* stepper_ = nullptr;
    TimelineCanvasView* canvas_ = nullptr;
    TimelineScrollbar* scrollbar_ = nullptr;
    TimelineDetailPanel* panel_ = nullptr;
    ArtHistoryDetailPanelChrome* chrome_ = nullptr;
    ArtHistoryDetailCornerButton* close_ = nullptr;
    EmptyStateView* error_ = nullptr;
    EmptyStateView* catalogError_ = nullptr;
    bool shown_ = false;
    bool escapeRegistered_ = false;
    std::int64_t handledScrollRequest_ = 0;
    AppLanguage barLanguage_ = AppLanguage::english;
};

}  // namespace ovra
