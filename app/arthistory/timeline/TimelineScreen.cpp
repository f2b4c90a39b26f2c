/*
 * Connects the timeline tab's widgets to its model. Input from the canvas, filter bar, side panel
 * and keys becomes a call on the model, whose change handler runs apply(); apply() then copies the
 * state into the widgets and carries out a pending scroll. Language and zoom live outside the
 * model, so their signals run apply() directly. The first showEvent() lays the widgets out, tells
 * the model it has appeared and applies the state, and the opening scroll waits until the canvas
 * has a width. If the sources cannot be read, the model and its widgets stay null and an error
 * view fills the page.
 */
#include "arthistory/timeline/TimelineScreen.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/ArtHistoryMovementFilterList.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "arthistory/timeline/TimelineArtistFilterList.hpp"
#include "arthistory/timeline/TimelineCanvasView.hpp"
#include "arthistory/timeline/TimelineDetailPanel.hpp"
#include "arthistory/timeline/TimelineHistoryBrowser.hpp"
#include "arthistory/timeline/TimelineScrollbar.hpp"
#include "arthistory/timeline/model/TimelineDetailModel.hpp"
#include "arthistory/timeline/model/TimelineScale.hpp"
#include "localization/TimelineText.hpp"
#include "localization/AppText.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "state/NavigationState.hpp"
#include "state/PreferencesState.hpp"
#include "localization/L10n.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/SheetHost.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/HistoricalSourceImageCard.hpp"
#include "ui/QtStrings.hpp"
#include "services/LogCategories.hpp"

namespace ovra {

namespace {

// Whether the canvas already shows these inputs (the canvas fills in its own
// width and scale).
bool sameCanvasInputs(const TimelineCanvasInputs& a, const TimelineCanvasInputs& b) {
    // Catalogs are compared as shared pointers, so by identity and not by content. A field added
    // to TimelineCanvasInputs that the screen fills in has to be compared here too, or apply()
    // will not pass its changes to the canvas.
    return a.projection == b.projection && a.catalog == b.catalog && a.language == b.language && a.zoom == b.zoom &&
           a.focus == b.focus && a.selectedChapterID == b.selectedChapterID &&
           a.expandedArtistIDs == b.expandedArtistIDs && a.inlineChapters == b.inlineChapters;
}
}  // namespace

// The application state as the model's host.
class TimelineScreen::Host final : public TimelineHost {
public:
    // Holds references only, so the catalog holder and the navigation state have to outlive the
    // host.
    Host(const CatalogHolder& catalogs, NavigationState& navigation) : catalogs_(catalogs), navigation_(navigation) {}

    // Reading a request and clearing it are separate calls, which leaves it to the model to decide
    // when a request counts as taken.
    std::optional<std::string> pendingTimelineArtistID() const override {
        return navigation_.pending(ovra::pendingTimelineArtistID);
    }
    void clearPendingTimelineArtistID() override { navigation_.clear(ovra::pendingTimelineArtistID); }
    std::optional<ArtHistoryViewRequest> pendingArtHistoryViewRequest() const override {
        return navigation_.pending(ovra::pendingArtHistoryViewRequest);
    }
    void clearPendingArtHistoryViewRequest() override { navigation_.clear(ovra::pendingArtHistoryViewRequest); }
    // Posts under the same key the screen's constructor observes, so a view request made here is
    // also one this screen listens for.
    void requestArtHistoryView(const ArtHistoryViewRequest& request) override {
        navigation_.post(ovra::pendingArtHistoryViewRequest, request);
    }
    void requestGraphArtist(const std::string& artistID) override {
        navigation_.post(ovra::pendingGraphArtistID, artistID);
    }
    void requestGalleryArtist(const std::string& artistID) override {
        navigation_.post(pendingBrowseRequest, GalleryBrowseRequest{BrowseDestination::artist(artistID), std::nullopt});
    }
    void showArtwork(const std::string& artworkID, const std::string& listArtistID) override {
        // Resolved now, in the catalog shown now: an artwork it no longer
        // holds (or hides) opens nothing.
        const std::shared_ptr<const ArtworkCatalog> catalog = catalogs_.catalog();
        if (!catalog) return;
        ArtworkHandle artwork = catalog->artworkHandle(artworkID);
        if (!artwork) return;
        ArtworkHandles list;
        // The neighbours come from the artist's works in the same catalog as the opened artwork.
        // Nothing here checks that the artwork is itself in that list.
        for (const Artwork* a : catalog->artworksByArtist(listArtistID)) list.push_back(catalog->handle(*a));
        navigation_.showDetail(std::move(artwork), std::move(list));
    }

private:
    const CatalogHolder& catalogs_;
    NavigationState& navigation_;
};

// The order of the values follows the fields of Sources: timeline, editorial tables, error. The
// first two are plain pointers, so Sources owns neither and both have to outlive the screen.
TimelineScreen::Sources TimelineScreen::curated() {
    return {&ArtHistoryTimeline::curated(), &ArtHistoryTimelineEditorial::tables(),
            ArtHistoryTimeline::curatedDocumentError()};
}

// Passes the curated document on to the constructor below, which takes its sources from the
// caller.
TimelineScreen::TimelineScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                               NavigationState& navigation, PreferencesState& preferences,
                               ArtworkImageProviding* artworkImages, HistoricalSourceImageProviding* historicalImages,
                               QWidget* parent)
    : TimelineScreen(shownLanguage, catalogs, navigation, preferences, artworkImages, historicalImages, curated(),
                     parent) {}

