/*
 * Lays out the graph screen's controls in one 44-point row and ties them to the controller in both
 * directions. The three pills are given functions that make their popover content, and what is
 * chosen there goes back as a controller call, posted with a zero-delay timer so that it runs
 * after the click has been handled. The other way, refresh() copies the controller's filter and
 * zoom state into the controls, and through applyLanguage() renews the texts, also in lists that
 * are open. The bar connects to no change signal of the controller, so its owner has to call
 * refresh() after a change.
 */
#include "arthistory/graph/ArtistGraphFilterBar.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/model/ArtistGraphPanelModel.hpp"
#include "arthistory/shared/ArtHistoryFilterControls.hpp"
#include "arthistory/shared/ArtHistoryMovementFilterList.hpp"
#include "arthistory/shared/ArtHistoryViewSwitch.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "localization/AppText.hpp"
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/UiTheme.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

const char* kindSymbol(ArtHistoryTimelineConnectionKind kind) {
    using K = ArtHistoryTimelineConnectionKind;
    // No default case, so a compiler that checks enum switches can point out a kind added later.
    // The return below the switch serves a value that matches none of the cases.
    switch (kind) {
    case K::mentorship: return "graduationcap";
    case K::friendship: return "person.2";
    case K::circle: return "person.3";
    case K::exhibition: return "building.columns";
    case K::rivalry: return "flag.2.crossed";
    case K::influence: return "paintbrush.pointed";
    case K::parallel: return "rectangle.split.2x1";
    }
    return "person.2";
}

}  // namespace

