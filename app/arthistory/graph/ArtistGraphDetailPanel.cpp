/*
 * Builds the panel for the graph's current selection: an artist, a connection, a walk step or a
 * traced path. rebuild() derives one model from the controller's state, lets a build method turn
 * it into a fresh widget tree and swaps that into the scroll area. Since the content is replaced
 * whole, click handlers keep copies of the ids they need and send actions to the controller. The
 * trace picker stands apart: it lives in the window's PopoverHost and can outlast a rebuild,
 * moving from the old trace row to the new one.
 */
#include "arthistory/graph/ArtistGraphDetailPanel.hpp"

#include <QAccessible>
#include <QFontMetricsF>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "arthistory/graph/ArtistGraphArtistPicker.hpp"
#include "arthistory/graph/model/ArtistGraphDetailModel.hpp"
#include "arthistory/graph/ArtistGraphPanelRow.hpp"
#include "arthistory/graph/ArtistGraphPathArtistRow.hpp"
#include "arthistory/graph/ArtistGraphPathStepRow.hpp"
#include "arthistory/graph/ArtistGraphRowPortrait.hpp"
#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/ArtHistoryDetailHeroHeader.hpp"
#include "arthistory/shared/ArtHistoryHeroBackdrop.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"
#include "arthistory/shared/model/ArtHistoryDetailStyle.hpp"
#include "arthistory/shared/model/ArtHistoryFontSizes.hpp"
#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"
#include "localization/AppText.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "state/FutureCompletion.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/model/Motion.hpp"
#include "ui/OverlayScrollArea.hpp"
#include "ui/PlainLabel.hpp"
#include "ui/PopoverHost.hpp"
#include "ui/UiTheme.hpp"
#include "ui/WrappedText.hpp"
#include "ui/QtStrings.hpp"