TimelineScreen::TimelineScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                               NavigationState& navigation, PreferencesState& preferences,
                               ArtworkImageProviding* artworkImages, HistoricalSourceImageProviding* historicalImages,
                               Sources sources, QWidget* parent)
    : TabScreen(parent),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      navigation_(navigation),
      preferences_(preferences),
      artworkImages_(artworkImages),
      historicalImages_(historicalImages),
      sources_(sources),
      host_(std::make_unique<Host>(catalogs, navigation)) {
    setObjectName(QStringLiteral("timeline.page"));
    // Any one of the three conditions is enough. Returning early leaves model_, canvas_, stepper_
    // and the rest null, which is why the event handlers test model_ and layoutChildren() tests
    // error_ before touching them.
    if (sources_.error || !sources_.timeline || !sources_.editorial) {
        // A document that could not be read is said so, never shown as an
        // empty timeline.
        qCWarning(logArtHistory, "the art-history timeline could not be loaded");
        error_ = new EmptyStateView(qs(localized(TimelineText::loadFailed, shownLanguage_.language())),
                                    QStringLiteral("exclamationmark.triangle"), QString(), this);
        error_->setObjectName(QStringLiteral("timeline.error"));
        return;
    }
    // The model works with *host_, and host_ is declared before model_ in the class, so the model
    // is destroyed first and its host outlives it. The function passed last computes the
    // projection for a filter.
    model_ = std::make_unique<TimelineScreenModel>(
        *sources_.timeline, *sources_.editorial, *host_, [this](const ArtHistoryTimelineFilter& filter) {
            std::shared_ptr<const ArtworkCatalog> catalog = catalogs_.catalog();
            // With no catalog loaded the empty one stands in, so the dereference below is valid
            // and the timeline is still projected.
            if (!catalog) catalog = ArtworkCatalog::empty();
            // The basis is rebuilt when the catalog is a different object, so a run of filter
            // changes on one catalog builds it once. The weak pointer does not keep a replaced
            // catalog alive. Once that catalog is gone lock() gives null, which never equals the
            // catalog held here, so a new catalog at a reused address is not mistaken for the old
            // one.
            if (!projectionBasis_ || projectionBasisOf_.lock() != catalog) {
                const TimelineScale::CatalogFacts facts = TimelineScale::catalogFacts(*catalog);
                projectionBasis_ = std::make_unique<const ArtHistoryTimelineProjectionBasis>(
                    *sources_.timeline, facts.lifespans, facts.artworkCounts);
                projectionBasisOf_ = catalog;
            }
            return ArtHistoryTimelineProjection(*projectionBasis_, filter);
        });

    canvas_ = new TimelineCanvasView(this);
    canvas_->setObjectName(QStringLiteral("timeline.canvas"));
    canvas_->setImages(artworkImages_);
    // Takes the canvas's own horizontal controller, so both work on one scroll position and the
    // canvas has to be created first.
    scrollbar_ = new TimelineScrollbar(canvas_->horizontalController(), this);
    scrollbar_->setAccessibleLabel(qs(localized(TimelineText::timelinePosition, shownLanguage_.language())));
    // A place chosen on the scrollbar keeps its years; the rows come into view.
    connect(scrollbar_, &TimelineScrollbar::positionChosen, this, [this] {
        if (model_) canvas_->keepPlace(keptFocus(), false);
    });
    buildFilterBar();

    TimelineDetailPanel::Actions actions;
    actions.openArtwork = [this](const TimelineArtworkAction& a) { model_->openArtwork(a.artworkID, a.listArtistID); };
    // Whatever is not an event is treated as a connection.
    actions.selectMoment = [this](const ArtHistoryTimelineMomentReference& m) {
        if (m.isEvent())
            model_->selectEvent(m.id);
        else
            model_->selectConnection(m.id);
    };
    actions.selectChapterMoment = [this](const ArtHistoryTimelineMomentReference& m) {
        model_->selectChapterMoment(m);
    };
    actions.selectArtist = [this](const std::string& id) {
        model_->selectArtist(id, ArtHistoryTimelineSelectionOrigin::navigation);
    };
    actions.showInGallery = [this](const std::string& id) { model_->showArtistInGallery(id); };
    actions.showInGraph = [this](const std::string& id) { model_->showArtistInGraph(id); };
    actions.openLink = [](const std::string& url) { ExternalLink::open(qs(url)); };
    actions.historicalCard = [this](const HistoricalSourceImage& image, const QString& identifier, QWidget* parent) {
        return new HistoricalSourceImageCard(shownLanguage_, historicalImages_, image, identifier, parent);
    };
    panel_ = new TimelineDetailPanel(std::move(actions), artworkImages_);
    chrome_ = new ArtHistoryDetailPanelChrome(panel_, this);
    // The button calls hideDetails() while Escape calls dismissDetails(), so a change to how the
    // panel closes may concern both operations.
    close_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("xmark"), {}, [this] { model_->hideDetails(); }, this);
    close_->setObjectName(QStringLiteral("timeline.detail.close"));
    // Stays hidden until apply() finds the side panel presented.
    close_->hide();

    connect(canvas_, &TimelineCanvasView::artistToggled, this,
            [this](const QString& id) { model_->toggleArtistExpansion(id.toStdString()); });
    // The canvas sends the kind as text. Only the exact word "connection" selects a connection;
    // any other text is taken as an event.
    connect(canvas_, &TimelineCanvasView::momentActivated, this, [this](const QString& kind, const QString& id) {
        model_->selectMoment(kind == QStringLiteral("connection")
                                 ? ArtHistoryTimelineMomentReference::connection(id.toStdString())
                                 : ArtHistoryTimelineMomentReference::event(id.toStdString()));
    });
    connect(canvas_, &TimelineCanvasView::backgroundClicked, this, [this] { model_->clearFocus(); });
    connect(canvas_, &TimelineCanvasView::chapterActivated, this,
            [this](const QString& id) { model_->selectChapter(id.toStdString()); });
    // Every row is mounted shortly after the first appearance; until then
    // only those near the opening view.
    mountTimer_.setSingleShot(true);
    // The delay counts from the last start made by syncMountTimer(). Once the flag is set, apply()
    // lifts the limit on mounted rows and the timer is not started again.
    mountTimer_.setInterval(std::chrono::milliseconds(50));
    connect(&mountTimer_, &QTimer::timeout, this, [this] { model_->setMountsEveryRow(); });

    // Installed after the canvas, bar, scrollbar, panel, chrome and close button exist, because
    // apply() uses them without null checks.
    model_->setChangeHandler([this] { apply(); });
    navigation_.observe(ovra::pendingTimelineArtistID, this, [this] { model_->pendingTimelineArtistChanged(); });
    navigation_.observe(ovra::pendingArtHistoryViewRequest, this, [this] { model_->pendingViewRequestChanged(); });
    // Language and zoom go straight to apply() because it reads both afresh from their own
    // holders. A new catalog goes through the model instead, since the projection is computed from
    // the catalog's facts and has to be redone.
    connect(&shownLanguage_, &LanguageState::changed, this, &TimelineScreen::apply);
    connect(&catalogs_, &CatalogHolder::catalogChanged, this, [this] { model_->reproject(); });
    connect(&preferences_.timelineZoom, &PreferenceOptionBase::changed, this, &TimelineScreen::apply);
    // The page paints only its background itself, so a theme change needs no more than a repaint
    // here. The empty qOverload picks the update() without arguments.
    connect(&UiTheme::instance(), &UiTheme::changed, this, qOverload<>(&QWidget::update));
}