ArtistGraphFilterBar::ArtistGraphFilterBar(ArtistGraphScreenController& controller, const LanguageState& shownLanguage,
                                           const CatalogHolder& catalogs, QWidget* parent)
    : QWidget(parent), controller_(controller), shownLanguage_(shownLanguage), catalogs_(catalogs) {
    setObjectName(QStringLiteral("graph.filter"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(8);
    switch_ = new ArtHistoryViewSwitch(ArtHistoryViewKind::graph, shownLanguage.language(),
                                       [this](ArtHistoryViewKind view) { controller_.switchView(view); });
    row->addWidget(switch_);
    row->addSpacing(8);
    // The pills and the clear button start with empty titles; the refresh() that ends the
    // constructor fills them in.
    movement_ = new ArtHistoryFilterPill(QString(), false, [this] { return movementList(); });
    movement_->setObjectName(QStringLiteral("graph.filter.movement"));
    artist_ = new ArtHistoryFilterPill(QString(), false, [this] { return artistPicker(); });
    artist_->setObjectName(QStringLiteral("graph.filter.artist"));
    kind_ = new ArtHistoryFilterPill(QString(), false, [this] { return kindList(); });
    kind_->setObjectName(QStringLiteral("graph.filter.kind"));
    // The controller's three popover flags follow the pills' own signal, so they change whichever
    // way a popover opens or closes.
    connect(movement_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { controller_.showsMovementFilter = shown; });
    connect(artist_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { controller_.showsArtistSearch = shown; });
    connect(kind_, &ArtHistoryFilterPill::presentedChanged, this,
            [this](bool shown) { controller_.showsKindFilter = shown; });
    row->addWidget(movement_);
    row->addWidget(artist_);
    row->addWidget(kind_);
    clear_ = new ArtHistoryFilterClearButton(QString(), [this] { controller_.clearFilters(); });
    clear_->setObjectName(QStringLiteral("graph.filter.clear"));
    row->addWidget(clear_);
    row->addStretch(1);
    // Reduced motion is read at each step, so a change of the setting holds from the next step on.
    zoom_ = new ArtHistoryZoomStepper({}, [this](ZoomShortcutDirection direction) {
        controller_.map().step(direction, !UiTheme::instance().reduceMotion());
    });
    zoom_->setObjectName(QStringLiteral("graph.zoom"));
    row->addWidget(zoom_);
    // Has to come last: refresh() uses the pills, the clear button and the stepper without
    // checking that they exist.
    refresh();
}

// Does its work only when the language differs from the one last applied. `appliedLanguage_`
// starts empty, so the first call always sets the texts, while later calls from refresh() leave
// open lists alone until the language really changes.
void ArtistGraphFilterBar::applyLanguage() {
    const AppLanguage language = shownLanguage_.language();
    if (appliedLanguage_ == language) return;
    appliedLanguage_ = language;
    clear_->setLabel(qs(localized(AppText::clearFilters, language)));
    zoom_->setLabels({qs(localized(GraphText::zoomLabel, language)), qs(localized(GraphText::zoomIn, language)),
                      qs(localized(GraphText::zoomOut, language))});
    // An open list shows the new language at once, its query and place kept.
    if (QWidget* content = movement_->popoverContent())
        if (auto* list = content->findChild<ArtHistoryMovementFilterList*>()) list->setContent(movementListContent());
    // The kind and artist popovers hold their list directly, so a cast finds it; the movement list
    // sits inside a scroll area and has to be searched for above. A closed pill without content
    // gives null and is passed over.
    if (auto* list = qobject_cast<ArtHistoryFilterList*>(kind_->popoverContent())) list->setRows(kindListRows());
    if (auto* picker = qobject_cast<ArtistGraphArtistPicker*>(artist_->popoverContent())) {
        // Without a catalog the empty one stands in, so the names can still be asked for.
        const ArtworkCatalog& catalog = catalogs_.catalog() ? *catalogs_.catalog() : *ArtworkCatalog::empty();
        picker->setLanguage(ArtistGraphArtists::names(graphArtistIDs(), catalog, language),
                            qs(localized(AppText::suggestionsNone, language)), language);
    }
}

std::vector<std::string> ArtistGraphFilterBar::graphArtistIDs() const {
    std::vector<std::string> ids;
    ids.reserve(controller_.graph().nodes().size());
    for (const auto& node : controller_.graph().nodes()) ids.push_back(node.artistID);
    return ids;
}

// Replaces the margins instead of adding to them: an inset of 336 gives a trailing margin of 360,
// and 0 brings back the plain 24.
void ArtistGraphFilterBar::setTrailingInset(int inset) { layout()->setContentsMargins(24, 0, 24 + inset, 0); }

void ArtistGraphFilterBar::setShortcutsSuspended(bool suspended) {
    if (zoom_) zoom_->setShortcutsSuspended(suspended);
}

// Can be called at any time and as often as needed, since it sets every value from the
// controller's current state and adds nothing up.
void ArtistGraphFilterBar::refresh() {
    const AppLanguage language = shownLanguage_.language();
    applyLanguage();
    if (switch_) switch_->setLanguage(language);
    const ArtistGraphFilter& filter = controller_.state().filter;
    movement_->setTitle(filter.movement ? QString::fromUtf8(std::string(displayName(*filter.movement, language)))
                                        : qs(localized(AppText::facetMovement, language)));
    movement_->setActive(filter.movement.has_value());
    // The artist pill keeps its general title and gets no active mark, because a picked artist is
    // read from the controller's selection and not from its filter.
    artist_->setTitle(qs(localized(AppText::facetArtist, language)));
    kind_->setTitle(qs(localized(GraphText::relationshipPill, language)));
    kind_->setActive(!filter.kinds.empty());
    clear_->setVisible(controller_.hasFilters());
    const ArtistGraphMapModel& map = controller_.map();
    zoom_->setState(map.percentage(), map.canZoomIn(), map.canZoomOut());
    // An empty set of kinds means no restriction, which is what the "all" row stands for. The row
    // pointers are QPointers and turn null when the popover's rows are deleted, hence the checks.
    if (allKindsRow_) allKindsRow_->setSelected(filter.kinds.empty());
    for (const auto& [kind, row] : kindRows_) {
        if (row) row->setSelected(filter.kinds.contains(kind));
    }
}

void ArtistGraphFilterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), UiTheme::instance().canvas());
}

QWidget* ArtistGraphFilterBar::movementList() {
    const auto counts = ArtistGraphPanel::artistsPerMovement(controller_.graph());
    auto* list = new ArtHistoryMovementFilterList(movementListContent());
    auto* scroll = new OverlayScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    // One row more than there are movements with artists, for the "all" row: 12 movements ask for
    // the height of 13 rows.
    scroll->setFixedSize(
        240, static_cast<int>(ArtistGraphPanel::listHeight(static_cast<std::int64_t>(counts.size()) + 1, 480)));
    return scroll;
}

