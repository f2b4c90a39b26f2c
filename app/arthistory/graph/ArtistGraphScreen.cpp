/*
 * Joins the artist graph's controller to its widgets and to the rest of the application. The
 * controller holds the state and reports changes through callbacks; stateChanged passes them on to
 * the map, the filter bar and the detail panel, while Port carries requests to and from the
 * navigation state. The map view exists only once a layout has arrived, so code that may run
 * earlier tests mapView_ first. The layout is taken in the constructor if it is loaded already,
 * else requested when the screen is shown, activated or prepared while hidden. A failed load puts
 * a message in the map's place.
 */
#include "arthistory/graph/ArtistGraphScreen.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include "arthistory/graph/ArtistGraphDetailPanel.hpp"
#include "arthistory/graph/ArtistGraphFilterBar.hpp"
#include "arthistory/graph/ArtistGraphLayoutLoading.hpp"
#include "arthistory/graph/ArtistGraphLegend.hpp"
#include "arthistory/graph/ArtistGraphMapView.hpp"
#include "arthistory/graph/ArtistGraphPortraitStore.hpp"
#include "arthistory/shared/ArtHistoryDetailComponents.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "state/NavigationState.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/EmptyStateView.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/KeyRouter.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace {}

// The application state's side of the graph's requests.
class ArtistGraphScreen::Port : public ArtistGraphNavigationPort {
public:
    // Only references are kept, so the catalog holder and the navigation state must outlive the
    // port.
    Port(const CatalogHolder& catalogs, NavigationState& navigation) : catalogs_(catalogs), navigation_(navigation) {}

    // Reading a pending request leaves it in place; it goes when the matching clear method is
    // called.
    std::optional<std::string> pendingGraphArtist() const override { return navigation_.pending(pendingGraphArtistID); }
    void clearPendingGraphArtist() override { navigation_.clear(pendingGraphArtistID); }
    std::optional<ArtistGraphHandOver::ViewRequest> pendingViewRequest() const override {
        const auto& request = navigation_.pending(pendingArtHistoryViewRequest);
        if (!request) return std::nullopt;
        return ArtistGraphHandOver::ViewRequest{request->view, request->artistID};
    }
    void clearPendingViewRequest() override { navigation_.clear(pendingArtHistoryViewRequest); }

    // The value holds one kind of request, and each branch translates its kind into what the
    // navigation state or the link opener takes.
    void handOver(const ArtistGraphHandOver::Value& value) override {
        using namespace ArtistGraphHandOver;
        NavigationState& navigation = navigation_;
        if (const auto* view = std::get_if<ViewRequest>(&value)) {
            navigation.post(pendingArtHistoryViewRequest, ArtHistoryViewRequest{view->view, view->artistID});
        } else if (const auto* timeline = std::get_if<TimelineArtist>(&value)) {
            navigation.post(pendingTimelineArtistID, timeline->artistID);
        } else if (const auto* browse = std::get_if<BrowseArtist>(&value)) {
            navigation.post(pendingBrowseRequest,
                            GalleryBrowseRequest{BrowseDestination::artist(browse->artistID), std::nullopt});
        } else if (const auto* open = std::get_if<OpenArtwork>(&value)) {
            const auto& catalog = catalogs_.catalog();
            const Artwork* artwork = catalog ? catalog->artwork(open->artworkID) : nullptr;
            // With no catalog loaded, or an id the catalog does not know, there is nothing to show
            // and the request ends here.
            if (!artwork) return;
            ArtworkHandles list;
            // The detail view gets the artist's works as its list along with the opened one.
            for (const Artwork* item : catalog->artworksByArtist(artwork->artistId))
                list.push_back(catalog->handle(*item));
            navigation.showDetail(catalog->handle(*artwork), std::move(list));
        } else if (const auto* url = std::get_if<OpenUrl>(&value)) {
            ExternalLink::open(QString::fromStdString(url->url));
        }
    }

private:
    const CatalogHolder& catalogs_;
    NavigationState& navigation_;
};