namespace ovra {

namespace {

// A person's name, its words kept whole where it wraps; read out as written.
QLabel* nameLabel(const QString& name, const QFont& font, const QColor& color) {
    QLabel* label = new PlainLabel(WrappedText::keepingNameWordsTogether(name), font, color);
    label->setAccessibleName(name);
    return label;
}

// The label is two pixels larger than the icon in both directions, so size 10 gives a 12 by 12 box
// with the icon centred. The pixmap is made for the label's pixel ratio to stay sharp on dense
// screens.
QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setPixmap(IconRegistry::pixmap(symbol, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

ArtistGraphDetailPanel::ArtistGraphDetailPanel(ArtistGraphScreenController& controller,
                                               const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                               ArtworkImageProviding* images, ArtistGraphHoverModel& hover,
                                               QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      images_(images),
      hover_(hover) {
    setObjectName(QStringLiteral("graph.detail"));
    // Here and below, width without parentheses is a constant of this class that hides
    // QWidget::width().
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new OverlayScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The scroll area takes all spare height. The walk bar sits below it in the same column,
    // outside the scrolled content, and so stays in view while the content scrolls.
    column->addWidget(scroll_, 1);
    walkBar_ = new ArtistGraphWalkBar(this);
    walkBar_->onStep = [this](std::int64_t by) { controller_.stepWalk(by); };
    column->addWidget(walkBar_);
    walkBar_->hide();

    // The two corner buttons are children of the panel but not in its layout: resizeEvent() places
    // them over the content. They start with empty labels, which rebuild() fills in the shown
    // language.
    back_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("chevron.left"), {}, [this] { controller_.goBack(); }, this);
    back_->setObjectName(QStringLiteral("graph.detail.back"));
    close_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("xmark"), {}, [this] { controller_.dismiss(); }, this);
    close_->setObjectName(QStringLiteral("graph.detail.close"));
}

// Places the floating buttons 10 pixels from the top and from their side. With a panel 300 wide
// and a close button 28 wide, the button would stand at x = 300 - 10 - 28 = 262.
void ArtistGraphDetailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    back_->move(10, 10);
    close_->move(width - 10 - close_->width(), 10);
    back_->raise();
    close_->raise();
}

void ArtistGraphDetailPanel::paintEvent(QPaintEvent*) {
    // The chrome around the panel rounds, borders and shadows it.
    QPainter(this).fillRect(rect(), UiTheme::instance().canvas());
}

QWidget* ArtistGraphDetailPanel::portrait(const std::string& artistID, double diameter) {
    return new ArtistGraphRowPortrait(artistID, diameter, catalogs_.catalog().get(), images_, controller_.timeline());
}

// Replaces the whole content from the controller's present state, so it has to run again after a
// change of selection, language or catalog. The order matters: the new tree is finished first,
// then the old one is detached, the new one installed, and last an open trace picker is moved
// over.
void ArtistGraphDetailPanel::rebuild() {
    ++builds_;
    const AppLanguage language = shownLanguage_.language();
    const ArtistGraphDetailModel model =
        ArtistGraphDetail::model(controller_.state(), controller_.restricted(), controller_.graph(),
                                 controller_.timeline(), catalogs_.catalog().get(), language);
    // Set on each rebuild so that the floating buttons, which are not replaced with the content,
    // follow the language too.
    back_->setLabel(qs(model.backTitle));
    back_->setVisible(model.showsBack);
    close_->setLabel(qs(model.closeTitle));

    // Has no parent while it is being filled; the scroll area takes ownership in setWidget()
    // below.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("graph.detail.content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    switch (model.content) {
    case ArtistGraphDetailModel::Content::none: break;
    case ArtistGraphDetailModel::Content::artist: buildArtist(column, model); break;
    case ArtistGraphDetailModel::Content::connection:
    case ArtistGraphDetailModel::Content::walk: buildConnection(column, model); break;
    case ArtistGraphDetailModel::Content::path: buildPath(column, model); break;
    }
    // Keeps short content at the top instead of letting its parts spread over the panel's height.
    column->addStretch(1);
    // The old content may hold the row whose click got here: it goes once
    // the event is over.
    if (QWidget* old = scroll_->takeWidget()) {
        // takeWidget() has released the old tree from the scroll area. Left in place, it would be
        // deleted at once by setWidget(), while a click on one of its rows may still be in
        // progress.
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(content);
    content_ = content;
    // Must come after content_ points at the new tree, where the new trace row is looked up, and
    // before control returns to the event loop, where the old row is deleted and would close the
    // picker.
    keepPathPicker(model);

    // Walk controls exist only for some selections; for the rest the bar is hidden and the scroll
    // area gets its space.
    if (const auto walk = ArtistGraphPanel::walkControls(controller_.state().selection)) {
        walkBar_->show(*walk, language);
    } else {
        walkBar_->hide();
    }
    // The new content and the walk bar may have changed the stacking, and the corner buttons have
    // to stay on top to be clickable.
    back_->raise();
    close_->raise();
}

// Puts the caption over an artwork's picture, or over a gradient in the model's accent when there
// is no artwork. The caption widget is passed on to the header.
QWidget* ArtistGraphDetailPanel::hero(const ArtistGraphDetailHero& model, QWidget* caption) {
    const Artwork* artwork = model.artwork ? &*model.artwork : nullptr;
    QWidget* picture = artwork
                           ? ArtHistoryDetailHeroHeader::artworkPicture(*artwork, width, devicePixelRatioF(), images_)
                           : new ArtHistoryHeroBackdrop(model.accent);
    if (!artwork) picture->setObjectName(QStringLiteral("graph.detail.hero.gradient"));
    ArtHistoryDetailHeroPicture::Content content;
    // Never below one pixel: a model height of 0 becomes 1.
    content.height = std::max(model.height, 1.0);
    content.background = UiTheme::instance().canvas();
    content.openTitle = qs(model.openTitle);
    if (!model.workTitle.empty()) content.workTitle = qs(model.workTitle);
    // The picture opens only when the model allows it and there is an artwork. The id is copied
    // into the handler because the model is a local of rebuild() and is gone by the time of a
    // click.
    if (model.opensArtwork && artwork) content.open = [this, id = artwork->id] { controller_.openArtwork(id); };
    auto* header = new ArtHistoryDetailHeroHeader(picture, std::move(content), caption);
    header->setFixedWidth(width);
    header->heroPicture()->setObjectName(QStringLiteral("graph.detail.hero"));
    header->caption()->setObjectName(QStringLiteral("graph.detail.hero.caption"));
    // Read as one element under a name of its own: a connection's year is
    // drawn, not a label, and would go unread otherwise.
    header->caption()->setAccessibleName(qs(model.captionAccessibleName));
    return header;
}

// Makes a row that drills into the connection when the model names one, and into the artist
// otherwise. The object name is the given prefix followed by the artist id, and the hover link
// ties the row to the shared hover model under that same id.
QWidget* ArtistGraphDetailPanel::artistRow(const ArtistGraphDetailArtistRow& model, double diameter,
                                           const QString& objectName) {
    const std::string id = model.artistID;
    std::function<void()> action;
    if (model.connection) {
        action = [this, pair = *model.connection] { controller_.drillInto(ArtistGraphSelection::connection(pair)); };
    } else {
        action = [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); };
    }
    auto* row = new ArtistGraphPanelRow(portrait(id, diameter), qs(model.name),
                                        model.subtitle ? std::optional(qs(*model.subtitle)) : std::nullopt, true, true,
                                        std::move(action));
    row->setObjectName(objectName + qs(id));
    row->setHoverLink(&hover_, id);
    return row;
}

// Expects a model with a hero, which is dereferenced without a test. From top to bottom it lays
// out the picture with the name, the tag and links, the summary, the connections and, if there is
// one, the trace section.
void ArtistGraphDetailPanel::buildArtist(QVBoxLayout* column, const ArtistGraphDetailModel& model) {
    const UiTheme& theme = UiTheme::instance();
    const std::string artistID = model.artistID;

    auto* caption = new QWidget;
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* dot = new QLabel;
    {
        // The coloured dot is painted into a transparent pixmap; an artist without an accent gets
        // the secondary text colour.
        QPixmap pixmap(9, 9);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(model.dotAccent ? ArtHistoryColors::accent(*model.dotAccent) : theme.secondary());
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 9, 9));
        dot->setPixmap(pixmap);
    }
    nameRow->addWidget(dot);
    auto* title = nameLabel(qs(model.name), UiTheme::font(TextStyle::editorialTitle), theme.primary());
    title->setObjectName(QStringLiteral("graph.detail.name"));
    nameRow->addWidget(title, 1);
    captionColumn->addLayout(nameRow);
    if (!model.subtitle.empty())
        captionColumn->addWidget(new PlainLabel(qs(model.subtitle), UiTheme::font(10, true), theme.secondary()));
    column->addWidget(hero(*model.hero, caption));

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);

    // The movement tag and the two ways out: on one row when they fit.
    QWidget* tag =
        model.movement ? makeArtHistoryInfoTag(qs(*model.movement), QStringLiteral("paintpalette")) : nullptr;
    if (tag) tag->setObjectName(QStringLiteral("graph.detail.movement"));
    auto* artworks = new ArtHistoryInfoLink(qs(model.artworks.title), QStringLiteral("photo.stack"),
                                            qs(model.artworks.accessibleName),
                                            [this, artistID] { controller_.showArtworksOf(artistID); });
    artworks->setObjectName(QStringLiteral("graph.detail.artworks"));
    auto* timeline = new ArtHistoryInfoLink(qs(model.timeline.title), QStringLiteral("calendar.day.timeline.left"),
                                            qs(model.timeline.accessibleName),
                                            [this, artistID] { controller_.showTimelineOf(artistID); });
    timeline->setObjectName(QStringLiteral("graph.detail.timeline"));
    // The width the tag and both links need side by side, with the 8 pixel gaps between them. A
    // tag of 90 and links of 100 and 80 need 98 + 100 + 8 + 80 = 286.
    const int oneRow =
        (tag ? tag->sizeHint().width() + 8 : 0) + artworks->sizeHint().width() + 8 + timeline->sizeHint().width();
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    // The 32 are the block's left and right margins of 16 each. A tag that does not fit goes on a
    // row of its own above the links, which stay together in either case.
    if (tag && oneRow <= width - 32) {
        links->addWidget(tag);
    } else if (tag) {
        block->addWidget(tag);
    }
    links->addWidget(artworks);
    links->addWidget(timeline);
    links->addStretch(1);
    block->addLayout(links);
    if (model.summary) {
        auto* text = new PlainLabel(qs(*model.summary), UiTheme::font(12), theme.secondary());
        text->setObjectName(QStringLiteral("graph.detail.summary"));
        block->addWidget(text);
    }

    auto* connections = new ArtHistoryDetailSection(qs(model.connectionsTitle),
                                                    QStringLiteral("point.3.connected.trianglepath.dotted"));
    connections->setObjectName(QStringLiteral("graph.detail.connections"));
    for (const auto& row : model.connections)
        connections->addContent(artistRow(row, 28, QStringLiteral("graph.detail.connection.")));
    block->addWidget(connections);
    // The model decides whether tracing is offered, so the section is left out when it has none.
    if (model.trace) addTraceSection(block, *model.trace);
    column->addWidget(body);
}