// Defined here, where Host is a complete type. The header only declares it, and the unique_ptr to
// it cannot be destroyed from there.
TimelineScreen::~TimelineScreen() = default;

// MARK: filter bar

void TimelineScreen::buildFilterBar() {
    // The pills start with empty titles and applyFilterBar() fills them in. The callbacks use
    // model_, which the constructor has set before this call.
    filterBar_ = new QWidget(this);
    filterBar_->setObjectName(QStringLiteral("timeline.filterBar"));
    auto* row = new QHBoxLayout(filterBar_);
    // Kept so that apply() can widen the right margin while the panel is presented.
    filterRow_ = row;
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    const AppLanguage language = shownLanguage_.language();
    // Remembers the language the bar was built in, so applyFilterBar() can tell a change of
    // language from its other runs.
    barLanguage_ = language;
    viewSwitch_ = new ArtHistoryViewSwitch(
        ArtHistoryViewKind::timeline, language, [this](ArtHistoryViewKind kind) { model_->switchView(kind); },
        filterBar_);
    row->addWidget(viewSwitch_);
    row->addSpacing(8);
    // The pill gets a callback and not a finished list, so the list is built from the filter and
    // language current when the callback runs.
    movementPill_ = new ArtHistoryFilterPill(
        {}, false, [this] { return movementList(); }, filterBar_);
    movementPill_->setObjectName(QStringLiteral("timeline.filter.movement"));
    artistPill_ = new ArtHistoryFilterPill(
        {}, false, [this] { return artistList(); }, filterBar_);
    artistPill_->setObjectName(QStringLiteral("timeline.filter.artist"));
    eventPill_ = new ArtHistoryFilterPill(
        {}, false, [this] { return eventList(); }, filterBar_);
    eventPill_->setObjectName(QStringLiteral("timeline.filter.event"));
    // The model is told when each list opens or closes, so its state follows the popovers even
    // when a click outside closes one.
    connect(movementPill_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { model_->setMovementFilterShown(shown); });
    connect(artistPill_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { model_->setArtistFilterShown(shown); });
    connect(eventPill_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { model_->setEventFilterShown(shown); });
    clear_ = new ArtHistoryFilterClearButton(
        qs(localized(AppText::clearFilters, language)), [this] { model_->clearFilters(); }, filterBar_);
    clear_->setObjectName(QStringLiteral("timeline.filter.clear"));
    row->addWidget(movementPill_);
    row->addWidget(artistPill_);
    row->addWidget(eventPill_);
    row->addWidget(clear_);
    history_ = new TimelineHistoryButton(filterBar_);
    history_->setLanguage(language);
    // The centre is measured with an occlusion of 0, so over the whole canvas width, whereas
    // zoom() measures it beside the panel.
    connect(history_, &QAbstractButton::clicked, this, [this] {
        // Pressing it again measures afresh.
        model_->presentHistoryBrowser(canvas_->horizontalController().visibleCenterDocumentX(0), canvas_->scale());
    });
    row->addWidget(history_);
    // The stretch takes up the spare width, which puts the zoom stepper at the right end of the
    // bar.
    row->addStretch(1);
    stepper_ = new ArtHistoryZoomStepper(
        {qs(localized(TimelineText::zoomLabel, language)), qs(localized(TimelineText::zoomIn, language)),
         qs(localized(TimelineText::zoomOut, language))},
        [this](ZoomShortcutDirection direction) { zoom(direction); }, filterBar_);
    stepper_->setObjectName(QStringLiteral("timeline.zoom"));
    // The zoom keys start switched off. syncShortcuts() turns them on once neither the tab nor an
    // open sheet suspends them.
    stepper_->setShortcutsSuspended(true);
    row->addWidget(stepper_);
}

