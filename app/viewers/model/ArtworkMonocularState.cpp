/*
 * Works out the size, zoom and pan of an artwork seen through an aperture, as plain arithmetic
 * without widgets. zoomed and panned leave the state they are called on unchanged and return a new
 * one, with its scale held in range and its offset clamped to the rendered image size.
 */
#include "viewers/model/ArtworkMonocularState.hpp"

#include "ui/model/ZoomPanInput.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ovra {

namespace {

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// Half the size either way is the farthest an offset may go: a size of 600 allows -300 to 300. NaN
// passes through std::clamp, so the result is tested afterwards.
double clampAxis(double value, double size) {
    const double half = size / 2;
    const double clamped = std::clamp(value, -half, half);
    return std::isfinite(clamped) ? clamped : 0;
}

double heldScale(double scale) {
    if (!std::isfinite(scale)) return 1;
    return std::min(ArtworkMonocularGeometry::maximumScale, std::max(ArtworkMonocularGeometry::minimumScale, scale));
}

}  // namespace

namespace ArtworkMonocularGeometry {

double sanitisedLength(double value) { return std::isfinite(value) && value >= 0 ? value : 0; }

MonocularSize renderedImageSize(double apertureDiameter, double artworkAspectRatio, double scale) {
    const double d = sanitisedLength(apertureDiameter);
    const double a = std::isfinite(artworkAspectRatio) && artworkAspectRatio > 0 ? artworkAspectRatio : 1;
    const double s = std::isfinite(scale) ? std::max(1.0, scale) : 1;
    // The shorter side equals the aperture at scale 1, so a centred image fills it. A diameter of
    // 400 at scale 2 gives 1200 x 800 for aspect 1.5 and 800 x 1600 for 0.5.
    if (a >= 1) return {a * d * s, d * s};
    return {d * s, d / a * s};
}

double apertureDiameter(double containerWidth, double containerHeight) {
    const double w = sanitisedLength(containerWidth);
    const double h = sanitisedLength(containerHeight);
    // A container of 1000 x 800 leaves min(904, 620) = 620 before the upper limit; one smaller
    // than the margins gives 0.
    return std::min(maximumDiameter, std::max(0.0, std::min(w - 96, h - 180)));
}

double artworkAspectRatio(std::int64_t imageWidth, std::int64_t imageHeight) {
    if (imageWidth > 0 && imageHeight > 0) return double(imageWidth) / double(imageHeight);
    return 1;
}

int inspectionImageWidth(double apertureDiameter, double backingScale, std::int64_t artworkImageWidth) {
    const double b = std::isfinite(backingScale) && backingScale >= 1 ? std::min(backingScale, 16.0) : 1;
    const double w = std::ceil(sanitisedLength(apertureDiameter) * b * maximumScale);
    // Checked before the conversion: a double outside int's range has no
    // defined conversion.
    double target = std::max(1.0, std::min(w, double(INT_MAX)));
    // The artwork's own width is the ceiling, as more pixels would add no detail; a width below 1
    // sets no ceiling.
    if (artworkImageWidth >= 1) target = std::min(target, double(artworkImageWidth));
    return int(target);
}

double scrollZoomFactor(double deltaY, bool precise) { return ZoomPanInput::wheelZoomFactor(deltaY, precise); }

double scrollDeltaY(double pixelDeltaY, double angleDeltaY, bool hasPixelDelta, bool precise) {
    return ZoomPanInput::wheelDeltaY(pixelDeltaY, angleDeltaY, hasPixelDelta, precise);
}

}  // namespace ArtworkMonocularGeometry

ArtworkMonocularState ArtworkMonocularState::zoomed(double factor, double apertureDiameter,
                                                    double artworkAspectRatio) const {
    const double oldScale = heldScale(scale);
    const double candidate = std::isfinite(factor) && factor > 0 ? oldScale * factor : oldScale;
    const double newScale = heldScale(candidate);
    // Taken from the held scales, not from factor, so at a limit the ratio is 1 and the offset
    // stays put. When the scale doubles, an offset of 50 becomes 100, which keeps the same image
    // point at the centre.
    const double ratio = newScale / oldScale;
    const MonocularSize size =
        ArtworkMonocularGeometry::renderedImageSize(apertureDiameter, artworkAspectRatio, newScale);
    ArtworkMonocularState next;
    next.scale = newScale;
    next.offset.width = clampAxis(finiteOr(offset.width * ratio, 0), size.width);
    next.offset.height = clampAxis(finiteOr(offset.height * ratio, 0), size.height);
    return next;
}

ArtworkMonocularState ArtworkMonocularState::panned(MonocularSize translation, double apertureDiameter,
                                                    double artworkAspectRatio) const {
    const double kept = heldScale(scale);
    const MonocularSize size = ArtworkMonocularGeometry::renderedImageSize(apertureDiameter, artworkAspectRatio, kept);
    ArtworkMonocularState next;
    next.scale = kept;
    // Each term is checked before the sum, so a non-finite translation on one axis counts as no
    // movement there; the sum is checked again in case it overflows.
    next.offset.width = clampAxis(finiteOr(finiteOr(offset.width, 0) + finiteOr(translation.width, 0), 0), size.width);
    next.offset.height =
        clampAxis(finiteOr(finiteOr(offset.height, 0) + finiteOr(translation.height, 0), 0), size.height);
    return next;
}

int ArtworkMonocularState::percentage() const { return int(std::lround(heldScale(scale) * 100)); }

}  // namespace ovra
