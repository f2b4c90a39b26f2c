#pragma once
// An artwork picture for the art-history screens: a thumbnail that fills its
// frame, or a hero that shows the whole work fitted over a blurred, enlarged
// copy of itself. While the image loads it shows the dot-matrix placeholder
// in the artwork's colours; a failed load shows the "photo" symbol. The
// view owns its loader; it starts loading when shown and again when its
// artwork changes, and a late result for an earlier artwork is dropped.
// Decorative: hidden from accessibility and transparent to the pointer.

#include <QPixmap>
#include <QWidget>

#include <stop_token>

#include "arthistory/shared/model/TimelineArtworkThumbnailGeometry.hpp"
#include "catalog/Artwork.hpp"
#include "services/images/ArtworkImageLoader.hpp"

namespace ovra {

class ArtworkImageProviding;
class DotMatrixLoadingView;

class TimelineArtworkThumbnail : public QWidget {
    Q_OBJECT

public:
    TimelineArtworkThumbnail(Artwork artwork, ThumbnailAlignment alignment,
                             TimelineArtworkThumbnailPresentation presentation, ArtworkImageProviding* images,
                             QWidget* parent = nullptr);
    ~TimelineArtworkThumbnail() override;

    const Artwork& artwork() const { return artwork_; }
    // Shows another artwork: the placeholder at once, then its load.
    void setArtwork(Artwork artwork);
    const ArtworkImageLoader& loader() const { return loader_; }
    bool showsPlaceholder() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoad();
    void phaseChanged();
    const QPixmap& backdrop(const QRectF& fill, qreal dpr);

    Artwork artwork_;
    ThumbnailAlignment alignment_;
    TimelineArtworkThumbnailPresentation presentation_;
    ArtworkImageProviding* images_;
    ArtworkImageLoader loader_;
    std::stop_source task_;
    DotMatrixLoadingView* placeholder_;
    QString backdropKey_;
    QPixmap backdrop_;
};

}  // namespace ovra