QWidget* TimelineScreen::movementList() {
    // The content is built apart from the widget so that an open list can be refilled by
    // retextOpenFilterLists() without being replaced.
    auto* list = new ArtHistoryMovementFilterList(movementListContent());
    list->setFixedWidth(240);
    return list;
}

ArtHistoryMovementFilterList::Content TimelineScreen::movementListContent() {
    const AppLanguage language = shownLanguage_.language();
    ArtHistoryMovementFilterList::Content content;
    content.allTitle = qs(localized(AppText::allMovements, language));
    for (const Movement movement : model_->timeline().movements()) content.choices.push_back({movement, std::nullopt});
    content.selected = model_->state().filter().movement;
    content.language = language;
    // An empty optional takes the movement filter off. One movement at most can be chosen, so the
    // choice also closes the popover; event kinds can be combined, so their rows leave it open.
    content.choose = [this](std::optional<Movement> movement) {
        model_->chooseMovement(movement);
        movementPill_->setPresented(false);
    };
    return content;
}

QWidget* TimelineScreen::artistList() {
    const std::shared_ptr<const ArtworkCatalog> catalog = catalogs_.catalog();
    // The raw pointer is null while no catalog is loaded.
    return new TimelineArtistFilterList(*model_, catalog.get(), shownLanguage_.language());
}

QWidget* TimelineScreen::eventList() {
    auto* list = new ArtHistoryFilterList(false, eventListRows());
    list->setFixedWidth(200);
    return list;
}

// The language is captured by value, so rows made by this factory keep the language it was created
// with. A change of language needs a new factory, which retextOpenFilterLists() hands to the open
// list.
ArtHistoryFilterList::RowsFactory TimelineScreen::eventListRows() {
    return [this, language = shownLanguage_.language()] {
        static const std::tuple<ArtHistoryTimelineEventKind, TimelineText, const char*> kinds[] = {
            {ArtHistoryTimelineEventKind::artwork, TimelineText::eventArtwork, "photo"},
            {ArtHistoryTimelineEventKind::life, TimelineText::eventLife, "person.fill"},
            {ArtHistoryTimelineEventKind::place, TimelineText::eventPlace, "mappin.and.ellipse"}};
        std::vector<QWidget*> rows;
        for (const auto& [kind, text, symbol] : kinds) {
            auto* row = new ArtHistoryFilterRow(qs(localized(text, language)), QString::fromLatin1(symbol),
                                                std::nullopt, model_->state().filter().eventKinds.count(kind) > 0, {});
            // The row is also the connection's context, so the connection ends with the row. The
            // kind is copied by an explicit capture because a structured binding cannot be
            // captured directly before C++20.
            connect(row, &QAbstractButton::clicked, row, [this, row, kind = kind] {
                model_->toggleEventKind(kind);
                // Read back from the filter after the toggle, not flipped locally, so the mark
                // shows what the model really holds.
                row->setSelected(model_->state().filter().eventKinds.count(kind) > 0);
            });
            rows.push_back(row);
        }
        return rows;
    };
}

