#pragma once
// Face images cut from pictures: the square crop shared by the graph's
// portraits and the timeline's discs, and the ringed disc of the timeline.
// Pure functions of their inputs, safe on any thread.

#include <QColor>
#include <QImage>

#include "arthistory/shared/model/ArtistFaceBundle.hpp"

namespace ovra::ArtistGraphPortraitRenderer {

using Anchor = ArtistFaceAnchor;

// The largest square of the image (side = the shorter side), centred
// horizontally and at the top or centred vertically (integer offsets), drawn
// smoothly into an n × n sRGB premultiplied image. Null when n ≤ 0 or the
// image is empty.
QImage square(const QImage& image, int pixelSize, Anchor anchor);

// The face disc at `scale` device pixels per point: 32s pixels square, an
// accent ring 2s wide, a clear band 2s wide and the face square (24s) clipped
// to a circle. Null when the scale is below 1 or the crop is empty. The
// image's device pixel ratio is `scale`.
QImage disc(const QImage& face, Anchor anchor, const QColor& accent, int scale);

}  // namespace ovra::ArtistGraphPortraitRenderer