// Builds the whole content from the current state, for a new list as well as for an open one that
// changes language.
ArtHistoryMovementFilterList::Content ArtistGraphFilterBar::movementListContent() {
    const AppLanguage language = shownLanguage_.language();
    const auto counts = ArtistGraphPanel::artistsPerMovement(controller_.graph());
    const auto selected = controller_.state().filter.movement;
    // Choices run after the click that made them, once the popover is gone.
    const auto choose = [this](std::optional<Movement> movement) {
        // The popover is closed first and the choice posted. With `this` as the timer's context,
        // the call is dropped if the bar is destroyed in between.
        movement_->setPresented(false);
        QTimer::singleShot(0, this, [this, movement] { controller_.chooseMovement(movement); });
    };
    ArtHistoryMovementFilterList::Content content;
    content.allTitle = qs(localized(AppText::allMovements, language));
    // Walking the enum gives the choices a fixed order; movements without artists in the graph are
    // left out.
    for (Movement movement : allCases<Movement>()) {
        const auto found = counts.find(movement);
        if (found != counts.end()) content.choices.push_back({movement, found->second});
    }
    content.selected = selected;
    content.language = language;
    content.objectNamePrefix = QStringLiteral("graph.filter.movement");
    content.choose = choose;
    return content;
}

QWidget* ArtistGraphFilterBar::kindList() {
    auto* list = new ArtHistoryFilterList(false, kindListRows());
    list->setFixedWidth(240);
    return list;
}

// Returns a function and not the rows themselves, so language, counts and chosen kinds are read
// each time rows are made.
ArtHistoryFilterList::RowsFactory ArtistGraphFilterBar::kindListRows() {
    return [this]() {
        const AppLanguage language = shownLanguage_.language();
        const L10n l10n(language);
        const auto counts = ArtistGraphPanel::linesPerKind(controller_.graph());
        const auto& kinds = controller_.state().filter.kinds;
        // Forgets the rows of an earlier build, so that refresh() marks only those made here.
        kindRows_.clear();
        std::vector<QWidget*> rows;
        // Unlike a movement, choosing a kind does not close the popover, so several can be
        // switched in one visit; refresh() then updates the marks through the remembered rows.
        auto* all = new ArtHistoryFilterRow(
            qs(localized(GraphText::allRelationships, language)), std::nullopt, std::nullopt, kinds.empty(),
            [this] { QTimer::singleShot(0, this, [this] { controller_.showAllKinds(); }); });
        all->setObjectName(QStringLiteral("graph.filter.kind.all"));
        allKindsRow_ = all;
        rows.push_back(all);
        // A kind without lines in the graph keeps its row and only lacks the number, where the
        // movement list would drop the entry.
        for (auto kind : ArtistGraph::kindDisplayOrder()) {
            const auto found = counts.find(kind);
            auto* row = new ArtHistoryFilterRow(
                l10n.graphKindName(kind), QString::fromLatin1(kindSymbol(kind)),
                found == counts.end() ? std::nullopt : std::optional(QString::number(found->second)),
                kinds.contains(kind),
                [this, kind] { QTimer::singleShot(0, this, [this, kind] { controller_.toggleKind(kind); }); });
            row->setObjectName(QStringLiteral("graph.filter.kind.") + QString::fromUtf8(std::string(rawValue(kind))));
            kindRows_[kind] = row;
            rows.push_back(row);
        }
        return rows;
    };
}

QWidget* ArtistGraphFilterBar::artistPicker() {
    const AppLanguage language = shownLanguage_.language();
    const std::vector<std::string> graphIDs = graphArtistIDs();
    const ArtworkCatalog& catalog = catalogs_.catalog() ? *catalogs_.catalog() : *ArtworkCatalog::empty();
    // Stays empty when nothing is selected or when the selection is something other than an
    // artist.
    std::optional<std::string> selected;
    if (const auto& selection = controller_.state().selection) {
        if (const auto* artist = selection->as<ArtistGraphSelection::Artist>()) selected = artist->id;
    }
    auto* picker = new ArtistGraphArtistPicker(
        ArtistGraphArtists::ranked(graphIDs, catalog, graphIDs), ArtistGraphArtists::names(graphIDs, catalog, language),
        {}, selected, qs(localized(AppText::suggestionsNone, language)), language, [this](const std::string& id) {
            artist_->setPresented(false);
            QTimer::singleShot(0, this, [this, id] { controller_.pickArtist(id); });
        });
    // Focus waits for the next turn of the event loop, because the picker has not yet been handed
    // to the pill here. The picker is the timer's context, so nothing runs if it is deleted first.
    QTimer::singleShot(0, picker, [picker] { picker->setFocus(); });
    return picker;
}

}  // namespace ovra
