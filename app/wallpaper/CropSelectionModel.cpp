#include "wallpaper/CropSelectionModel.hpp"

#include <algorithm>

namespace ovra {

CropSelectionModel::CropSelectionModel(std::int64_t imageWidth, std::int64_t imageHeight, double screenAspectRatio)
    : imageAspect_(imageWidth >= 1 && imageHeight >= 1 ? double(imageWidth) / double(imageHeight) : 1.0),
      screenAspect_(screenAspectRatio) {}

WallpaperCrop::PanAxis CropSelectionModel::panAxis() const {
    return WallpaperCrop::panAxis(imageAspect_, screenAspect_, axisTolerance);
}

void CropSelectionModel::setPanFraction(double pan) { pan_ = std::clamp(pan, 0.0, 1.0); }

UnitRect CropSelectionModel::cropRect() const { return WallpaperCrop::cropRect(imageAspect_, screenAspect_, pan_); }

QRectF CropSelectionModel::fittedImageFrame(QSizeF area) const {
    const double w = area.width(), h = area.height();
    if (h <= 0) return {};
    if (imageAspect_ > w / h) return {0, (h - w / imageAspect_) / 2, w, w / imageAspect_};
    return {(w - h * imageAspect_) / 2, 0, h * imageAspect_, h};
}

QRectF CropSelectionModel::cropWindow(const QRectF& frame) const {
    const UnitRect crop = cropRect();
    return {frame.left() + crop.x * frame.width(), frame.top() + crop.y * frame.height(), crop.width * frame.width(),
            crop.height * frame.height()};
}

std::vector<QRectF> CropSelectionModel::dimBands(const QRectF& frame) const {
    const QRectF window = cropWindow(frame);
    std::vector<QRectF> bands;
    switch (panAxis()) {
    case WallpaperCrop::PanAxis::vertical:
        bands.emplace_back(frame.left(), frame.top(), frame.width(), std::max(0.0, window.top() - frame.top()));
        bands.emplace_back(frame.left(), window.bottom(), frame.width(),
                           std::max(0.0, frame.bottom() - window.bottom()));
        break;
    case WallpaperCrop::PanAxis::horizontal:
        bands.emplace_back(frame.left(), frame.top(), std::max(0.0, window.left() - frame.left()), frame.height());
        bands.emplace_back(window.right(), frame.top(), std::max(0.0, frame.right() - window.right()), frame.height());
        break;
    case WallpaperCrop::PanAxis::none: break;
    }
    std::erase_if(bands, [](const QRectF& band) { return band.width() <= 0 || band.height() <= 0; });
    return bands;
}

void CropSelectionModel::drag(QPointF translation, const QRectF& frame) {
    const auto axis = panAxis();
    if (axis == WallpaperCrop::PanAxis::none) return;
    const double start = dragStartPan_.value_or(pan_);
    dragStartPan_ = start;
    const QRectF window = cropWindow(frame);
    const bool horizontal = axis == WallpaperCrop::PanAxis::horizontal;
    const double travel = std::max(horizontal ? frame.width() - window.width() : frame.height() - window.height(), 1.0);
    setPanFraction(start + (horizontal ? translation.x() : translation.y()) / travel);
}

}  // namespace ovra