void TimelineScreen::retextOpenFilterLists() {
    // An open list shows the new language at once, its query and place kept.
    if (auto* list = qobject_cast<ArtHistoryMovementFilterList*>(movementPill_->popoverContent()))
        list->setContent(movementListContent());
    // The cast gives null when the pill has no list open, so closed lists are skipped. They pick
    // up the new language when they are next built.
    if (auto* list = qobject_cast<TimelineArtistFilterList*>(artistPill_->popoverContent()))
        list->setLanguage(catalogs_.catalog().get(), shownLanguage_.language());
    if (auto* list = qobject_cast<ArtHistoryFilterList*>(eventPill_->popoverContent())) list->setRows(eventListRows());
}

void TimelineScreen::applyFilterBar() {
    const AppLanguage language = shownLanguage_.language();
    const auto& filter = model_->state().filter();
    // The movement pill takes the name of the chosen movement as its title. The artist and event
    // pills can stand for several choices, so they keep their general title and show a filter by
    // their active look alone.
    movementPill_->setTitle(filter.movement ? QString::fromUtf8(displayName(*filter.movement, language).data())
                                            : qs(localized(AppText::facetMovement, language)));
    movementPill_->setActive(filter.movement.has_value());
    artistPill_->setTitle(qs(localized(AppText::facetArtist, language)));
    artistPill_->setActive(!filter.artistIDs.empty());
    eventPill_->setTitle(qs(localized(TimelineText::event, language)));
    eventPill_->setActive(!filter.eventKinds.empty());
    // The whole filter is compared with the empty one, so any part that is set brings the button
    // up.
    clear_->setVisible(!(filter == ArtHistoryTimelineFilter::empty()));
    clear_->setLabel(qs(localized(AppText::clearFilters, language)));
    stepper_->setLabels({qs(localized(TimelineText::zoomLabel, language)),
                         qs(localized(TimelineText::zoomIn, language)),
                         qs(localized(TimelineText::zoomOut, language))});
    viewSwitch_->setLanguage(language);
    history_->setLanguage(language);
    // apply() runs for many unrelated changes, so the open lists are refilled only when the
    // language differs from the one last shown.
    if (barLanguage_ != language) {
        barLanguage_ = language;
        retextOpenFilterLists();
    }
    // Has to be set before applyHistoryBrowser() runs, since that method reads the button's
    // visibility to decide whether the browser may stay open.
    history_->setVisible(model_->showsHistoryBrowserButton());
    const ArtHistoryTimelineZoom zoom = preferences_.timelineZoom.get();
    // The flags say whether a step in and a step out are left, within the range of 0 to 5 that
    // zoom() clamps to. Level 5 gives false and true, level 0 gives true and false, and the levels
    // between give true twice.
    stepper_->setState(zoom.percentage(), zoom.levelIndex<5, zoom.levelIndex> 0);
}

// MARK: state → views

double TimelineScreen::occlusion() const {
    // Follows the state and not the animation: the full panel width counts as covered as soon as
    // the panel is presented, even while it is still moving in. Without a model the result is 0.
    return model_ && model_->state().isSidePanelPresented ? ArtHistoryDetailStyle::panelOcclusion : 0;
}

void TimelineScreen::applyCatalogError() {
    const std::shared_ptr<const ArtworkCatalog> catalog = catalogs_.catalog();
    // A catalog without artworks counts as failed, just like a missing one.
    const bool failed = !catalog || catalog->artworks().empty();
    // Created at the first failure and then kept, shown or hidden as needed, so the pointer stays
    // null as long as the catalog has never failed.
    if (failed && !catalogError_) {
        catalogError_ = new EmptyStateView(QString(), QStringLiteral("exclamationmark.triangle"), QString(), this);
        catalogError_->setObjectName(QStringLiteral("timeline.catalogError"));
    }
    if (catalogError_) {
        // Set on each run so that a change of language reaches the message as well.
        catalogError_->setTexts(L10n(shownLanguage_.language()).catalogLoadFailed(), QString());
        catalogError_->setVisible(failed);
        if (failed) catalogError_->raise();
    }
    canvas_->setVisible(!failed);
    scrollbar_->setVisible(!failed);
}