ArtistGraphScreen::ArtistGraphScreen(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                     NavigationState& navigation, ArtworkImageProviding* images, QWidget* parent)
    : TabScreen(parent),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      images_(images),
      port_(std::make_unique<Port>(catalogs, navigation)) {
    setObjectName(QStringLiteral("tab.graph"));
    // The controller is given a reference to the port, which the initializer list has already
    // created.
    controller_ = std::make_unique<ArtistGraphScreenController>(
        ArtistGraphWorld{&ArtistGraph::graph(), &ArtHistoryTimeline::curated()}, *port_);
    // The controller keeps its own copy of this setting, so the theme's change handler below has
    // to write it again.
    controller_->reduceMotion = UiTheme::instance().reduceMotion();
    hover_ = new ArtistGraphHoverModel(this);
    controller_->onClearHover = [this] {
        // The pointer position and the target are cleared together, so no hover survives from a
        // position that is no longer valid.
        hover_->mapPointer.reset();
        hover_->setTarget(std::nullopt);
    };
    controller_->onStateChanged = [this] { stateChanged(); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filterBar_ = new ArtistGraphFilterBar(*controller_, shownLanguage, catalogs, this);
    column->addWidget(filterBar_);
    mapArea_ = new QWidget(this);
    mapArea_->setObjectName(QStringLiteral("graph.mapArea"));
    auto* mapColumn = new QVBoxLayout(mapArea_);
    mapColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mapArea_, 1);
    setAutoFillBackground(true);

    panel_ = new ArtistGraphDetailPanel(*controller_, shownLanguage, catalogs, images, *hover_);
    chrome_ = new ArtHistoryDetailPanelChrome(panel_, this);

    connect(&shownLanguage, &LanguageState::changed, this, [this] { applyLanguage(); });
    connect(&catalogs, &CatalogHolder::catalogChanged, this, [this] {
        // A panel that is not presented can be left as it is, because stateChanged rebuilds it
        // before presenting it.
        if (panelPresented_) panel_->rebuild();
    });
    connect(&UiTheme::instance(), &UiTheme::changed, this, [this] {
        controller_->reduceMotion = UiTheme::instance().reduceMotion();
        if (mapView_)
            mapView_->surface()->setAppearance(UiTheme::instance().colorScheme(), UiTheme::instance().reduceMotion());
        if (panelPresented_) panel_->rebuild();
        update();
    });
    navigation.observe(pendingGraphArtistID, this, [this] { controller_->consumePendingArtist(); });
    navigation.observe(pendingArtHistoryViewRequest, this, [this] { controller_->consumePendingViewRequest(); });
    // Key events go to whichever widget has the focus, so the walk's arrows are caught at the
    // application, before that widget sees them.
    qApp->installEventFilter(this);

    // This comes last because layoutArrived and stateChanged use the filter bar, the panel and its
    // chrome without testing them. If there is neither an error nor a loaded layout, the map area
    // stays empty until startLoading gets a result.
    if (ArtHistoryTimeline::curatedDocumentError()) {
        showFailure();
    } else if (const auto* layout = ArtistGraph::loadedLayout()) {
        controller_->setLayout(layout);
        layoutArrived();
    }
}

ArtistGraphScreen::~ArtistGraphScreen() {
    // The filter and the callbacks refer to this screen, so they are dropped first; a late event
    // or state change during teardown then cannot reach members that are already gone.
    qApp->removeEventFilter(this);
    controller_->onStateChanged = nullptr;
    controller_->onClearHover = nullptr;
    controller_->map().onViewportChanged = nullptr;
}

void ArtistGraphScreen::startLoading() {
    // Showing, activating and preparing the screen all call this, in whatever order they happen.
    // The flag lets the first call start the load, and a layout or a failure that is already known
    // makes loading needless.
    if (loadingStarted_ || controller_->layout() || controller_->loadFailed()) return;
    loadingStarted_ = true;
    using Future = QFuture<const ArtistRelationGraphLayout*>;
    auto future = ArtistGraph::loadLayout();
    // The tab shows without its map: the computation is what the person waits for.
    ArtistGraph::waitingForLayout();
    whenFinished<const ArtistRelationGraphLayout*>(future, this, [this](Future future, std::exception_ptr error) {
        // An error, a future without a result and a null layout all count as failure. The first
        // two are tested before result() is called, since it must not be asked of a future that
        // has no value to give.
        const ArtistRelationGraphLayout* layout = error || future.resultCount() == 0 ? nullptr : future.result();
        if (!layout) {
            showFailure();
            return;
        }
        controller_->setLayout(layout);
        layoutArrived();
    });
}

