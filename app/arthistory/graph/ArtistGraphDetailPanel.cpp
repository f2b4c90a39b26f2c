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
#include "localization/GraphText.hpp"
#include "localization/L10n.hpp"
#include "state/AppState.hpp"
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

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color) {
    return new PlainLabel(text, font, color);
}

// A person's name, its words kept whole where it wraps; read out as written.
QLabel* nameLabel(const QString& name, const QFont& font, const QColor& color) {
    QLabel* label = textLabel(WrappedText::keepingNameWordsTogether(name), font, color);
    label->setAccessibleName(name);
    return label;
}

QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setPixmap(IconRegistry::pixmap(symbol, size, color, label->devicePixelRatioF()));
    label->setFixedSize(size + 2, size + 2);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

std::optional<QString> optionalText(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

ArtistGraphDetailPanel::ArtistGraphDetailPanel(ArtistGraphScreenController& controller, AppState& app,
                                               ArtistGraphHoverModel& hover, QWidget* parent)
    : QWidget(parent), controller_(controller), app_(app), hover_(hover) {
    setObjectName(QStringLiteral("graph.detail"));
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    scroll_ = new OverlayScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll_, 1);
    walkBar_ = new ArtistGraphWalkBar(this);
    walkBar_->onStep = [this](std::int64_t by) { controller_.stepWalk(by); };
    column->addWidget(walkBar_);
    walkBar_->hide();

    back_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("chevron.left"), {}, [this] { controller_.goBack(); }, this);
    back_->setObjectName(QStringLiteral("graph.detail.back"));
    close_ = new ArtHistoryDetailCornerButton(
        QStringLiteral("xmark"), {}, [this] { controller_.dismiss(); }, this);
    close_->setObjectName(QStringLiteral("graph.detail.close"));
}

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

QString ArtistGraphDetailPanel::name(const std::string& artistID) const {
    if (!app_.catalog()) return qs(artistID);
    return qs(ArtistGraphArtists::name(artistID, *app_.catalog(), app_.language()));
}

QWidget* ArtistGraphDetailPanel::portrait(const std::string& artistID, double diameter) {
    return new ArtistGraphRowPortrait(artistID, diameter, app_, controller_.timeline());
}

QString ArtistGraphDetailPanel::lineSummary(const ArtistGraphLineSummary& summary) const {
    const L10n l10n(app_.language());
    QStringList parts;
    for (auto kind : summary.kinds) parts << l10n.graphKindName(kind);
    parts << qs(summary.years);
    return parts.join(QStringLiteral(" · "));
}

void ArtistGraphDetailPanel::rebuild() {
    ++builds_;
    const AppLanguage language = app_.language();
    back_->setLabel(qs(localized(GraphText::back, language)));
    back_->setVisible(!controller_.state().trail.empty());
    close_->setLabel(qs(localized(AppText::hideDetails, language)));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("graph.detail.content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (const auto& selection = controller_.state().selection) {
        if (const auto* artist = selection->as<ArtistGraphSelection::Artist>()) {
            buildArtist(column, artist->id);
        } else if (const auto* connection = selection->as<ArtistGraphSelection::Connection>()) {
            buildConnection(column, connection->pair);
        } else if (const auto* path = selection->as<ArtistGraphSelection::Path>()) {
            buildPath(column, path->ids);
        } else if (const auto* walk = selection->as<ArtistGraphSelection::Walk>()) {
            buildWalk(column, walk->ids, walk->step);
        }
    }
    column->addStretch(1);
    // The old content may hold the row whose click got here: it goes once
    // the event is over.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll_->setWidget(content);
    content_ = content;

    if (const auto walk = ArtistGraphPanel::walkControls(controller_.state().selection)) {
        walkBar_->show(*walk, language);
    } else {
        walkBar_->hide();
    }
    back_->raise();
    close_->raise();
}

