#pragma once
// A small artwork image on a faint plate, clipped to rounded corners. It
// starts loading the first time it is painted, so cards scrolled out of
// sight ask for nothing.

#include <QWidget>

#include <stop_token>

#include "catalog/Artwork.hpp"
#include "detail/ScaledPixmapCache.hpp"
#include "services/images/ArtworkImageLoader.hpp"

namespace ovra {

class ArtworkImageProviding;

class RelatedArtworkThumbnail : public QWidget {
    Q_OBJECT

public:
    RelatedArtworkThumbnail(ArtworkImageProviding* images, const Artwork& artwork, double cornerRadius,
                            QWidget* parent = nullptr);
    ~RelatedArtworkThumbnail() override;

    const ArtworkImageLoader& loader() const { return loader_; }
    bool hasRequested() const { return requested_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ArtworkImageProviding* images_;
    Artwork artwork_;
    double cornerRadius_;
    ArtworkImageLoader loader_;
    std::stop_source task_;
    bool requested_ = false;
    ScaledPixmapCache scaled_;
};

}  // namespace ovra
