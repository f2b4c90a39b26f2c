/*
 * Loads one artwork's picture and paints it according to the loader's phase. Showing the widget or
 * changing its artwork queues a load; the loader's signal then reaches phaseChanged(), which
 * toggles the placeholder child and repaints. task_ is the stop source of the current load: hiding
 * during a load or changing the artwork stops and replaces it, because a stopped source cannot be
 * used again. The blurred backdrop of the hero is built while painting and kept until its picture,
 * size or pixel ratio changes.
 */
#include "arthistory/shared/TimelineArtworkThumbnail.hpp"

#include <QPainter>
#include <QTimer>

#include <cmath>

#include "ui/DotMatrixLoadingView.hpp"
#include "ui/model/ArtworkLoadingPalette.hpp"
#include "ui/Accessibility.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

namespace Geometry = TimelineArtworkThumbnailGeometry;

// The placeholder takes its colours from artwork_, since the parameter has been moved from by
// then. This relies on artwork_ being declared before placeholder_ in the class.
TimelineArtworkThumbnail::TimelineArtworkThumbnail(Artwork artwork, ThumbnailAlignment alignment,
                                                   TimelineArtworkThumbnailPresentation presentation,
                                                   ArtworkImageProviding* images, QWidget* parent)
    : QWidget(parent),
      artwork_(std::move(artwork)),
      alignment_(alignment),
      presentation_(presentation),
      images_(images),
      placeholder_(new DotMatrixLoadingView(ArtworkLoadingPalette::colors(artwork_.visual),
                                            Geometry::placeholderDotSpacing, Geometry::placeholderDotRadius, this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibilityHidden::setHidden(this, true);
    placeholder_->setReduceMotion(UiTheme::instance().reduceMotion());
    connect(&loader_, &ArtworkImageLoader::phaseChanged, this, &TimelineArtworkThumbnail::phaseChanged);
}

TimelineArtworkThumbnail::~TimelineArtworkThumbnail() { task_.request_stop(); }

// Idle counts as well, so the placeholder already stands there before the queued load begins.
bool TimelineArtworkThumbnail::showsPlaceholder() const {
    return loader_.phase() == ArtworkImageLoader::Phase::idle || loader_.phase() == ArtworkImageLoader::Phase::loading;
}

void TimelineArtworkThumbnail::setArtwork(Artwork artwork) {
    const bool sameID = artwork.id == artwork_.id;
    artwork_ = std::move(artwork);
    // With the same id the new record is kept, but the picture, a running load and the
    // placeholder's colours stay as they are.
    if (sameID) return;
    // Stopping the old source also turns away a start that is still queued with its token; the
    // fresh source serves the next load.
    task_.request_stop();
    task_ = std::stop_source();
    loader_.reset();
    backdropKey_.clear();
    backdrop_ = QPixmap();
    placeholder_->setPalette(ArtworkLoadingPalette::colors(artwork_.visual));
    phaseChanged();
    // A hidden widget leaves the load to showEvent(), which starts one when the phase is idle.
    if (isVisible()) startLoad();
}

void TimelineArtworkThumbnail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A loaded picture is not fetched again on a second showing, and a failed one is not retried.
    if (loader_.phase() == ArtworkImageLoader::Phase::idle) startLoad();
}

void TimelineArtworkThumbnail::hideEvent(QHideEvent* event) {
    // Leaving the screen ends the load; the loader goes back to idle.
    if (loader_.phase() == ArtworkImageLoader::Phase::loading) {
        task_.request_stop();
        task_ = std::stop_source();
    }
    QWidget::hideEvent(event);
}

void TimelineArtworkThumbnail::startLoad() {
    // Without a provider no load begins, the phase stays idle and the placeholder remains.
    if (!images_) return;
    const std::string id = artwork_.id;
    // Run after the event that showed the view, never inside a paint.
    QTimer::singleShot(0, this, [this, id, token = task_.get_token()] {
        // The token was taken when the start was queued, so a change of artwork in between ends it
        // here. The timer is bound to this widget and does not fire once the widget is destroyed.
        if (token.stop_requested() || id != artwork_.id || !images_) return;
        // Two starts can be queued for one artwork; the later one returns here once the first has
        // moved the phase off idle.
        if (loader_.phase() != ArtworkImageLoader::Phase::idle) return;
        if (presentation_.kind == TimelineArtworkThumbnailPresentation::Kind::fill)
            loader_.loadThumbnail(artwork_, ImageLoadPriority::visibleThumbnail, {}, *images_, token);
        else
            loader_.loadPreview(artwork_, static_cast<int>(std::max<std::int64_t>(1, presentation_.targetPixelWidth)),
                                *images_, token);
    });
}