// Shared by the artist and the path content. With no artists to trace to it shows only a text;
// otherwise it adds the row that opens the picker, and a hint. keepPathPicker() finds that row by
// its object name, so the two names must stay the same.
void ArtistGraphDetailPanel::addTraceSection(QVBoxLayout* column, const ArtistGraphDetailTrace& trace) {
    const UiTheme& theme = UiTheme::instance();
    auto* box = new ArtHistoryDetailSection(qs(trace.title),
                                            QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    box->setObjectName(QStringLiteral("graph.detail.traceSection"));
    if (trace.section.isEmpty()) {
        auto* empty = new PlainLabel(qs(trace.emptyText), UiTheme::font(11), theme.secondary());
        empty->setObjectName(QStringLiteral("graph.detail.trace.empty"));
        box->addContent(empty);
    } else {
        auto* row = new ArtistGraphPanelRow(symbolLabel(QStringLiteral("magnifyingglass"), 10, theme.secondary()),
                                            qs(trace.rowTitle), std::nullopt, true, false, {});
        row->setObjectName(QStringLiteral("graph.detail.trace"));
        // Connected after construction instead of passed as the row's action, because the handler
        // needs the finished row as the popover's anchor. The trace is copied, since the model
        // does not live until the click.
        connect(row, &QAbstractButton::clicked, this, [this, row, copy = trace] { showPathPicker(row, copy); });
        box->addContent(row);
        box->addContent(new PlainLabel(qs(trace.hint), UiTheme::font(11), theme.secondary()));
    }
    column->addWidget(box);
}

// Names for all artists of the graph, not just those a trace can reach. It dereferences the
// catalog, so both callers check first that there is one.
std::unordered_map<std::string, std::string> ArtistGraphDetailPanel::pickerNames(AppLanguage language) const {
    std::vector<std::string> graphIDs;
    for (const auto& node : controller_.graph().nodes()) graphIDs.push_back(node.artistID);
    return ArtistGraphArtists::names(graphIDs, *catalogs_.catalog(), language);
}

// Opens the picker in the popover host of the panel's window and records the picker, its host and
// its origin, which keepPathPicker() and the destructor need later.
void ArtistGraphDetailPanel::showPathPicker(QWidget* anchor, const ArtistGraphDetailTrace& model) {
    const ArtistGraphTraceSection& trace = model.section;
    auto* host = window() ? window()->findChild<PopoverHost*>() : nullptr;
    // Without a host there is nowhere to open the picker, and without a catalog there are no names
    // for it; the click then does nothing.
    if (!host || !catalogs_.catalog()) return;
    const AppLanguage language = shownLanguage_.language();
    // On a pick the popover is closed first and the trace requested afterwards, so the content
    // change that follows a new trace does not find this picker open.
    auto* picker = new ArtistGraphArtistPicker(trace.artistIDs, pickerNames(language),
                                               {trace.details.begin(), trace.details.end()}, trace.selectedArtistID,
                                               qs(model.noMatches), language, [this](const std::string& id) {
                                                   showsPathPicker_ = false;
                                                   if (picker_)
                                                       picker_->window()->findChild<PopoverHost*>()->close(picker_);
                                                   controller_.traceTo(id);
                                               });
    picker_ = picker;
    pickerHost_ = host;
    // Remembered so that a later rebuild can tell whether its trace still starts from the same
    // artist.
    pickerOrigin_ = trace.originID;
    showsPathPicker_ = true;
    // The picker stands on the row's leading side, its arrow pointing at it.
    host->open(
        picker, anchor, [this] { showsPathPicker_ = false; }, PopoverPlacement::leading);
    // Typing goes to the search field, as in the filter bar's picker.
    QTimer::singleShot(0, picker, [picker] { picker->setFocus(); });
    // A popover whose anchor goes away closes with it.
    pickerAnchorGone_ = connect(anchor, &QObject::destroyed, picker, [host = QPointer<PopoverHost>(host), picker] {
        // The host is held by a QPointer because it may be destroyed before the anchor, for
        // instance while the window is torn down.
        if (host) host->close(picker);
    });
}

// Called at the end of a rebuild, while the old trace row is still waiting for its deletion. It
// does nothing unless the picker is open in its host.
void ArtistGraphDetailPanel::keepPathPicker(const ArtistGraphDetailModel& model) {
    if (!picker_ || !pickerHost_ || !pickerHost_->isOpen(picker_)) return;
    // The same trace, made again (in another language, say): the open picker
    // moves to the new row and takes the new texts, keeping what was typed.
    // Any other content lets the old row close it as it goes.
    auto* row = content_->findChild<QWidget*>(QStringLiteral("graph.detail.trace"));
    // Leaving here keeps the old connection in place: when the old row is deleted, the picker
    // closes. That happens when the new content has no trace row, for example, or when its trace
    // starts from another artist.
    if (!row || !model.trace || model.trace->section.originID != pickerOrigin_ || !catalogs_.catalog()) return;
    const AppLanguage language = shownLanguage_.language();
    const ArtistGraphTraceSection& trace = model.trace->section;
    // Both calls refresh the list; after the second one it shows the new details and the new names
    // together.
    picker_->setDetails({trace.details.begin(), trace.details.end()});
    picker_->setLanguage(pickerNames(language), qs(model.trace->noMatches), language);
    // The link to the old row must be cut before that row is destroyed, or its end would close the
    // picker that has just been kept. The same link is then made to the new row, which the next
    // rebuild will cut or let fire in turn.
    disconnect(pickerAnchorGone_);
    pickerAnchorGone_ = connect(row, &QObject::destroyed, picker_, [host = pickerHost_, picker = picker_] {
        if (host && picker) host->close(picker);
    });
    // From here on the popover points at the new row; the old one is hidden and about to go.
    pickerHost_->reanchor(picker_, row);
}

ArtistGraphDetailPanel::~ArtistGraphDetailPanel() {
    // Close the trace picker while this panel still stands: its close
    // handler writes here, and the window may be half torn down already.
    if (picker_ && pickerHost_) pickerHost_->close(picker_);
}

// One connection's texts and links. The heading, with a divider above it, appears only when the
// model carries one; the kind and the summary are shown in every block, the artwork and source
// links when their targets exist.
QWidget* ArtistGraphDetailPanel::connectionBlock(const ArtistGraphDetailConnectionBlock& model) {
    const UiTheme& theme = UiTheme::instance();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("graph.detail.block.") + qs(model.connectionID));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (model.heading) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        // HexArgb writes the alpha into the colour string; the plain hex name would drop it and
        // draw the line opaque.
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(theme.primary(0.12).name(QColor::HexArgb)));
        column->addWidget(divider);
        column->addWidget(
            new PlainLabel(qs(model.heading->title), UiTheme::font(TextStyle::featuredTitle), theme.primary()));
        column->addWidget(makeArtHistoryDetailYearLabel(qs(model.heading->year)));
    }
    // Built once and shared by all blocks. The lookup below uses at(), which throws for a kind
    // that is not listed, so a new connection kind needs an entry here.
    static const std::map<ArtHistoryTimelineConnectionKind, const char*> symbols = {
        {ArtHistoryTimelineConnectionKind::circle, "person.3"},
        {ArtHistoryTimelineConnectionKind::exhibition, "building.columns"},
        {ArtHistoryTimelineConnectionKind::friendship, "person.2"},
        {ArtHistoryTimelineConnectionKind::influence, "paintbrush.pointed"},
        {ArtHistoryTimelineConnectionKind::mentorship, "graduationcap"},
        {ArtHistoryTimelineConnectionKind::parallel, "rectangle.split.2x1"},
        {ArtHistoryTimelineConnectionKind::rivalry, "flag.2.crossed"},
    };
    column->addWidget(makeArtHistoryDetailKindLabel(qs(model.kindName), QString::fromLatin1(symbols.at(model.kind))));
    column->addWidget(new PlainLabel(qs(model.summary), UiTheme::font(12), theme.primary()));
    // The id is copied out of the optional into the handler, which outlives the model.
    if (model.artworkID) {
        auto* link = new ArtHistoryInfoLink(qs(model.artworkLink.title), QStringLiteral("photo"),
                                            qs(model.artworkLink.accessibleName),
                                            [this, id = *model.artworkID] { controller_.openArtwork(id); });
        link->setObjectName(QStringLiteral("graph.detail.block.artwork.") + qs(model.connectionID));
        column->addWidget(link, 0, Qt::AlignLeft);
    }
    if (model.sourceURL) {
        auto* source = new ArtHistoryInfoLink(qs(model.sourceLink.title), QStringLiteral("arrow.up.right.square"),
                                              qs(model.sourceLink.accessibleName),
                                              [this, url = *model.sourceURL] { controller_.openSource(url); });
        source->setObjectName(QStringLiteral("graph.detail.block.source.") + qs(model.connectionID));
        column->addWidget(source, 0, Qt::AlignLeft);
    }
    return box;
}