void TimelineScreen::apply() {
    if (!model_) return;
    // A reference to the model's live state, not a copy, so calls further down that change the
    // model show through it.
    const TimelineScreenState& s = model_->state();
    const AppLanguage language = shownLanguage_.language();
    applyFilterBar();
    applyCatalogError();

    TimelineCanvasInputs inputs;
    inputs.projection = s.projection;
    // Never left null, because the detail panel's inputs dereference the canvas's catalog further
    // down.
    inputs.catalog = catalogs_.catalog() ? catalogs_.catalog() : ArtworkCatalog::empty();
    inputs.expandedArtistIDs = s.expandedArtistIDs;
    inputs.focus = s.focus;
    inputs.language = language;
    inputs.zoom = preferences_.timelineZoom.get();
    inputs.inlineChapters = model_->inlineChapters();
    // A chapter is marked on the canvas only while the panel shows it; hiding the panel removes
    // the mark even if the selection stays.
    if (s.isSidePanelPresented && s.selection.kind == ArtHistoryTimelineSelection::Kind::chapter)
        inputs.selectedChapterID = s.selection.id;
    // Operations that leave the canvas as it is (a query typed into the
    // artist popover, a popover opening) rebuild nothing.
    const bool canvasChanged = !sameCanvasInputs(inputs, canvas_->inputs());
    // What the canvas holds (rows, their moments, the scale); a change of
    // focus alone moves nothing.
    const TimelineCanvasInputs& shown = canvas_->inputs();
    // Worked out before setInputs(), which moves from the new inputs and replaces the ones the
    // canvas held. Compared afterwards, old and new could no longer be told apart.
    const bool holdsChanged = inputs.projection != shown.projection || inputs.catalog != shown.catalog ||
                              inputs.zoom != shown.zoom || inputs.language != shown.language ||
                              inputs.expandedArtistIDs != shown.expandedArtistIDs;
    if (canvasChanged) canvas_->setInputs(std::move(inputs));
    // Compared before the next line stores the new value, for the same reason.
    const bool occlusionChanged = canvas_->trailingOcclusion() != occlusion();
    canvas_->setTrailingOcclusion(occlusion());
    scrollbar_->setAccessibleLabel(qs(localized(TimelineText::timelinePosition, language)));
    // The zoom stepper stays clear of the panel.
    filterRow_->setContentsMargins(24, 0, 24 + int(std::lround(occlusion())), 0);
    // An empty optional lifts the limit, otherwise only rows near the opening view are mounted.
    // openingMounting() reads the canvas's layout and scale, so this has to follow setInputs().
    canvas_->setRowMounting(s.mountsEveryRow ? std::nullopt : std::optional(openingMounting()));
    applyHistoryBrowser();
    syncMountTimer();

    // No animation before the first show, while the page is hidden or when reduced motion is on;
    // the panel and the scroll then take their final place at once.
    const bool animated = shown_ && isVisible() && !UiTheme::instance().reduceMotion();
    // The content is set before the chrome opens. Nothing is sent to the panel when it is to be
    // hidden, so it keeps its last content while it closes.
    if (s.isSidePanelPresented) {
        TimelineDetailModel::Inputs detailInputs{
            s,
            *sources_.timeline,
            *sources_.editorial,
            *canvas_->inputs().catalog,
            language,
            [](const std::string& id) { return ArtistGraph::graph().node(id) != nullptr; }};
        panel_->present(TimelineDetailModel::make(detailInputs), language, canvas_->displayScale());
    }
    // Called only on a real change, so the many other runs of apply() do not disturb an animation
    // under way.
    if (chrome_->isPresented() != s.isSidePanelPresented) chrome_->setPresented(s.isSidePanelPresented, animated);
    close_->setLabel(qs(localized(AppText::hideDetails, language)));
    close_->setVisible(s.isSidePanelPresented);
    close_->raise();

    // A new scroll request, once the canvas has been positioned.
    bool scrolledToTarget = false;
    // Each request is carried out once. With 2 handled, a request numbered 3 scrolls and is
    // recorded, and the next apply() still sees 3 and does nothing. A request that comes before
    // the first positioning is left to positionInitialViewportIfNeeded().
    if (s.hasPositionedInitialViewport && s.scrollRequestID != handledScrollRequest_) {
        handledScrollRequest_ = s.scrollRequestID;
        if (s.pendingScrollTarget) {
            canvas_->showTarget(*s.pendingScrollTarget, occlusion(), animated);
            // A target the layout has no place for does not count as scrolled to, so keepPlace()
            // may still run below.
            scrolledToTarget = canvas_->layout().scrollDestination(*s.pendingScrollTarget).has_value();
        }
    }
    // Copied before the next call, which may do the first positioning and change the state. The
    // copy stays false in that run, so keepPlace() does not move a view that has only just been
    // placed.
    const bool positioned = s.hasPositionedInitialViewport;
    positionInitialViewportIfNeeded();
    // Whatever changed what the canvas holds keeps the reader on something.
    if (positioned && !scrolledToTarget && (holdsChanged || occlusionChanged)) canvas_->keepPlace(keptFocus());
}

void TimelineScreen::applyHistoryBrowser() {
    // Looked up on each run, since the screen may not have been in its final window when it was
    // constructed.
    PopoverHost* popovers = window() ? window()->findChild<PopoverHost*>() : nullptr;
    const std::optional<HistoryBrowserSelection>& wanted = model_->state().historyBrowserSelection;
    const bool shows = wanted && history_->isVisible() && popovers;
    // The content is built for one selection and one language, so a change of either closes it and
    // a new one is opened below.
    if (historyContent_ && (!shows || historyShown_ != wanted || historyLanguage_ != shownLanguage_.language())) {
        QPointer<QWidget> content = historyContent_;
        // Cleared before close(), so that the callback given to open() finds a different content
        // and returns. Otherwise replacing the browser, for example on a change of language, would
        // dismiss it in the model too.
        historyContent_ = nullptr;
        if (popovers) popovers->close(content);
    }
    // With the button visible but no popover host in the window, the selection stays in the model
    // and a later apply() can still open the browser.
    if (!shows) {
        // A browser that cannot show is no open browser.
        if (wanted && !history_->isVisible()) model_->dismissHistoryBrowser();
        return;
    }
    // The open browser already matches the selection and the language, so it is left as it is.
    if (historyContent_) return;
    historyShown_ = wanted;
    historyLanguage_ = shownLanguage_.language();
    auto* content = new TimelineHistoryBrowser(wanted->years, model_->historyBrowserGroups(), shownLanguage_.language(),
                                               [this](const std::string& id) { model_->chooseHistoryChapter(id); });
    // Stored before open(), because the callback compares its own content with this pointer.
    historyContent_ = content;
    popovers->open(content, history_, [this, content] {
        // Closed by an outside click or Escape: the browser is closed.
        if (historyContent_ != content) return;
        historyContent_ = nullptr;
        model_->dismissHistoryBrowser();
    });
}

