/*
 * Turns the mark's segments into a painter path, fills that path into pixmaps for the tray icon,
 * and looks up themed icons with built-in pictures as the fallback. The wordmark widget tests its
 * SVG once, when built, then renders it again on each paint as a mask tinted with the palette's
 * text colour. Code that uses a built-in picture calls IconRegistry::ensureResources first.
 */
#include "ui/BrandMark.hpp"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

#include "ui/IconRegistry.hpp"
#include "ui/model/MarkGeometry.hpp"
#include "services/identity/ApplicationIdentity.hpp"

namespace ovra {

QPainterPath BrandMark::path(const QRectF& rect) {
    QPainterPath out;
    // QPainterPath defaults to odd-even filling, which would cut holes where subpaths of the same
    // direction overlap.
    out.setFillRule(Qt::WindingFill);
    for (const MarkSegment& s : MarkGeometry::path({rect.x(), rect.y(), rect.width(), rect.height()})) {
        switch (s.kind) {
        case MarkSegment::Kind::move: out.moveTo(s.end.x, s.end.y); break;
        case MarkSegment::Kind::line: out.lineTo(s.end.x, s.end.y); break;
        case MarkSegment::Kind::curve:
            out.cubicTo(s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y);
            break;
        case MarkSegment::Kind::close: out.closeSubpath(); break;
        }
    }
    return out;
}

QPixmap BrandMark::pixmap(int logicalSize, const QColor& color, qreal dpr) {
    // Size in device pixels: 22 at a ratio of 1.5 gives 33. The floor of 1 avoids a null pixmap,
    // which cannot be painted on.
    const int device = std::max(1, static_cast<int>(std::lround(logicalSize * dpr)));
    QPixmap pm(device, device);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path(QRectF(0, 0, device, device)), color);
    p.end();
    // Set only after painting, because the path is already in device pixels; a ratio of 2 set
    // earlier would scale it twice.
    pm.setDevicePixelRatio(dpr);
    return pm;
}

QIcon BrandMark::trayIcon(const QColor& color) {
    QIcon icon;
    icon.addPixmap(pixmap(22, color, 1));
    icon.addPixmap(pixmap(22, color, 2));
    return icon;
}

QIcon BrandMark::applicationIcon() {
    IconRegistry::ensureResources();
    return QIcon::fromTheme(ApplicationIdentity::iconName(), QIcon(QStringLiteral(":/brand/ovra.svg")));
}

QIcon BrandMark::symbolicTrayIcon() {
    return QIcon::fromTheme(ApplicationIdentity::symbolicIconName(), applicationIcon());
}

WordmarkView::WordmarkView(double height, QWidget* parent, const QString& path)
    : QWidget(parent), height_(height), path_(path) {
    setObjectName(QStringLiteral("brand.wordmark"));
    setAccessibleName(QString::fromLatin1(BrandMark::accessibleName));
    IconRegistry::ensureResources();
    hasImage_ = QFile::exists(path_) && QSvgRenderer(path_).isValid();
    setFixedSize(sizeHint());
}

QSize WordmarkView::sizeHint() const {
    return QSize(static_cast<int>(std::lround(wordmarkWidth(height_))), static_cast<int>(std::lround(height_)));
}

void WordmarkView::paintEvent(QPaintEvent*) {
    if (!hasImage_) return;
    const qreal dpr = devicePixelRatioF();
    QPixmap mask(QSize(width(), height()) * dpr);
    mask.fill(Qt::transparent);
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(path_).render(&mp, QRectF(QPointF(0, 0), QSizeF(mask.size())));
        // SourceIn keeps the alpha just rendered and replaces its colour, so the SVG's own colours
        // don't matter.
        mp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mp.fillRect(mask.rect(), palette().color(QPalette::WindowText));
    }
    mask.setDevicePixelRatio(dpr);
    QPainter(this).drawPixmap(0, 0, mask);
}

}  // namespace ovra