void ArtistGraphScreen::layoutArrived() {
    // A second arrival would build a second map in the same area.
    if (mapView_) return;
    mapView_ = new ArtistGraphMapView(*controller_, *hover_, mapArea_);
    mapArea_->layout()->addWidget(mapView_);
    auto* surface = mapView_->surface();
    surface->setAppearance(UiTheme::instance().colorScheme(), UiTheme::instance().reduceMotion());
    // The artists' faces, from the shared face pool.
    auto* portraits = new ArtistGraphPortraitStore(&ArtistFacePool::instance(), mapView_);
    surface->setPortraits(portraits);
    if (catalogs_.catalog()) {
        std::vector<std::string> ids;
        for (const auto& node : controller_->graph().nodes()) ids.push_back(node.artistID);
        portraits->load(ArtistGraphArtists::faces(*catalogs_.catalog(), ids), images_);
    }
    // The callback has a single slot, so the handler already in it is kept and called first;
    // replacing it outright would cut off whoever set it. The filter bar is then refreshed with
    // the viewport.
    auto forward = controller_->map().onViewportChanged;
    controller_->map().onViewportChanged = [this, forward](const ArtistGraphViewport& viewport, bool animated) {
        if (forward) forward(viewport, animated);
        filterBar_->refresh();
    };
    // Both calls skip the map while mapView_ is null, so the language and input state set before
    // now have to be applied again.
    applyLanguage();
    updateInput();
    chrome_->raise();
    // The take-overs ran when the controller got the layout; a selection made
    // then is already in the state.
    if (controller_->isPanelPresented()) stateChanged();
    // Completes a prepareHidden call that came before the layout. A screen that is visible by now
    // gets its size in the normal way.
    if (preparedHidden_ && !isVisible()) prepareMap();
}

void ArtistGraphScreen::prepareHidden() {
    preparedHidden_ = true;
    // Without its map yet, the screen prepares it once the layout arrives.
    if (mapView_) {
        prepareMap();
    } else {
        startLoading();
    }
}

void ArtistGraphScreen::prepareMap() {
    // The map's opening scene is built now, on the scene workers, for the
    // size the map will have. Layouts leave out the children not yet shown:
    // those that show with this screen are marked shown (they still appear
    // only with it), and the layouts are run again, since a hidden widget is
    // not sent the resize that would lay it out.
    for (QWidget* child : {static_cast<QWidget*>(filterBar_), mapArea_, static_cast<QWidget*>(mapView_)}) {
        // The attribute is set once a widget has been shown or hidden explicitly, so a child that
        // was hidden on purpose stays hidden.
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide)) child->setVisible(true);
    }
    ensurePolished();
    // The outer layout runs first because it gives the map area the size that the inner layout
    // then divides. Invalidating makes activate do its work even if the layout believes it is up
    // to date.
    for (QLayout* each : {layout(), mapArea_->layout()}) {
        each->invalidate();
        each->activate();
    }
    mapView_->prepareOpeningScene();
}

void ArtistGraphScreen::showFailure() {
    // The message is added once, however often a failure is reported.
    if (failure_) return;
    // The controller has to know as well, because startLoading asks it before beginning a load.
    controller_->setLoadFailed();
    const AppLanguage language = shownLanguage_.language();
    failure_ = new EmptyStateView(QString::fromUtf8(localized(GraphText::loadFailedTitle, language)),
                                  QStringLiteral("exclamationmark.triangle"),
                                  QString::fromUtf8(localized(GraphText::loadFailedDescription, language)), mapArea_);
    failure_->setObjectName(QStringLiteral("graph.failure"));
    mapArea_->layout()->addWidget(failure_);
}

void ArtistGraphScreen::applyLanguage() {
    const AppLanguage language = shownLanguage_.language();
    filterBar_->refresh();
    if (mapView_) {
        // The catalog is copied into the callbacks below, which the surface may call long after
        // this method returns. Without a catalog an artist's id stands in for the name.
        const auto catalog = catalogs_.catalog();
        mapView_->surface()->setText(
            language, {[catalog, language](const std::string& id) {
                           return catalog ? ArtistGraphArtists::shortName(id, *catalog, language) : id;
                       },
                       [language](Movement movement) { return std::string(displayName(movement, language)); },
                       [language](ArtHistoryTimelineConnectionKind kind) {
                           return L10n(language).graphKindName(kind).toStdString();
                       }});
        const L10n l10n(language);
        mapView_->legend()->setLanguage(language);
        mapView_->surface()->setAccessibleName(QString::fromUtf8(localized(GraphText::mapLabel, language)));
        // Screen readers hear the full names; the map's labels may be shortened.
        mapView_->surface()->setAccessibleArtistName([catalog, language](const std::string& id) {
            return catalog ? ArtistGraphArtists::name(id, *catalog, language) : id;
        });
        mapView_->surface()->setAccessibleDescription(
            l10n.graphMapSummary(static_cast<std::int64_t>(controller_->graph().nodes().size()),
                                 static_cast<std::int64_t>(controller_->graph().edges().size())));
    }
    // The failure message can be on screen instead of the map, and it needs its texts replaced in
    // the same way.
    if (failure_)
        failure_->setTexts(QString::fromUtf8(localized(GraphText::loadFailedTitle, language)),
                           QString::fromUtf8(localized(GraphText::loadFailedDescription, language)));
    if (panelPresented_) panel_->rebuild();
}

