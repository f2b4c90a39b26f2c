#include "gallery/ArtistDetailHeader.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtistRelationGraph.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "gallery/model/ArtistHeaderModel.hpp"
#include "localization/L10n.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/CatalogHolder.hpp"
#include "state/LanguageState.hpp"
#include "state/NavigationState.hpp"
#include "ui/ExternalLink.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
#include "localization/AppText.hpp"

namespace ovra {

namespace {

// The artist graph of the curated timeline: the one the graph screen shows.
const ArtistRelationGraph& artistGraph() { return ArtistGraph::graph(); }

const ArtHistoryArtistProfile* timelineProfile(const std::string& artistID) {
    const auto& profiles = ArtHistoryTimeline::curated().profilesByArtistID();
    auto found = profiles.find(artistID);
    return found == profiles.end() ? nullptr : found->second;
}

QLabel* selectable(QWidget* parent, const QFont& font, bool secondary) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, UiTheme::instance().secondary());
        label->setPalette(palette);
    }
    return label;
}

QWidget* linkWithSymbol(QWidget* parent, const QString& symbol, UnderlineLink* link) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QLabel(box);
    icon->setPixmap(IconRegistry::pixmap(symbol, 12, UiTheme::instance().secondary(), box->devicePixelRatioF()));
    row->addWidget(icon);
    link->setParent(box);
    row->addWidget(link);
    return box;
}

}  // namespace

