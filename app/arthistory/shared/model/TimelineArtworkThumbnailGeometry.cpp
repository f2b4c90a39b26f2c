/*
 * Computes where a picture lies in a frame, measured from the frame's top left corner. fill() and
 * fitted() settle the size from the aspect ratio, then place() shifts that size by the alignment.
 */
#include "arthistory/shared/model/TimelineArtworkThumbnailGeometry.hpp"

#include <cmath>

#include "arthistorycanvas/ArtHistoryTimelineLayout.hpp"

namespace ovra::TimelineArtworkThumbnailGeometry {

double aspectRatio(const Artwork& artwork) {
    // Guards the division against a zero height.
    if (artwork.imageWidth < 1 || artwork.imageHeight < 1) return 1;
    return static_cast<double>(artwork.imageWidth) / static_cast<double>(artwork.imageHeight);
}

ThumbnailRect place(double width, double height, double frameWidth, double frameHeight, ThumbnailAlignment alignment) {
    ThumbnailRect r{0, 0, width, height};
    switch (alignment.horizontal) {
    case ThumbnailAlignment::Horizontal::leading: r.x = 0; break;
    // A picture wider than the frame gets a negative x: 200 in a frame of 100 starts at -50, so
    // both sides lose the same.
    case ThumbnailAlignment::Horizontal::center: r.x = (frameWidth - width) / 2; break;
    case ThumbnailAlignment::Horizontal::trailing: r.x = frameWidth - width; break;
    }
    switch (alignment.vertical) {
    case ThumbnailAlignment::Vertical::top: r.y = 0; break;
    case ThumbnailAlignment::Vertical::center: r.y = (frameHeight - height) / 2; break;
    case ThumbnailAlignment::Vertical::bottom: r.y = frameHeight - height; break;
    }
    return r;
}

ThumbnailRect fill(double aspectRatio, double frameWidth, double frameHeight, ThumbnailAlignment alignment) {
    if (!(std::isfinite(aspectRatio) && aspectRatio > 0 && std::isfinite(frameWidth) && std::isfinite(frameHeight) &&
          frameWidth > 0 && frameHeight > 0))
        return {};
    // Width is matched first, and height takes over if that leaves a gap. Ratio 2 in a 100 × 100
    // frame gives 100 × 50, too low, so it becomes 200 × 100.
    double width = frameWidth;
    double height = frameWidth / aspectRatio;
    if (height < frameHeight) {
        height = frameHeight;
        width = frameHeight * aspectRatio;
    }
    return place(width, height, frameWidth, frameHeight, alignment);
}

ThumbnailRect fitted(double aspectRatio, double frameWidth, double frameHeight, ThumbnailAlignment alignment) {
    const ArtHistoryTimelineLayout::Size size =
        ArtHistoryTimelineLayout::fittedArtworkSize(frameWidth, frameHeight, aspectRatio);
    // Returns before place(), which would give an empty size a position.
    if (size.width <= 0 || size.height <= 0) return {};
    return place(size.width, size.height, frameWidth, frameHeight, alignment);
}

}  // namespace ovra::TimelineArtworkThumbnailGeometry
