#pragma once
// The state and geometry of the crop selection dialog, without widgets: the
// axis the window moves along, its position, where image, window and dimmed
// bands lie in an image area, and the drag maths.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

#include "wallpaper/UnitRect.hpp"
#include "wallpaper/WallpaperCrop.hpp"

namespace ovra {

class CropSelectionModel {
public:
    static constexpr double axisTolerance = 0.02;
    static constexpr double imageAreaHeight = 260;

    // From the artwork's pixel size (square when either side is below 1)
    // and the screen's aspect ratio.
    CropSelectionModel(std::int64_t imageWidth, std::int64_t imageHeight, double screenAspectRatio);

    double imageAspectRatio() const { return imageAspect_; }
    double screenAspectRatio() const { return screenAspect_; }
    WallpaperCrop::PanAxis panAxis() const;
    double panFraction() const { return pan_; }
    void setPanFraction(double pan);

    // The window for the current pan, as fractions of the image.
    UnitRect cropRect() const;

    // Where the image lies when fitted, centred, into an area of that size.
    QRectF fittedImageFrame(QSizeF area) const;
    // The crop window inside an image frame.
    QRectF cropWindow(const QRectF& imageFrame) const;
    // The dimmed parts of the image outside the window, along the pan axis
    // (none for `none`); empty bands are left out.
    std::vector<QRectF> dimBands(const QRectF& imageFrame) const;

    // Dragging: the pan at the start of the drag plus the translation over
    // the free travel (at least 1 point), clamped to 0…1.
    void drag(QPointF translation, const QRectF& imageFrame);
    void endDrag() { dragStartPan_.reset(); }
    bool isDragging() const { return dragStartPan_.has_value(); }

private:
    double imageAspect_;
    double screenAspect_;
    double pan_ = 0.5;
    std::optional<double> dragStartPan_;
};

}  // namespace ovra