// A connection and a walk step: the first connection's title and year over
// its picture, the connections, then the painters.
void ArtistGraphDetailPanel::buildConnection(QVBoxLayout* column, const ArtistGraphDetailModel& model) {
    const UiTheme& theme = UiTheme::instance();
    // A walk step uses the same layout as a connection. It differs in the size of the portraits,
    // 28 instead of 24, and in the object names of the artist rows.
    const bool walk = model.content == ArtistGraphDetailModel::Content::walk;
    if (model.heading && model.hero) {
        auto* caption = new QWidget;
        auto* captionColumn = new QVBoxLayout(caption);
        captionColumn->setSpacing(4);
        auto* title =
            new PlainLabel(qs(model.heading->title), UiTheme::font(TextStyle::editorialTitle), theme.primary());
        title->setObjectName(QStringLiteral("graph.detail.title"));
        captionColumn->addWidget(title);
        captionColumn->addWidget(makeArtHistoryDetailYearLabel(qs(model.heading->year)));
        column->addWidget(hero(*model.hero, caption));
    } else {
        // With no picture at the top, this space leaves room for the corner buttons, which float
        // over the content from 10 pixels down.
        column->addSpacing(52);
    }
    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    // Blocks keep the model's order, one widget for each connection.
    for (const auto& connection : model.blocks) block->addWidget(connectionBlock(connection));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const auto& participant : model.participants)
        rows->addWidget(artistRow(
            participant, walk ? 28 : 24,
            walk ? QStringLiteral("graph.detail.walk.artist.") : QStringLiteral("graph.detail.participant.")));
    // Leads from here to the full connection of the pair. The pair is copied into the handler, as
    // the ids of the other rows are.
    if (model.allConnections) {
        auto* all = new ArtistGraphPanelRow(
            symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"), 10, theme.secondary()),
            qs(model.allConnections->title), std::nullopt, true, false, [this, pair = model.allConnections->pair] {
                controller_.drillInto(ArtistGraphSelection::connection(pair));
            });
        all->setObjectName(QStringLiteral("graph.detail.walk.all"));
        rows->addWidget(all);
    }
    block->addLayout(rows);
    column->addWidget(body);
}