void ArtistGraphScreen::stateChanged() {
    const bool animated = !UiTheme::instance().reduceMotion();
    if (mapView_) mapView_->showState(animated);
    filterBar_->refresh();
    // The panel is rebuilt before it is presented, so it slides in with the new selection's
    // content. When the selection goes, it is not rebuilt and keeps its content while it leaves.
    if (controller_->isPanelPresented()) panel_->rebuild();
    presentPanel(controller_->isPanelPresented());
}

void ArtistGraphScreen::presentPanel(bool presented) {
    // A change of selection with the panel already open ends here, so the panel does not slide in
    // again and only its content changes.
    if (presented == panelPresented_) return;
    panelPresented_ = presented;
    // The chrome is placed for the current size before the transition starts.
    placePanel();
    // The zoom stepper stays clear of the panel, just before its edge.
    filterBar_->setTrailingInset(presented ? static_cast<int>(ArtistGraphMapModel::panelOcclusion) : 0);
    chrome_->raise();
    chrome_->setPresented(presented, !UiTheme::instance().reduceMotion());
}

void ArtistGraphScreen::placePanel() { chrome_->place(rect()); }

void ArtistGraphScreen::resizeEvent(QResizeEvent* event) {
    TabScreen::resizeEvent(event);
    placePanel();
}

void ArtistGraphScreen::showEvent(QShowEvent* event) {
    TabScreen::showEvent(event);
    // The router is looked up here and not in the constructor, and if none is found the next show
    // tries again. The flag prevents a second handler when the screen is shown repeatedly.
    if (!escapeRegistered_) {
        if (KeyRouter* router = KeyRouter::of(this)) {
            escapeRegistered_ = true;
            router->addEscapeHandler(EscapeRank::tabControl, this, [this] {
                // An inactive or suspended screen reports the key as not handled and leaves the
                // controller's state alone.
                if (!isActive() || shortcutsSuspended()) return false;
                return controller_->escape();
            });
        }
    }
    startLoading();
    controller_->shown();
}

void ArtistGraphScreen::activeChanged(bool active) {
    controller_->setActive(active);
    updateInput();
    // Activation may come before or after the show event; startLoading ignores whichever call is
    // second.
    if (active) startLoading();
}

void ArtistGraphScreen::shortcutsSuspendedChanged(bool suspended) {
    filterBar_->setShortcutsSuspended(suspended);
    updateInput();
}

void ArtistGraphScreen::updateInput() {
    // The map takes input only if both conditions hold, so each change of either one comes through
    // here, as does the arrival of the map.
    if (mapView_) mapView_->setInputEnabled(isActive() && !shortcutsSuspended());
}

// Decides whether an event is a plain left or right arrow meant for the walk. The screen must be
// active, visible and not suspended, the selection must be a walk, and the receiver must be a
// widget in this screen's window.
bool ArtistGraphScreen::takesArrowKey(QObject* receiver, QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) || key->modifiers() != Qt::NoModifier) return false;
    if (!isActive() || shortcutsSuspended() || !isVisible()) return false;
    const auto& selection = controller_->state().selection;
    if (!selection || !selection->as<ArtistGraphSelection::Walk>()) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // The application's filter also sees the event on its way through the window object, which is
    // not a widget. Refusing it there leaves one delivery per key press, so a press does not step
    // twice.
    if (!widget || widget->window() != window()) return false;
    // A text field keeps its arrows.
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget the casts give null, and the walk takes the key.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        return false;
    return true;
}

bool ArtistGraphScreen::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        takesArrowKey(watched, event)) {
        // Qt sends ShortcutOverride ahead of the key press; accepting it claims the key, so a
        // shortcut on the same arrow does not fire instead.
        event->accept();
        // The step is tied to the press alone, since the override precedes it and would otherwise
        // move the walk a second time. Left goes one step back and right one step forward.
        if (event->type() == QEvent::KeyPress)
            controller_->arrow(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Left ? -1 : +1);
        // Returning true ends the delivery, so the focused widget does not also act on the arrow.
        return true;
    }
    return TabScreen::eventFilter(watched, event);
}

}  // namespace ovra