QWidget* ArtistGraphDetailPanel::hero(const Artwork* artwork, std::optional<ArtHistoryTimelineAccent> accent,
                                      bool opensArtwork, QWidget* caption) {
    QWidget* picture =
        artwork ? ArtHistoryDetailHeroHeader::artworkPicture(*artwork, width, devicePixelRatioF(), app_.artworkImages())
                : new ArtHistoryHeroBackdrop(accent);
    if (!artwork) picture->setObjectName(QStringLiteral("graph.detail.hero.gradient"));
    ArtHistoryDetailHeroPicture::Content content;
    content.height = std::max(ArtistGraphPanel::heroHeight(artwork), 1.0);
    content.background = UiTheme::instance().canvas();
    content.openTitle = qs(localized(AppText::viewArtwork, app_.language()));
    if (artwork && app_.catalog()) content.workTitle = qs(app_.catalog()->title(*artwork, app_.language()));
    if (opensArtwork && artwork) content.open = [this, id = artwork->id] { controller_.openArtwork(id); };
    auto* header = new ArtHistoryDetailHeroHeader(picture, std::move(content), caption);
    header->setFixedWidth(width);
    header->heroPicture()->setObjectName(QStringLiteral("graph.detail.hero"));
    header->caption()->setObjectName(QStringLiteral("graph.detail.hero.caption"));
    return header;
}

void ArtistGraphDetailPanel::buildArtist(QVBoxLayout* column, const std::string& artistID) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const ArtworkCatalog& catalog = app_.catalog() ? *app_.catalog() : *ArtworkCatalog::empty();
    const ArtistGraphArtistDetails details =
        ArtistGraphPanel::artistDetails(artistID, controller_.state(), controller_.restricted(), controller_.graph(),
                                        controller_.timeline(), catalog, language);
    const QString artistName = name(artistID);

    auto* caption = new QWidget;
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setSpacing(4);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    auto* dot = new QLabel;
    {
        QPixmap pixmap(9, 9);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(details.profile ? ArtHistoryColors::accent(details.profile->movementAccent()) : theme.secondary());
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 9, 9));
        dot->setPixmap(pixmap);
    }
    nameRow->addWidget(dot);
    auto* title = nameLabel(artistName, UiTheme::font(TextStyle::editorialTitle), theme.primary());
    title->setObjectName(QStringLiteral("graph.detail.name"));
    nameRow->addWidget(title, 1);
    captionColumn->addLayout(nameRow);
    if (!details.subtitle.empty())
        captionColumn->addWidget(textLabel(qs(details.subtitle), UiTheme::font(10, true), theme.secondary()));
    column->addWidget(hero(details.face ? &details.face->artwork : nullptr,
                           details.profile ? std::optional(details.profile->movementAccent()) : std::nullopt, false,
                           caption));

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);

    // The movement tag and the two ways out: on one row when they fit.
    QWidget* tag = details.profile
                       ? makeArtHistoryInfoTag(qs(std::string(displayName(details.profile->movement, language))),
                                               QStringLiteral("paintpalette"))
                       : nullptr;
    if (tag) tag->setObjectName(QStringLiteral("graph.detail.movement"));
    auto* artworks = new ArtHistoryInfoLink(l10n.timelineArtworkCount(details.artworkCount),
                                            QStringLiteral("photo.stack"), l10n.timelineShowArtistArtworks(artistName),
                                            [this, artistID] { controller_.showArtworksOf(artistID); });
    artworks->setObjectName(QStringLiteral("graph.detail.artworks"));
    auto* timeline = new ArtHistoryInfoLink(
        qs(localized(AppText::artHistoryViewTimeline, language)), QStringLiteral("calendar.day.timeline.left"),
        qs(localized(AppText::seeTimeline, language)), [this, artistID] { controller_.showTimelineOf(artistID); });
    timeline->setObjectName(QStringLiteral("graph.detail.timeline"));
    const int oneRow =
        (tag ? tag->sizeHint().width() + 8 : 0) + artworks->sizeHint().width() + 8 + timeline->sizeHint().width();
    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    if (tag && oneRow <= width - 32) {
        links->addWidget(tag);
        links->addWidget(artworks);
        links->addWidget(timeline);
        links->addStretch(1);
        block->addLayout(links);
    } else {
        if (tag) block->addWidget(tag);
        links->addWidget(artworks);
        links->addWidget(timeline);
        links->addStretch(1);
        block->addLayout(links);
    }
    if (details.profile) {
        const auto& summary = details.profile->summary;
        auto* text = textLabel(qs(language == AppLanguage::japanese ? summary.japanese : summary.english),
                               UiTheme::font(12), theme.secondary());
        text->setObjectName(QStringLiteral("graph.detail.summary"));
        block->addWidget(text);
    }

    auto* connections = new ArtHistoryDetailSection(qs(localized(AppText::artistConnections, language)),
                                                    QStringLiteral("point.3.connected.trianglepath.dotted"));
    connections->setObjectName(QStringLiteral("graph.detail.connections"));
    for (const auto& row : details.connections) {
        const auto pair = row.pair;
        auto* item = new ArtistGraphPanelRow(
            portrait(row.otherArtistID, 28), name(row.otherArtistID), lineSummary(row.subtitle), true, true,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        item->setObjectName(QStringLiteral("graph.detail.connection.") + qs(row.otherArtistID));
        item->setHoverLink(&hover_, row.otherArtistID);
        connections->addContent(item);
    }
    block->addWidget(connections);
    addTraceSection(block, details.trace, qs(localized(GraphText::choosePainterToReach, language)));
    column->addWidget(body);
}