TimelineRowMounting::Rect TimelineScreen::openingMounting() const {
    // Measured from the canvas as it stands, so the result is right only after the canvas has
    // taken its current inputs.
    const TimelineScreenState& s = model_->state();
    return TimelineRowMounting::openingViewport(
        canvas_->layout(), canvas_->scale(), canvas_->displayScale(), s.pendingScrollTarget, occlusion(),
        s.timelineViewportWidth, canvas_->documentWidth(), canvas_->width(), canvas_->bodyViewportHeight());
}

void TimelineScreen::syncMountTimer() {
    // Restarted whenever the timeline turns from empty to not (or back),
    // stopped while the page is hidden.
    const bool empty = model_->state().projection->timeline.profiles().empty();
    // Nothing is left to wait for, or nothing can be seen or mounted. The next apply() or show
    // event checks again.
    if (model_->state().mountsEveryRow || !shown_ || !isVisible() || empty) {
        mountTimer_.stop();
        mountTimerEmpty_ = empty;
        return;
    }
    // A running timer is left alone, because start() would begin the 50 ms again and a quick run
    // of apply() calls could put off the mounting each time.
    if (mountTimer_.isActive() && mountTimerEmpty_ == empty) return;
    mountTimerEmpty_ = empty;
    mountTimer_.start();
}

void TimelineScreen::positionInitialViewportIfNeeded() {
    // The canvas needs a width before a year can be centred in it. Both apply() and resizeEvent()
    // call this method, so whichever runs first with a width does the positioning.
    if (!model_ || !shown_ || canvas_->width() <= 0) return;
    // Asked only after the check above, so that the one initial positioning is not used up while
    // the canvas has no width.
    if (!model_->takeInitialPositioning()) return;
    const TimelineScreenState& s = model_->state();
    // Marks the current request as handled, so the next apply() does not scroll to the same target
    // again. A request number of 0 means that none has been made, and the opening year is shown.
    handledScrollRequest_ = s.scrollRequestID;
    // A screen opened for an artist opens on that artist (both axes, at
    // once), not on the opening year.
    if (s.pendingScrollTarget && s.scrollRequestID > 0)
        canvas_->showTarget(*s.pendingScrollTarget, occlusion(), false);
    else
        canvas_->centerYear(TimelineZoomPlanner::openingYear, false);
}

void TimelineScreen::zoom(ZoomShortcutDirection direction) {
    if (!model_) return;
    const ArtHistoryTimelineZoom current = preferences_.timelineZoom.get();
    ArtHistoryTimelineZoom next = current;
    // At level 5 a step in gives 6, which is clamped back to 5. The result equals the current
    // level, so the method returns before anything moves.
    next.levelIndex =
        std::clamp<std::int64_t>(current.levelIndex + (direction == ZoomShortcutDirection::zoomIn ? 1 : -1), 0, 5);
    if (next == current) return;
    const double o = occlusion();
    // Taken before the zoom changes, while the scroll position and the scale still belong
    // together. The centre is that of the width the panel leaves free.
    const std::int64_t year =
        TimelineZoomPlanner::centreYear(canvas_->horizontalController().visibleCenterDocumentX(o), canvas_->scale());
    // The canvas takes the new scale now (the preference's signal applies
    // it), so the centre is placed in a document of the new size.
    preferences_.timelineZoom.set(next);
    // If the preference's signal has already run apply(), this second run finds the canvas inputs
    // unchanged and does not set them again.
    apply();
    const ArtHistoryTimelineScale scale = canvas_->scale();
    // The document width is worked out for the new scale and passed along, so the scroll is not
    // bound by the size of the old document.
    canvas_->horizontalController().scrollToCenter(TimelineZoomPlanner::centreX(year, scale), o,
                                                   TimelineScale::canvasWidth(scale, canvas_->width()), false);
    // Comes last, so that it starts from the newly centred position.
    canvas_->keepPlace(keptFocus());
}

