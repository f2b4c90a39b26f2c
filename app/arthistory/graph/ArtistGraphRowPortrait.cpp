/*
 * Paints an artist's round portrait over a tinted placeholder disc. The constructor looks up the
 * tint and the face's artwork, then takes the image from the shared pool's cache or requests it. A
 * face that comes later reaches faceArrived, which fades it in by driving opacity_, or shows it at
 * once under reduce motion. An unknown artist, a missing catalog or a missing face leaves the disc
 * and its ring.
 */
#include "arthistory/graph/ArtistGraphRowPortrait.hpp"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "arthistory/graph/ArtistGraphPortraitStore.hpp"
#include "arthistory/shared/ArtHistoryColors.hpp"
#include "arthistory/shared/ArtistFacePool.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "ui/UiTheme.hpp"
#include "ui/model/Motion.hpp"

namespace ovra {

ArtistGraphRowPortrait::ArtistGraphRowPortrait(const std::string& artistID, double diameter,
                                               const ArtworkCatalog* catalog, ArtworkImageProviding* images,
                                               const ArtHistoryTimeline& timeline, QWidget* parent)
    : QWidget(parent), diameter_(diameter) {
    // The side is rounded up so that a fractional diameter is not clipped: 33.5 gives a widget of
    // 34.
    const int side = static_cast<int>(std::ceil(diameter));
    setFixedSize(side, side);
    // Clicks and hover pass through to the row under the portrait.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fade_.setStartValue(0.0);
    fade_.setEndValue(1.0);
    fade_.setDuration(fadeMilliseconds);
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // The animation runs linearly from 0 to 1, and the ease-out is applied here.
        opacity_ = motionProgress(MotionCurve::easeOut, value.toDouble());
        update();
    });
    if (const auto* profile = timeline.profile(artistID)) {
        tint_ = profile->movementAccent();
        if (catalog) face_ = ArtistGraphArtists::faceArtwork(*profile, *catalog);
    }
    if (!face_) return;
    // The map's face of the artwork, from the shared cache when it is there.
    auto& pool = ArtistFacePool::instance();
    constexpr int pixels = ArtistGraphPortraitStore::kPixelSize;
    image_ = pool.cachedPortrait(face_->artwork, face_->anchor, pixels, 1);
    if (!image_.isNull()) {
        opacity_ = 1;
        return;
    }
    // Connected before the request, so that an answer cannot slip in between; a cached face has
    // returned above and needs no connection.
    connect(&pool, &ArtistFacePool::faceReady, this, &ArtistGraphRowPortrait::faceArrived);
    image_ = pool.portrait(face_->artwork, face_->anchor, pixels, 1, images);
    if (!image_.isNull()) opacity_ = 1;
}

void ArtistGraphRowPortrait::faceArrived(const QString& keyText) {
    // The pool announces the faces of all its users, so the key must match this artist's artwork,
    // anchor and pixel size. Once an image is held, further reports are ignored and cannot restart
    // the fade.
    if (!image_.isNull() || !face_ ||
        keyText != ArtistFacePool::portraitKeyText(face_->artwork, face_->anchor, ArtistGraphPortraitStore::kPixelSize))
        return;
    image_ = ArtistFacePool::instance().cachedPortrait(face_->artwork, face_->anchor,
                                                       ArtistGraphPortraitStore::kPixelSize, 1);
    if (image_.isNull()) return;
    if (UiTheme::instance().reduceMotion()) {
        opacity_ = 1;
        update();
    } else {
        fade_.start();
    }
}

void ArtistGraphRowPortrait::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(0, 0, diameter_, diameter_);
    QPainterPath circle;
    circle.addEllipse(r);
    const QColor tint = ArtHistoryColors::accent(tint_);
    // The opaque-looking base comes first because the tint over it is translucent and would
    // otherwise mix with the row's own background.
    p.fillPath(circle, UiTheme::instance().canvas());
    p.fillPath(circle, ArtHistoryColors::withAlpha(tint, 0.14));
    if (!image_.isNull() && opacity_ > 0) {
        p.save();
        p.setClipPath(circle);
        p.setOpacity(opacity_);
        p.drawImage(r, image_);
        p.restore();
    }
    p.setPen(QPen(ArtHistoryColors::withAlpha(tint, 0.5), 1.5));
    // The pen is centred on its path, so an inset of half its 1.5 width keeps the ring inside the
    // disc. With a diameter of 40 the ring covers the radii from 18.5 to 20.
    p.drawEllipse(r.adjusted(0.75, 0.75, -0.75, -0.75));
}

}  // namespace ovra