void ArtistGraphDetailPanel::addTraceSection(QVBoxLayout* column, const ArtistGraphTraceSection& trace,
                                             const QString& rowTitle) {
    const AppLanguage language = app_.language();
    const UiTheme& theme = UiTheme::instance();
    auto* box = new ArtHistoryDetailSection(qs(localized(GraphText::traceALink, language)),
                                            QStringLiteral("point.topleft.down.to.point.bottomright.curvepath"));
    box->setObjectName(QStringLiteral("graph.detail.traceSection"));
    if (trace.isEmpty()) {
        auto* empty =
            textLabel(qs(localized(GraphText::noLinkLeadsOn, language)), UiTheme::font(11), theme.secondary());
        empty->setObjectName(QStringLiteral("graph.detail.trace.empty"));
        box->addContent(empty);
    } else {
        auto* row = new ArtistGraphPanelRow(symbolLabel(QStringLiteral("magnifyingglass"), 10, theme.secondary()),
                                            rowTitle, std::nullopt, true, false, {});
        row->setObjectName(QStringLiteral("graph.detail.trace"));
        connect(row, &QAbstractButton::clicked, this, [this, row, copy = trace] { showPathPicker(row, copy); });
        box->addContent(row);
        box->addContent(
            textLabel(qs(localized(GraphText::shiftClickHint, language)), UiTheme::font(11), theme.secondary()));
    }
    column->addWidget(box);
}

void ArtistGraphDetailPanel::showPathPicker(QWidget* anchor, const ArtistGraphTraceSection& trace) {
    auto* host = window() ? window()->findChild<PopoverHost*>() : nullptr;
    if (!host || !app_.catalog()) return;
    const AppLanguage language = app_.language();
    std::vector<std::string> graphIDs;
    for (const auto& node : controller_.graph().nodes()) graphIDs.push_back(node.artistID);
    auto* picker = new ArtistGraphArtistPicker(
        trace.artistIDs, ArtistGraphArtists::names(graphIDs, *app_.catalog(), language),
        {trace.details.begin(), trace.details.end()}, trace.selectedArtistID,
        qs(localized(AppText::suggestionsNone, language)), language, [this](const std::string& id) {
            showsPathPicker_ = false;
            if (picker_) picker_->window()->findChild<PopoverHost*>()->close(picker_);
            controller_.traceTo(id);
        });
    picker_ = picker;
    pickerHost_ = host;
    showsPathPicker_ = true;
    // The picker stands on the row's leading side, its arrow pointing at it.
    host->open(
        picker, anchor, [this] { showsPathPicker_ = false; }, PopoverPlacement::leading);
    // Typing goes to the search field, as in the filter bar's picker.
    QTimer::singleShot(0, picker, [picker] { picker->setFocus(); });
    // A popover whose anchor goes away closes with it.
    connect(anchor, &QObject::destroyed, picker, [host = QPointer<PopoverHost>(host), picker] {
        if (host) host->close(picker);
    });
}

