#include "detail/RelatedArtworkThumbnail.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "services/images/ArtworkImageProviding.hpp"
#include "ui/UiTheme.hpp"

namespace ovra {

RelatedArtworkThumbnail::RelatedArtworkThumbnail(ArtworkImageProviding* images, const Artwork& artwork,
                                                 double cornerRadius, QWidget* parent)
    : QWidget(parent), images_(images), artwork_(artwork), cornerRadius_(cornerRadius) {
    connect(&loader_, &ArtworkImageLoader::phaseChanged, this, qOverload<>(&QWidget::update));
}

RelatedArtworkThumbnail::~RelatedArtworkThumbnail() { task_.request_stop(); }

void RelatedArtworkThumbnail::paintEvent(QPaintEvent*) {
    if (!requested_) {
        requested_ = true;
        // Started after this paint, never inside it.
        QTimer::singleShot(0, this, [this] {
            if (ArtworkImageProviding* provider = images_)
                loader_.loadThumbnail(artwork_, ImageLoadPriority::visibleThumbnail, {}, *provider, task_.get_token());
        });
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    p.setClipPath(clip);
    p.fillRect(rect(), UiTheme::instance().primary(0.06));
    if (loader_.phase() != ArtworkImageLoader::Phase::loaded || loader_.image().isNull()) return;
    const QImage& image = loader_.image();
    const QSize fit = image.size().scaled(size(), Qt::KeepAspectRatio);
    const qreal dpr = devicePixelRatioF();
    p.drawPixmap(QRect(QPoint((width() - fit.width()) / 2, (height() - fit.height()) / 2), fit),
                 scaled_.pixmap(image, fit, dpr));
}

}  // namespace ovra