// Shows a traced path: a header with both ends and the length, the button that starts a walk, the
// artists with the steps between them, and the trace section for choosing another end.
void ArtistGraphDetailPanel::buildPath(QVBoxLayout* column, const ArtistGraphDetailModel& model) {
    const UiTheme& theme = UiTheme::instance();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("graph.detail.path"));
    // The header carries the whole path as its own accessible name, with the length as
    // description, so that it can be read as one element instead of label by label.
    header->setAccessibleName(qs(model.pathAccessibleName));
    header->setAccessibleDescription(qs(model.pathLength));
    auto* headerColumn = new QVBoxLayout(header);
    // The top margin of 60 keeps the first line clear of the floating corner buttons, as there is
    // no picture here.
    headerColumn->setContentsMargins(16, 60, 16, 16);
    headerColumn->setSpacing(8);
    headerColumn->addWidget(makeArtHistoryDetailKindLabel(
        qs(model.pathKind), QStringLiteral("point.topleft.down.to.point.bottomright.curvepath")));
    headerColumn->addWidget(nameLabel(qs(model.from), UiTheme::font(TextStyle::editorialTitle), theme.primary()));
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(8);
    // The arrow stands on the first line's baseline.
    const QFont titleFont = UiTheme::font(TextStyle::editorialTitle);
    auto* arrow = symbolLabel(QStringLiteral("arrow.turn.down.right"), 13, theme.secondary());
    auto* arrowColumn = new QVBoxLayout;
    // Pushes the arrow down so that its bottom edge meets the baseline of the first line. The icon
    // size of 13 gives a label 15 high; an ascent of 19.6 rounds to 20, which leaves a margin of
    // 5. An ascent smaller than the label gives 0, never a negative margin.
    arrowColumn->setContentsMargins(
        0, std::max(0, static_cast<int>(std::lround(QFontMetricsF(titleFont).ascent())) - arrow->height()), 0, 0);
    arrowColumn->addWidget(arrow);
    arrowColumn->addStretch(1);
    toRow->addLayout(arrowColumn);
    toRow->addWidget(nameLabel(qs(model.to), titleFont, theme.primary()), 1);
    headerColumn->addLayout(toRow);
    auto* length = new PlainLabel(qs(model.pathLength), UiTheme::font(10, true), theme.secondary());
    length->setObjectName(QStringLiteral("graph.detail.path.length"));
    headerColumn->addWidget(length);
    // Removes the names that nameLabel() gave the two ends, since the header already names both.
    // It has to run after the last label is added: findChildren() sees only widgets that the
    // layouts have already placed under the header.
    for (QWidget* child : header->findChildren<QWidget*>()) child->setAccessibleName(QString());
    column->addWidget(header);

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    // The button is there only when the model has a title for it, so the walk cannot be started
    // from the panel otherwise.
    if (model.walkButton) {
        auto* walk = new ArtHistoryDetailProminentButton(qs(*model.walkButton), QStringLiteral("figure.walk"),
                                                         std::nullopt, [this] { controller_.startWalk(); });
        walk->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        walk->setObjectName(QStringLiteral("graph.detail.walk.start"));
        block->addWidget(walk, 0, Qt::AlignLeft);
    }
    auto* path = new QVBoxLayout;
    path->setSpacing(0);
    // Artists and steps alternate in one column without gaps. Entries A with a step to B, B with a
    // step to C, and C with no step give the rows A, A-B, B, B-C, C.
    for (const auto& entry : model.path) {
        const std::string id = entry.artist.artistID;
        auto* row = new ArtistGraphPathArtistRow(
            portrait(id, ArtistGraphPathArtistRow::portraitDiameter), qs(entry.artist.name),
            entry.artist.subtitle ? std::optional(qs(*entry.artist.subtitle)) : std::nullopt,
            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.path.artist.") + qs(id));
        path->addWidget(row);
        if (const auto& step = entry.stepAfter) {
            // Copied so the click handler does not refer into the model, which ends with
            // rebuild().
            const auto pair = step->pair;
            auto* stepRow = new ArtistGraphPathStepRow(
                qs(step->summary), step->title ? std::optional(qs(*step->title)) : std::nullopt,
                [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
            stepRow->setObjectName(QStringLiteral("graph.detail.path.step.") + qs(pair.first()) + QStringLiteral("-") +
                                   qs(pair.second()));
            path->addWidget(stepRow);
        }
    }
    block->addLayout(path);
    // Placed below the path, so another trace can be started without leaving the one on show.
    if (model.trace) addTraceSection(block, *model.trace);
    column->addWidget(body);
}

}  // namespace ovra