ArtHistoryTimelineFocus TimelineScreen::keptFocus() const {
    const TimelineScreenState& s = model_->state();
    // The focus wins over the selection, and a selection counts only while the panel shows it.
    if (s.focus.kind != ArtHistoryTimelineFocus::Kind::none) return s.focus;
    if (!s.isSidePanelPresented) return {};
    // The selection the panel shows.
    switch (s.selection.kind) {
    case ArtHistoryTimelineSelection::Kind::artist: return ArtHistoryTimelineFocus::artist(s.selection.id);
    case ArtHistoryTimelineSelection::Kind::event: return ArtHistoryTimelineFocus::event(s.selection.id);
    case ArtHistoryTimelineSelection::Kind::connection: return ArtHistoryTimelineFocus::connection(s.selection.id);
    // A selected chapter ends here: it gives no focus to keep in view.
    default: return {};
    }
}

// MARK: widget events

void TimelineScreen::layoutChildren() {
    // With an error there are no other widgets to place, and model_ is null.
    if (error_) {
        error_->setGeometry(rect());
        return;
    }
    const int bar = static_cast<int>(filterBarHeight);
    const int band = static_cast<int>(scrollbarHeight);
    filterBar_->setGeometry(0, 0, width(), bar);
    // In a page 700 high the canvas starts at 44 and is 700 - 44 - 40 = 616 high, and the
    // scrollbar starts at 660. A page lower than 84 gives the canvas a height of 0, not a negative
    // one.
    canvas_->setGeometry(0, bar, width(), std::max(0, height() - bar - band));
    scrollbar_->setGeometry(0, height() - band, width(), band);
    // Covers the scrollbar's band as well, since the scrollbar is hidden along with the canvas.
    if (catalogError_) catalogError_->setGeometry(0, bar, width(), std::max(0, height() - bar));
    chrome_->place(rect());
    close_->move(width() - 18 - close_->width(), 18);
    close_->raise();
    // Reported once the canvas has its new geometry; openingMounting() reads this width back from
    // the state.
    model_->setViewportWidth(canvas_->width());
}

void TimelineScreen::resizeEvent(QResizeEvent* event) {
    TabScreen::resizeEvent(event);
    layoutChildren();
    // Follows the layout, which is what gives the canvas its width.
    positionInitialViewportIfNeeded();
}

void TimelineScreen::showEvent(QShowEvent* event) {
    TabScreen::showEvent(event);
    // The router belongs to the window, so it is looked up on showing and not in the constructor.
    // If none is found the flag stays false and the next show tries again.
    if (!escapeRegistered_) {
        if (auto* router = KeyRouter::of(this)) {
            router->addEscapeHandler(EscapeRank::tabControl, this, [this] { return handleEscape(); });
            escapeRegistered_ = true;
        }
        if (auto* sheets = window()->findChild<SheetHost*>())
            connect(sheets, &SheetHost::sheetsChanged, this, &TimelineScreen::syncShortcuts);
    }
    if (!model_) return;
    // On later shows only the timer stopped by hideEvent() needs attention; it starts over unless
    // the rows are already mounted.
    if (shown_) {
        syncMountTimer();
        return;
    }
    // Set before the rest because positioning and the mount timer both refuse to work until it is
    // true.
    shown_ = true;
    layoutChildren();
    // The full projection first, then the requests waiting for this tab.
    model_->appear();
    // activeChanged() passes nothing to the model before the first show, so the current value is
    // handed over here.
    model_->setActive(isActive());
    apply();
}

void TimelineScreen::hideEvent(QHideEvent* event) {
    TabScreen::hideEvent(event);
    mountTimer_.stop();
}

void TimelineScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), UiTheme::instance().canvas());
}

void TimelineScreen::activeChanged(bool active) {
    // A change before the first show is not lost, since showEvent() reads the value itself.
    if (model_ && shown_) model_->setActive(active);
    // Arriving from another screen: on something, whatever it asked for.
    if (model_ && shown_ && active && model_->state().hasPositionedInitialViewport) canvas_->keepPlace(keptFocus());
}

bool TimelineScreen::sheetShown() const {
    const SheetHost* sheets = window() ? window()->findChild<SheetHost*>() : nullptr;
    // A window without a sheet host counts as having no sheet.
    return sheets && sheets->hasSheet();
}

void TimelineScreen::syncShortcuts() {
    // Two independent reasons are joined here, so closing a sheet does not turn the keys back on
    // while the tab itself suspends them. The null checks cover the error page, which has neither
    // widget.
    const bool suspended = shortcutsSuspended() || sheetShown();
    if (stepper_) stepper_->setShortcutsSuspended(suspended);
    if (scrollbar_) scrollbar_->setShortcutsSuspended(suspended);
}

void TimelineScreen::shortcutsSuspendedChanged(bool) { syncShortcuts(); }

bool TimelineScreen::handleEscape() {
    // False means that Escape was not used here. That is so while the tab is inactive, its
    // shortcuts are suspended, a sheet is open or no panel is presented.
    if (!model_ || !isActive() || shortcutsSuspended() || sheetShown()) return false;
    if (!model_->state().isSidePanelPresented) return false;
    model_->dismissDetails();
    return true;
}

}  // namespace ovra