ArtistGraphDetailPanel::~ArtistGraphDetailPanel() {
    // Close the trace picker while this panel still stands: its close
    // handler writes here, and the window may be half torn down already.
    if (picker_ && pickerHost_) pickerHost_->close(picker_);
}

QWidget* ArtistGraphDetailPanel::connectionBlock(const ArtHistoryConnection& connection, bool showsTitle) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("graph.detail.block.") + qs(connection.id));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (showsTitle) {
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(theme.primary(0.12).name(QColor::HexArgb)));
        column->addWidget(divider);
        column->addWidget(textLabel(qs(ja ? connection.title.japanese : connection.title.english),
                                    UiTheme::font(TextStyle::featuredTitle), theme.primary()));
        column->addWidget(makeArtHistoryDetailYearLabel(QString::number(connection.year)));
    }
    static const std::map<ArtHistoryTimelineConnectionKind, const char*> symbols = {
        {ArtHistoryTimelineConnectionKind::circle, "person.3"},
        {ArtHistoryTimelineConnectionKind::exhibition, "building.columns"},
        {ArtHistoryTimelineConnectionKind::friendship, "person.2"},
        {ArtHistoryTimelineConnectionKind::influence, "paintbrush.pointed"},
        {ArtHistoryTimelineConnectionKind::mentorship, "graduationcap"},
        {ArtHistoryTimelineConnectionKind::parallel, "rectangle.split.2x1"},
        {ArtHistoryTimelineConnectionKind::rivalry, "flag.2.crossed"},
    };
    column->addWidget(makeArtHistoryDetailKindLabel(l10n.graphKindName(connection.kind),
                                                    QString::fromLatin1(symbols.at(connection.kind))));
    column->addWidget(textLabel(qs(ja ? connection.summary.japanese : connection.summary.english), UiTheme::font(12),
                                theme.primary()));
    const ArtworkCatalog* catalog = app_.catalog().get();
    if (showsTitle && catalog) {
        if (const Artwork* artwork = ArtistGraphPanel::featuredArtwork(connection, *catalog)) {
            const std::string id = artwork->id;
            auto* link = new ArtHistoryInfoLink(qs(localized(AppText::viewArtwork, language)), QStringLiteral("photo"),
                                                qs(catalog->title(*artwork, language)),
                                                [this, id] { controller_.openArtwork(id); });
            link->setObjectName(QStringLiteral("graph.detail.block.artwork.") + qs(connection.id));
            column->addWidget(link, 0, Qt::AlignLeft);
        }
    }
    // Only web addresses are offered; any other address gets no link.
    if (connection.sourceURL && isWebAddress(connection.sourceURL->text())) {
        const std::string url = connection.sourceURL->text();
        auto* source = new ArtHistoryInfoLink(qs(localized(AppText::openSource, language)),
                                              QStringLiteral("arrow.up.right.square"), qs(url),
                                              [this, url] { controller_.openSource(url); });
        source->setObjectName(QStringLiteral("graph.detail.block.source.") + qs(connection.id));
        column->addWidget(source, 0, Qt::AlignLeft);
    }
    return box;
}