void TimelineArtworkThumbnail::phaseChanged() {
    placeholder_->setVisible(showsPlaceholder());
    update();
}

void TimelineArtworkThumbnail::resizeEvent(QResizeEvent* event) {
    placeholder_->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// Returns a reference to the cached pixmap, which the next call may replace. Expects a loaded,
// non-null image, which paintEvent() checks before it gets here.
const QPixmap& TimelineArtworkThumbnail::backdrop(const QRectF& fill, qreal dpr) {
    const QImage& image = loader_.image();
    // cacheKey() identifies the image's contents, so another picture of the same size still gets
    // its own blur.
    const QString key =
        QStringLiteral("%1|%2x%3|%4").arg(image.cacheKey()).arg(fill.width()).arg(fill.height()).arg(dpr);
    if (key == backdropKey_) return backdrop_;
    backdropKey_ = key;
    // A blur of radius 18: the picture reduced to a size where one pixel
    // spans about a third of the radius, then smoothly enlarged again.
    const double step = Geometry::backdropBlurRadius / 3;
    // With radius 18 the step is 6: a 300 × 180 fill shrinks to 50 × 30, grows to 100 × 60 and, at
    // a pixel ratio of 2, ends at 600 × 360. The lower bound of 1 avoids an empty size, for which
    // scaled() returns a null image.
    const QSize small(std::max(1, static_cast<int>(std::ceil(fill.width() / step))),
                      std::max(1, static_cast<int>(std::ceil(fill.height() / step))));
    const QSize target(std::max(1, static_cast<int>(std::ceil(fill.width() * dpr))),
                       std::max(1, static_cast<int>(std::ceil(fill.height() * dpr))));
    QImage blurred = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(small * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    backdrop_ = QPixmap::fromImage(blurred);
    backdrop_.setDevicePixelRatio(dpr);
    return backdrop_;
}

void TimelineArtworkThumbnail::paintEvent(QPaintEvent*) {
    const UiTheme& theme = UiTheme::instance();
    QPainter p(this);
    // The cover rectangle and the enlarged backdrop can reach beyond the widget.
    p.setClipRect(rect());
    p.fillRect(rect(), theme.primary(Geometry::plateOpacity));
    const double w = width(), h = height();
    const qreal dpr = devicePixelRatioF();
    switch (loader_.phase()) {
    case ArtworkImageLoader::Phase::idle:
    case ArtworkImageLoader::Phase::loading: return;  // the placeholder child draws
    case ArtworkImageLoader::Phase::failed: {
        const QPixmap symbol =
            IconRegistry::pixmap(QStringLiteral("photo"), 24, theme.primary(ThemeColors::tertiaryOpacity), dpr);
        // The source rectangle is in the pixmap's own pixels, the target in points, so the symbol
        // stays 24 points wide at any pixel ratio.
        p.drawPixmap(QRectF(w / 2 - 12, h / 2 - 12, 24, 24), symbol, QRectF(symbol.rect()));
        return;
    }
    case ArtworkImageLoader::Phase::loaded: break;
    }
    const QImage& image = loader_.image();
    if (image.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double imageRatio = image.height() > 0 ? static_cast<double>(image.width()) / image.height() : 1;
    const ThumbnailRect cover = Geometry::fill(imageRatio, w, h, alignment_);
    if (presentation_.kind == TimelineArtworkThumbnailPresentation::Kind::fill) {
        p.drawImage(QRectF(cover.x, cover.y, cover.width, cover.height), image);
        return;
    }
    if (cover.width > 0) {
        const QRectF fill(cover.x, cover.y, cover.width, cover.height);
        const QPointF centre = fill.center();
        const double s = Geometry::backdropScale;
        const QRectF enlarged(centre.x() - fill.width() * s / 2, centre.y() - fill.height() * s / 2, fill.width() * s,
                              fill.height() * s);
        p.drawPixmap(enlarged, backdrop(fill, dpr), QRectF(backdrop_.rect()));
    }
    // The veil goes on after the backdrop and before the picture, so it lightens only the blur.
    p.fillRect(rect(), QColor(255, 255, 255, static_cast<int>(std::lround(255 * Geometry::veilOpacity))));
    // The fitted frame takes its ratio from the artwork record, while the cover above uses the
    // ratio of the loaded image.
    const ThumbnailRect fitted = Geometry::fitted(Geometry::aspectRatio(artwork_), w, h, alignment_);
    if (fitted.width > 0 && fitted.height > 0)
        p.drawImage(QRectF(fitted.x, fitted.y, fitted.width, fitted.height), image);
}

}  // namespace ovra
