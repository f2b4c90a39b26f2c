#pragma once
// The two-headed arrow on the crop window's handle, left-right or up-down,
// drawn in a colour.

#include <QColor>
#include <QRectF>

class QPainter;

namespace ovra::CropHandleIcon {

void paint(QPainter& painter, const QRectF& box, bool horizontal, const QColor& color);

}  // namespace ovra::CropHandleIcon