void ArtistGraphDetailPanel::buildConnection(QVBoxLayout* column, const ArtistRelationGraph::Pair& pair) {
    const AppLanguage language = app_.language();
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    const auto details = ArtistGraphPanel::connectionDetails(pair, controller_.restricted(), controller_.timeline());
    const ArtworkCatalog* catalog = app_.catalog().get();
    if (!details.connections.empty()) {
        const ArtHistoryConnection& first = *details.connections.front();
        auto* caption = new QWidget;
        auto* captionColumn = new QVBoxLayout(caption);
        captionColumn->setSpacing(4);
        auto* title = textLabel(qs(ja ? first.title.japanese : first.title.english),
                                UiTheme::font(TextStyle::editorialTitle), theme.primary());
        title->setObjectName(QStringLiteral("graph.detail.title"));
        captionColumn->addWidget(title);
        captionColumn->addWidget(makeArtHistoryDetailYearLabel(QString::number(first.year)));
        column->addWidget(
            hero(catalog ? ArtistGraphPanel::featuredArtwork(first, *catalog) : nullptr, std::nullopt, true, caption));
    } else {
        column->addSpacing(52);
    }
    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    for (std::size_t i = 0; i < details.connections.size(); ++i)
        block->addWidget(connectionBlock(*details.connections[i], i > 0));
    auto* participants = new QVBoxLayout;
    participants->setSpacing(8);
    for (const auto& id : details.participants) {
        auto* row = new ArtistGraphPanelRow(portrait(id, 24), name(id), std::nullopt, true, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.participant.") + qs(id));
        row->setHoverLink(&hover_, id);
        participants->addWidget(row);
    }
    block->addLayout(participants);
    column->addWidget(body);
}

void ArtistGraphDetailPanel::buildPath(QVBoxLayout* column, const std::vector<std::string>& ids) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const ArtworkCatalog& catalog = app_.catalog() ? *app_.catalog() : *ArtworkCatalog::empty();
    const auto details = ArtistGraphPanel::pathDetails(ids, controller_.state(), controller_.restricted(),
                                                       controller_.graph(), controller_.timeline(), catalog, language);
    if (!details) return;
    const bool ja = language == AppLanguage::japanese;

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("graph.detail.path"));
    header->setAccessibleName(l10n.graphPathTitle(name(ids.front()), name(ids.back())));
    header->setAccessibleDescription(l10n.graphPathLength(details->steps));
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 60, 16, 16);
    headerColumn->setSpacing(8);
    headerColumn->addWidget(
        makeArtHistoryDetailKindLabel(qs(localized(GraphText::traceALink, language)),
                                      QStringLiteral("point.topleft.down.to.point.bottomright.curvepath")));
    headerColumn->addWidget(nameLabel(name(ids.front()), UiTheme::font(TextStyle::editorialTitle), theme.primary()));
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(8);
    // The arrow stands on the first line's baseline.
    const QFont titleFont = UiTheme::font(TextStyle::editorialTitle);
    auto* arrow = symbolLabel(QStringLiteral("arrow.turn.down.right"), 13, theme.secondary());
    auto* arrowColumn = new QVBoxLayout;
    arrowColumn->setContentsMargins(
        0, std::max(0, static_cast<int>(std::lround(QFontMetricsF(titleFont).ascent())) - arrow->height()), 0, 0);
    arrowColumn->addWidget(arrow);
    arrowColumn->addStretch(1);
    toRow->addLayout(arrowColumn);
    toRow->addWidget(nameLabel(name(ids.back()), titleFont, theme.primary()), 1);
    headerColumn->addLayout(toRow);
    auto* length = textLabel(l10n.graphPathLength(details->steps), UiTheme::font(10, true), theme.secondary());
    length->setObjectName(QStringLiteral("graph.detail.path.length"));
    headerColumn->addWidget(length);
    for (QWidget* child : header->findChildren<QWidget*>()) child->setAccessibleName(QString());
    column->addWidget(header);

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    if (details->showsWalkButton) {
        auto* walk = new ArtHistoryDetailProminentButton(qs(localized(GraphText::walkStepByStep, language)),
                                                         QStringLiteral("figure.walk"), std::nullopt,
                                                         [this] { controller_.startWalk(); });
        walk->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        walk->setObjectName(QStringLiteral("graph.detail.walk.start"));
        block->addWidget(walk, 0, Qt::AlignLeft);
    }
    auto* path = new QVBoxLayout;
    path->setSpacing(0);
    for (const auto& entry : details->entries) {
        const std::string id = entry.artistID;
        const auto* profile = controller_.timeline().profile(id);
        const QString caption = profile && app_.catalog()
                                    ? qs(ArtistGraphArtists::caption(*profile, *app_.catalog(), language))
                                    : QString();
        auto* row = new ArtistGraphPathArtistRow(
            portrait(id, ArtistGraphPathArtistRow::portraitDiameter), name(id), optionalText(caption),
            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.path.artist.") + qs(id));
        path->addWidget(row);
        if (entry.stepAfter) {
            const auto pair = entry.stepAfter->pair;
            const QString title = entry.stepConnection ? qs(ja ? entry.stepConnection->title.japanese
                                                               : entry.stepConnection->title.english)
                                                       : QString();
            auto* step = new ArtistGraphPathStepRow(
                lineSummary(ArtistGraphPanel::lineSummary(*entry.stepAfter, language)), optionalText(title),
                [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
            step->setObjectName(QStringLiteral("graph.detail.path.step.") + qs(pair.first()) + QStringLiteral("-") +
                                qs(pair.second()));
            path->addWidget(step);
        }
    }
    block->addLayout(path);
    addTraceSection(block, details->trace, qs(localized(GraphText::traceToAnotherPainter, language)));
    column->addWidget(body);
}

void ArtistGraphDetailPanel::buildWalk(QVBoxLayout* column, const std::vector<std::string>& ids, std::int64_t step) {
    const AppLanguage language = app_.language();
    const L10n l10n(language);
    const UiTheme& theme = UiTheme::instance();
    const bool ja = language == AppLanguage::japanese;
    const auto details = ArtistGraphPanel::walkDetails(ids, step, controller_.restricted(), controller_.timeline());
    if (!details) return;
    const ArtHistoryConnection& connection = *details->connection;
    const ArtworkCatalog* catalog = app_.catalog().get();
    auto* caption = new QWidget;
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setSpacing(4);
    auto* title = textLabel(qs(ja ? connection.title.japanese : connection.title.english),
                            UiTheme::font(TextStyle::editorialTitle), theme.primary());
    title->setObjectName(QStringLiteral("graph.detail.title"));
    captionColumn->addWidget(title);
    captionColumn->addWidget(makeArtHistoryDetailYearLabel(QString::number(connection.year)));
    column->addWidget(
        hero(catalog ? ArtistGraphPanel::featuredArtwork(connection, *catalog) : nullptr, std::nullopt, true, caption));

    auto* body = new QWidget;
    auto* block = new QVBoxLayout(body);
    block->setContentsMargins(16, 0, 16, 16);
    block->setSpacing(16);
    block->addWidget(connectionBlock(connection, false));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    for (const std::string& id : {details->first, details->second}) {
        const auto* profile = controller_.timeline().profile(id);
        const QString subtitle =
            profile && catalog ? qs(ArtistGraphArtists::caption(*profile, *catalog, language)) : QString();
        auto* row = new ArtistGraphPanelRow(portrait(id, 28), name(id), optionalText(subtitle), true, true,
                                            [this, id] { controller_.drillInto(ArtistGraphSelection::artist(id)); });
        row->setObjectName(QStringLiteral("graph.detail.walk.artist.") + qs(id));
        row->setHoverLink(&hover_, id);
        rows->addWidget(row);
    }
    if (details->linkCount >= 2) {
        const auto pair = details->edge.pair;
        auto* all = new ArtistGraphPanelRow(
            symbolLabel(QStringLiteral("point.3.connected.trianglepath.dotted"), 10, theme.secondary()),
            l10n.graphAllConnectionsBetween(details->linkCount), std::nullopt, true, false,
            [this, pair] { controller_.drillInto(ArtistGraphSelection::connection(pair)); });
        all->setObjectName(QStringLiteral("graph.detail.walk.all"));
        rows->addWidget(all);
    }
    block->addLayout(rows);
    column->addWidget(body);
}

}  // namespace ovra
