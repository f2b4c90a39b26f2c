#include "wallpaper/CropHandleIcon.hpp"

#include <QPainter>
#include <QPainterPath>

namespace ovra::CropHandleIcon {

void paint(QPainter& painter, const QRectF& box, bool horizontal, const QColor& color)
{
    painter.save();
    painter.translate(box.center());
    if (!horizontal) painter.rotate(90);
    const double half = std::min(box.width(), box.height()) / 2;
    const double head = half * 0.5;
    QPainterPath path;
    path.moveTo(-half, 0);
    path.lineTo(half, 0);
    path.moveTo(-half + head, -head);
    path.lineTo(-half, 0);
    path.lineTo(-half + head, head);
    path.moveTo(half - head, -head);
    path.lineTo(half, 0);
    path.lineTo(half - head, head);
    QPen pen(color, std::max(1.5, half * 0.22), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace ovra::CropHandleIcon
