#include "detail/DetailArtworkImage.hpp"

#include <QMouseEvent>
#include <QPainter>

#include "ui/DotMatrixLoadingView.hpp"
#include "localization/L10n.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/model/ArtworkLoadingPalette.hpp"
#include "images/ImageSizeBucket.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "services/wallpaper/WallpaperCoordinating.hpp"
#include "state/LanguageState.hpp"
#include "state/NetworkState.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

namespace {
constexpr int previewWidth = 1920;

// The image's aspect-fit rectangle, centred in `bounds`.
QRect fitted(const QSize& image, const QRect& bounds) {
    if (image.isEmpty() || bounds.isEmpty()) return {};
    const QSize size = image.scaled(bounds.size(), Qt::KeepAspectRatio);
    return QRect(bounds.x() + (bounds.width() - size.width()) / 2, bounds.y() + (bounds.height() - size.height()) / 2,
                 size.width(), size.height());
}
}  // namespace

DetailArtworkImage::DetailArtworkImage(const LanguageState& shownLanguage, const NetworkState& network,
                                       ArtworkImageProviding* images, WallpaperCoordinating* wallpaperCoordinator,
                                       const Artwork& artwork, QWidget* parent)
    : QWidget(parent),
      shownLanguage_(shownLanguage),
      network_(network),
      images_(images),
      wallpaperCoordinator_(wallpaperCoordinator),
      artwork_(artwork) {
    setObjectName(QStringLiteral("artwork.detail.image"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    placeholder_ = new DotMatrixLoadingView(ArtworkLoadingPalette::colors(artwork_.visual), 18, 1.6, this);
    revealAnimation_.setStartValue(0.0);
    revealAnimation_.setEndValue(1.0);
    revealAnimation_.setDuration(250);
    revealAnimation_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&revealAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        reveal_ = motionProgress(MotionCurve::easeOut, value.toDouble());
        update();
    });
    connect(&loader_, &ArtworkImageLoader::phaseChanged, this, &DetailArtworkImage::phaseChanged);

    // A picture that could not load says why; the network coming back, or
    // Try Again, asks once more.
    retry_ = new HoverButton(this);
    retry_->setObjectName(QStringLiteral("artwork.image.retry"));
    retry_->setShape(ControlHighlightShape::capsule());
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setContentPainter([](QPainter& p, const QRectF& r, const HoverButton& button) {
        const UiTheme& theme = UiTheme::instance();
        p.setPen(QPen(theme.primary(0.26), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
        p.setPen(theme.primary());
        p.setFont(UiTheme::font(TextStyle::callout));
        p.drawText(r, Qt::AlignCenter, button.text());
    });
    retry_->hide();
    connect(retry_, &QAbstractButton::clicked, this, [this] {
        if (showsFailure()) startLoading();
    });
    connect(&network_, &NetworkState::changed, this, [this] {
        if (!network_.isOffline() && showsFailure()) {
            startLoading();
            return;
        }
        syncPlaceholder();
        update();
    });
    connect(&shownLanguage_, &LanguageState::changed, this, &DetailArtworkImage::syncPlaceholder);
    startLoading();
}

bool DetailArtworkImage::showsFailure() const {
    return loader_.phase() == ArtworkImageLoader::Phase::failed && cachedThumbnail_.isNull();
}

bool DetailArtworkImage::showsPicture() const {
    return loader_.phase() == ArtworkImageLoader::Phase::loaded || !cachedThumbnail_.isNull();
}

QString DetailArtworkImage::failureText() const {
    if (!showsFailure()) return {};
    const L10n l10n(shownLanguage_.language());
    return network_.isOffline() ? l10n.pictureWaitsForNetwork() : l10n.pictureFailed();
}

DetailArtworkImage::~DetailArtworkImage() { task_.request_stop(); }

void DetailArtworkImage::setArtwork(const Artwork& artwork) {
    if (artwork.id == artwork_.id) {
        artwork_ = artwork;
        return;
    }
    artwork_ = artwork;
    // The old task ends first: the reset below must not settle it for the
    // new artwork.
    task_.request_stop();
    awaitingPreview_ = false;
    animateReveal_ = false;
    revealAnimation_.stop();
    reveal_ = 1;
    loader_.reset();
    cachedThumbnail_ = QImage();
    blurredThumbnail_ = QImage();
    placeholder_->setPalette(ArtworkLoadingPalette::colors(artwork_.visual));
    startLoading();
    update();
}

bool DetailArtworkImage::isPlaceholderShown() const { return placeholder_->isVisibleTo(this); }

void DetailArtworkImage::startLoading() {
    task_.request_stop();
    task_ = std::stop_source();
    awaitingPreview_ = false;
    ArtworkImageProviding* provider = images_;
    if (!provider) {
        syncPlaceholder();
        return;
    }
    const auto bucket = int(ImageSizeBucket::index(ImageVariant::preview, previewWidth));
    // Memory first: a recently seen artwork costs no fetch and no fade.
    if (auto image = provider->peekMemoryCachedImage(artwork_.id, "preview", bucket)) {
        animateReveal_ = false;
        loader_.adopt(std::move(*image));
        prefetchWallpaper();
        syncPlaceholder();
        return;
    }
    animateReveal_ = true;
    const std::stop_token stop = task_.get_token();
    loader_.loadPreview(artwork_, previewWidth, *provider, stop);
    // The thumbnail is looked up while the preview is already on its way.
    std::optional<QImage> thumbnail = provider->peekMemoryCachedImage(artwork_.id, "thumbnail", 0);
    if (stop.stop_requested()) return;
    if (thumbnail && !thumbnail->isNull()) {
        cachedThumbnail_ = std::move(*thumbnail);
        // Blurred once: down to a sixteenth, drawn back up smoothly.
        blurredThumbnail_ = cachedThumbnail_.scaled(std::max(1, cachedThumbnail_.width() / 16),
                                                    std::max(1, cachedThumbnail_.height() / 16), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation);
    }
    awaitingPreview_ = true;
    syncPlaceholder();
    if (loader_.phase() != ArtworkImageLoader::Phase::loading) phaseChanged();
}

void DetailArtworkImage::phaseChanged() {
    const auto phase = loader_.phase();
    if (phase == ArtworkImageLoader::Phase::loaded) {
        if (animateReveal_) {
            reveal_ = 0;
            revealAnimation_.stop();
            revealAnimation_.start();
        } else {
            reveal_ = 1;
        }
    }
    if (awaitingPreview_ && phase != ArtworkImageLoader::Phase::loading && !task_.get_token().stop_requested()) {
        awaitingPreview_ = false;
        // Asked even after a failed preview.
        prefetchWallpaper();
    }
    syncPlaceholder();
    update();
}

void DetailArtworkImage::prefetchWallpaper() {
    if (WallpaperCoordinating* coordinator = wallpaperCoordinator_)
        coordinator->beginPrefetch(artwork_, ImageLoadPriority::currentWallpaper);
}

void DetailArtworkImage::syncPlaceholder() {
    const auto phase = loader_.phase();
    const bool show = cachedThumbnail_.isNull() &&
                      (phase == ArtworkImageLoader::Phase::idle || phase == ArtworkImageLoader::Phase::loading);
    placeholder_->setVisible(show);
    // Offline the network's return retries by itself: no button then.
    const bool retry = showsFailure() && !network_.isOffline();
    if (retry) {
        retry_->setText(L10n(shownLanguage_.language()).tryAgain());
        const QFontMetrics metrics(UiTheme::font(TextStyle::callout));
        retry_->setFixedSize(metrics.horizontalAdvance(retry_->text()) + 28, 28);
        retry_->setAccessibleName(retry_->text());
        placeRetry();
    }
    retry_->setVisible(retry);
    if (showsPicture() != showedPicture_) {
        showedPicture_ = !showedPicture_;
        emit showsPictureChanged();
    }
}

void DetailArtworkImage::placeRetry() { retry_->move((width() - retry_->width()) / 2, height() / 2 + 28); }

void DetailArtworkImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void DetailArtworkImage::resizeEvent(QResizeEvent*) {
    placeholder_->setGeometry(rect());
    placeRetry();
}

void DetailArtworkImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const UiTheme& theme = UiTheme::instance();
    p.fillRect(rect(), theme.primary(0.04));
    if (!cachedThumbnail_.isNull()) {
        const QRect target = fitted(cachedThumbnail_.size(), rect());
        if (!target.isEmpty()) {
            // Blurred (a sixteenth drawn back up) until the preview is in.
            const bool sharp = loader_.phase() == ArtworkImageLoader::Phase::loaded;
            p.drawPixmap(target, thumbnail_.pixmap(sharp ? cachedThumbnail_ : blurredThumbnail_, target.size(),
                                                   devicePixelRatioF()));
        }
    }
    if (showsFailure()) {
        const QColor ink = theme.secondary();
        const int size = 28;
        const QString symbol =
            network_.isOffline() ? QStringLiteral("wifi.slash") : QStringLiteral("photo.badge.exclamationmark");
        const QPixmap icon = IconRegistry::pixmap(symbol, size, ink, devicePixelRatioF());
        const QPoint center = rect().center();
        p.drawPixmap(QRect(center.x() - size / 2, center.y() - size - 8, size, size), icon);
        p.setPen(ink);
        p.setFont(UiTheme::font(TextStyle::body));
        p.drawText(QRect(16, center.y(), width() - 32, 22), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   failureText());
    }
    if (loader_.phase() == ArtworkImageLoader::Phase::loaded && !loader_.image().isNull()) {
        const QRect target = fitted(loader_.image().size(), rect());
        if (!target.isEmpty()) {
            p.setOpacity(reveal_);
            p.drawPixmap(target, preview_.pixmap(loader_.image(), target.size(), devicePixelRatioF()));
        }
    }
}

}  // namespace ovra