ArtistDetailHeader::ArtistDetailHeader(const LanguageState& shownLanguage, const CatalogHolder& catalogs,
                                       NavigationState& navigation, ArtworkImageProviding* images, QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      catalogs_(catalogs),
      navigation_(navigation),
      images_(images),
      loader_(new ArtworkImageLoader(this)) {
    setObjectName(QStringLiteral("browse.artistHeader"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    portrait_ = new QLabel(this);
    portrait_->setObjectName(QStringLiteral("browse.artistHeader.portrait"));
    portrait_->setFixedSize(portraitSize, portraitSize);
    top->addWidget(portrait_);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    name_ = selectable(this, UiTheme::font(TextStyle::editorialTitle), false);
    name_->setObjectName(QStringLiteral("browse.artistHeader.name"));
    texts->addWidget(name_);
    auto* meta = new QHBoxLayout;
    meta->setSpacing(8);
    detail_ = selectable(this, UiTheme::font(TextStyle::subheadline), true);
    detail_->setObjectName(QStringLiteral("browse.artistHeader.detail"));
    meta->addWidget(detail_);
    sourceLink_ = new UnderlineLink(QString(), QString(), this);
    sourceLink_->setObjectName(QStringLiteral("browse.artistHeader.source"));
    sourceLink_->setFont(UiTheme::font(TextStyle::subheadline));
    meta->addWidget(sourceLink_);
    sourceText_ = selectable(this, UiTheme::font(TextStyle::subheadline), true);
    sourceText_->setObjectName(QStringLiteral("browse.artistHeader.sourceText"));
    meta->addWidget(sourceText_);
    meta->addStretch(1);
    texts->addLayout(meta);
    top->addLayout(texts, 1);
    column->addLayout(top);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    bio_ = selectable(this, UiTheme::font(TextStyle::callout), false);
    bio_->setObjectName(QStringLiteral("browse.artistHeader.biography"));
    bio_->setWordWrap(true);
    bio_->setMaximumWidth(biographyWidth);
    // Wraps at up to 640 pt rather than at the label's narrow preferred width.
    bio_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bottom->addWidget(bio_, 1, Qt::AlignBottom);
    bottom->addStretch(0);
    timeline_ = new UnderlineLink(QString());
    timeline_->setObjectName(QStringLiteral("browse.artistHeader.timeline"));
    timelineBox_ = linkWithSymbol(this, QStringLiteral("calendar.day.timeline.left"), timeline_);
    bottom->addWidget(timelineBox_, 0, Qt::AlignBottom);
    graph_ = new UnderlineLink(QString());
    graph_->setObjectName(QStringLiteral("browse.artistHeader.graph"));
    graphBox_ = linkWithSymbol(this, QStringLiteral("point.3.connected.trianglepath.dotted"), graph_);
    bottom->addWidget(graphBox_, 0, Qt::AlignBottom);
    column->addLayout(bottom);

    connect(timeline_, &QAbstractButton::clicked, this, [this] {
        if (profile_) navigation_.post(pendingTimelineArtistID, profile_->artist.id);
    });
    connect(graph_, &QAbstractButton::clicked, this, [this] {
        if (profile_) navigation_.post(pendingGraphArtistID, profile_->artist.id);
    });
    connect(sourceLink_, &QAbstractButton::clicked, this, [this] {
        // Web addresses only: anything else from the data never leaves here.
        ExternalLink::open(sourceAddress_);
    });
    connect(loader_, &ArtworkImageLoader::phaseChanged, this, &ArtistDetailHeader::showPortrait);
    hide();
}

ArtistDetailHeader::~ArtistDetailHeader() { stop_.request_stop(); }

void ArtistDetailHeader::setProfile(const ArtistProfile& profile) {
    const bool sameArtist = profile_ && profile_->artist.id == profile.artist.id;
    profile_ = profile;
    retext();
    if (!sameArtist) loadPortrait();
}

void ArtistDetailHeader::retext() {
    if (!profile_) return;
    const auto& catalog = catalogs_.catalog();
    if (!catalog) return;
    const AppLanguage language = shownLanguage_.language();
    const bool ja = language == AppLanguage::japanese;
    const Artist& artist = profile_->artist;
    name_->setText(QString::fromStdString(catalog->displayName(artist, language)));
    const std::string count = L10n(language).artistWorkCount(profile_->artworkCount).toStdString();
    detail_->setText(QString::fromStdString(ArtistHeaderModel::detailLine(*profile_, language, count)));

    const auto source = catalog->bioSourceURL(artist, language);
    const QString address = source ? QString::fromStdString(source->text()) : QString();
    const QString label =
        source ? QString::fromStdString(ArtistHeaderModel::sourceLabel(*source, language)) : QString();
    const bool openable = source && ExternalLink::isOpenable(QUrl(address));
    sourceAddress_ = openable ? address : QString();
    sourceLink_->setVisible(openable);
    sourceText_->setVisible(source && !openable);
    if (openable) {
        sourceLink_->setTitle(label);
        sourceLink_->setToolTip(address);
    }
    sourceText_->setText(label);
    sourceText_->setToolTip(address);

    const std::string bio = catalog->bio(artist, language);
    bio_->setText(QString::fromStdString(bio));
    bio_->setVisible(!bio.empty());

    timelineBox_->setVisible(timelineProfile(artist.id) != nullptr);
    graphBox_->setVisible(artistGraph().node(artist.id) != nullptr);
    timeline_->setTitle(QString::fromUtf8(localized(AppText::seeTimeline, ja)));
    graph_->setTitle(QString::fromUtf8(localized(AppText::seeGraph, ja)));
}

void ArtistDetailHeader::loadPortrait() {
    stop_.request_stop();
    stop_ = std::stop_source();
    portraitID_.reset();
    showPortrait();
    const auto& catalog = catalogs_.catalog();
    if (!profile_ || !catalog) return;
    const Artwork* artwork = ArtistHeaderModel::portraitArtwork(timelineProfile(profile_->artist.id), *catalog);
    portrait_->setVisible(artwork != nullptr);
    if (!artwork) {
        loader_->reset();
        return;
    }
    portraitID_ = artwork->id;
    if (auto* images = images_)
        loader_->loadThumbnail(*artwork, ImageLoadPriority::visibleThumbnail, {}, *images, stop_.get_token());
}

void ArtistDetailHeader::showPortrait() {
    const double dpr = devicePixelRatioF();
    QPixmap canvas(QSize(portraitSize, portraitSize) * dpr);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, portraitSize, portraitSize));
    painter.setClipPath(circle);
    painter.fillRect(QRectF(0, 0, portraitSize, portraitSize), UiTheme::instance().primary(0.05));
    if (loader_->phase() == ArtworkImageLoader::Phase::loaded && !loader_->image().isNull()) {
        const QImage& image = loader_->image();
        // Aspect fill: the shorter side fills the circle.
        const QRectF frame(0, 0, portraitSize, portraitSize);
        QRectF target(QPointF(), QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding));
        target.moveCenter(frame.center());
        painter.drawImage(target, image);
    }
    painter.end();
    portrait_->setPixmap(canvas);
}

}  // namespace ovra
