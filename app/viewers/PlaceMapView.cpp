#include "viewers/PlaceMapView.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "viewers/ViewerSheet.hpp"
#include "ui/QtStrings.hpp"

// The raster lives in a resource of this static library: registered here,
// outside any namespace, before its first use.
static void initialiseMapResources() { Q_INIT_RESOURCE(map); }

namespace ovra {

namespace {

QColor brown() { return UiTheme::instance().isDark() ? QColor(0xAC, 0x8E, 0x68) : QColor(0xA2, 0x84, 0x5E); }
QColor blue() { return UiTheme::instance().isDark() ? QColor(0x0A, 0x84, 0xFF) : QColor(0x00, 0x7A, 0xFF); }

HoverButton* stepButton(const QString& symbol, const QString& help, const QString& id, QWidget* parent) {
    auto* b = new HoverButton(parent);
    b->setObjectName(id);
    b->setShape(ControlHighlightShape::roundedRectangle(6));
    b->setTreatment(ControlHighlightTreatment::wash);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(30, 28);
    b->setToolTip(help);
    b->setAccessibleName(help);
    b->setContentPainter([symbol](QPainter& p, const QRectF& r, const HoverButton& button) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(r, 6, 6);
        p.fillPath(path, UiTheme::instance().isDark() ? QColor(40, 40, 40, 235) : QColor(255, 255, 255, 235));
        const QColor ink = button.isEnabled() ? UiTheme::instance().primary() : UiTheme::instance().primary(0.3);
        const QPixmap pm = IconRegistry::pixmap(symbol, 12, ink, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(r.center() - QPointF(6, 6), QSizeF(12, 12)), pm, QRectF(pm.rect()));
    });
    return b;
}

// A round number of metres near `target` (1, 2 or 5 times a power of 10).
double niceMetres(double target) {
    if (!(target > 0) || !std::isfinite(target)) return 0;
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= target) return step * power;
    return power;
}

}  // namespace

namespace {
QImage& heldWorldBase() {
    static QImage base;
    return base;
}
}  // namespace

QImage PlaceMapView::worldBase() {
    // Plate carrée in, Web Mercator out: each output row takes the source
    // row of its latitude.
    QImage& base = heldWorldBase();
    if (!base.isNull()) return base;
    base = [] {
        initialiseMapResources();
        const QImage source =
            QImage(QStringLiteral(":/map/natural-earth-1-720x360.png")).convertToFormat(QImage::Format_RGB32);
        const int size = 720;
        QImage out(size, size, QImage::Format_RGB32);
        out.fill(QColor(170, 200, 220));
        if (source.isNull()) return out;
        for (int y = 0; y < size; ++y) {
            double lat = 0, lon = 0;
            WebMercator::unproject({0, (y + 0.5) / size}, lat, lon);
            const int sy = std::clamp(int((90 - lat) / 180 * source.height()), 0, source.height() - 1);
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < size; ++x) to[x] = from[std::min(source.width() - 1, x * source.width() / size)];
        }
        return out;
    }();
    return base;
}

void PlaceMapView::releaseWorldBase() { heldWorldBase() = QImage(); }

bool PlaceMapView::isWorldBaseHeld() { return !heldWorldBase().isNull(); }

PlaceMapView::PlaceMapView(const ArtworkPlace& place, AppLanguage language, MapTileSettings settings, QWidget* parent)
    : QWidget(parent), place_(place), language_(language) {
    setObjectName(QStringLiteral("artwork.places.map"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setAccessibleName(QString::fromStdString(place.name.resolved(language)));
    tiles_ = new MapTileSource(std::move(settings), this);
    connect(tiles_, &MapTileSource::tilesChanged, this, qOverload<>(&QWidget::update));
    zoomIn_ = stepButton(QStringLiteral("plus"), qs(localized(ViewerText::zoomIn, language)),
                         QStringLiteral("artwork.places.zoomIn"), this);
    zoomOut_ = stepButton(QStringLiteral("minus"), qs(localized(ViewerText::zoomOut, language)),
                          QStringLiteral("artwork.places.zoomOut"), this);
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] { zoomBy(1); });
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] { zoomBy(-1); });
}

bool PlaceMapView::isOffline() const { return !tiles_->isEnabled() || tiles_->isFailing(); }

QString PlaceMapView::offlineNote() const {
    if (!tiles_->isEnabled()) return qs(localized(ViewerText::noMapTilesInThisBuild, language_));
    if (tiles_->isFailing()) return qs(localized(ViewerText::mapTilesUnavailableOffline, language_));
    return {};
}

void PlaceMapView::setCamera(const MapCamera& camera) {
    camera_ = camera;
    zoomIn_->setEnabled(camera_.zoom() < camera_.maximumZoom());
    zoomOut_->setEnabled(camera_.zoom() > MapCamera::minimumZoom);
    requestTiles();
    update();
}

void PlaceMapView::requestTiles() {
    if (!tiles_->isEnabled() || !isVisible()) return;
    std::vector<MapTileID> wanted;
    for (const auto& t : camera_.visibleTiles(tiles_->settings().maximumZoom)) wanted.push_back(t.tile);
    tiles_->setWanted(wanted);
}

void PlaceMapView::zoomBy(double levels) { setCamera(camera_.zoomedBy(levels)); }

void PlaceMapView::resizeEvent(QResizeEvent*) {
    if (!placed_ && width() > 0 && height() > 0) {
        placed_ = true;
        const double span = place_.precision == ArtworkPlace::Precision::building ? buildingSpan : citySpan;
        setCamera(MapCamera::region(place_.latitude, place_.longitude, span, width(), height(),
                                    tiles_->settings().maximumZoom));
    } else {
        setCamera(camera_.resized(width(), height()));
    }
    zoomIn_->move(width() - 10 - 30, 10);
    zoomOut_->move(width() - 10 - 30, 10 + 28 + 2);
}

void PlaceMapView::showEvent(QShowEvent*) { requestTiles(); }

void PlaceMapView::hideEvent(QHideEvent*) {
    // Nothing on screen wants tiles: whatever is in flight stops.
    if (tiles_->isEnabled()) tiles_->setWanted({});
}

void PlaceMapView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) drag_ = event->position();
}

void PlaceMapView::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_) return;
    const QPointF d = event->position() - *drag_;
    drag_ = event->position();
    setCamera(camera_.panned(d.x(), d.y()));
}

void PlaceMapView::mouseReleaseEvent(QMouseEvent*) { drag_.reset(); }

void PlaceMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    setCamera(camera_.zoomedBy(1, event->position().x(), event->position().y()));
}

void PlaceMapView::wheelEvent(QWheelEvent* event) {
    const double notches =
        !event->pixelDelta().isNull() ? event->pixelDelta().y() / 60.0 : event->angleDelta().y() / 120.0;
    if (notches == 0) {
        event->ignore();
        return;
    }
    setCamera(camera_.zoomedBy(std::clamp(notches * 0.5, -2.0, 2.0), event->position().x(), event->position().y()));
    event->accept();
}

void PlaceMapView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(1); return;
    case Qt::Key_Minus: zoomBy(-1); return;
    case Qt::Key_Left: setCamera(camera_.panned(40, 0)); return;
    case Qt::Key_Right: setCamera(camera_.panned(-40, 0)); return;
    case Qt::Key_Up: setCamera(camera_.panned(0, 40)); return;
    case Qt::Key_Down: setCamera(camera_.panned(0, -40)); return;
    default: QWidget::keyPressEvent(event);
    }
}

void PlaceMapView::drawGround(QPainter& p) const {
    const bool dark = UiTheme::instance().isDark();
    p.fillRect(rect(), dark ? QColor(38, 44, 50) : QColor(226, 232, 236));
    // The world picture is only worth drawing while it is not blown up:
    // full up to zoom 5, gone by 7.
    const double z = camera_.zoom();
    const double opacity = z <= 5 ? 1 : (z >= 7 ? 0 : (7 - z) / 2);
    if (opacity <= 0) return;
    const QImage& world = worldBase();
    const double worldSize = WebMercator::tileSize * std::exp2(z);
    double cx = 0, cy = 0;
    camera_.point(0, -180, cx, cy);
    const auto c = WebMercator::project(camera_.latitude(), camera_.longitude());
    const double left = width() / 2.0 - c.x * worldSize, top = height() / 2.0 - c.y * worldSize;
    p.save();
    p.setOpacity(opacity * (dark ? 0.75 : 1.0));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int copy = -1; copy <= 1; ++copy) {
        const QRectF target(left + copy * worldSize, top, worldSize, worldSize);
        if (!target.intersects(QRectF(rect()))) continue;
        const QRectF visible = target.intersected(QRectF(rect()));
        const double s = world.width() / worldSize;
        const QRectF source((visible.left() - target.left()) * s, (visible.top() - target.top()) * s,
                            visible.width() * s, visible.height() * s);
        p.drawImage(visible, world, source);
    }
    p.restore();
}

void PlaceMapView::drawGraticule(QPainter& p) const {
    // Lines every 1, 2, 5, 10... degrees, about 80 points apart.
    const double degreesPerPoint = 360.0 / (WebMercator::tileSize * std::exp2(camera_.zoom()));
    double step = 0;
    for (double s : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
        step = s;
        if (s / degreesPerPoint >= 80) break;
    }
    double latTop = 0, lonLeft = 0, latBottom = 0, lonRight = 0;
    camera_.coordinate(0, 0, latTop, lonLeft);
    camera_.coordinate(width(), height(), latBottom, lonRight);
    p.save();
    p.setPen(QPen(UiTheme::instance().primary(0.12), 1));
    const double lonSpan = width() * degreesPerPoint;
    const double lon0 = std::floor((camera_.longitude() - lonSpan / 2) / step) * step;
    for (double lon = lon0; lon <= camera_.longitude() + lonSpan / 2 + step; lon += step) {
        double x = 0, y = 0;
        camera_.point(0, lon, x, y);
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    for (double lat = std::floor(latBottom / step) * step; lat <= latTop + step; lat += step) {
        double x = 0, y = 0;
        camera_.point(lat, camera_.longitude(), x, y);
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    p.restore();
}

void PlaceMapView::drawPlace(QPainter& p) const {
    double x = 0, y = 0;
    camera_.point(place_.latitude, place_.longitude, x, y);
    const QPointF at(x, y);
    const QString symbol = place_.kind == ArtworkPlace::Kind::creation ? QStringLiteral("paintbrush.pointed")
                                                                       : QStringLiteral("building.columns");
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (place_.precision == ArtworkPlace::Precision::city) {
        const double r = camera_.pointsForMetres(cityRadius);
        QColor fill = blue();
        fill.setAlphaF(0.12f);
        QColor line = blue();
        line.setAlphaF(0.4f);
        p.setPen(QPen(line, 1));
        p.setBrush(fill);
        p.drawEllipse(at, r, r);
        // The annotation: the symbol in white on a blue disc.
        p.setPen(Qt::NoPen);
        p.setBrush(blue());
        p.drawEllipse(at, 14, 14);
        const QPixmap pm = IconRegistry::pixmap(symbol, 14, Qt::white, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(at - QPointF(7, 7), QSizeF(14, 14)), pm, QRectF(pm.rect()));
    } else {
        // A teardrop whose tip stands on the place.
        QPainterPath drop;
        drop.moveTo(at);
        drop.cubicTo(at + QPointF(-6, -10), at + QPointF(-15, -18), at + QPointF(-15, -28));
        drop.arcTo(QRectF(at.x() - 15, at.y() - 43, 30, 30), 180, -180);
        drop.cubicTo(at + QPointF(15, -18), at + QPointF(6, -10), at);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(brown());
        p.drawPath(drop);
        const QPixmap pm = IconRegistry::pixmap(symbol, 14, Qt::white, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(at + QPointF(-7, -35), QSizeF(14, 14)), pm, QRectF(pm.rect()));
    }
    // The place's name beside it.
    QFont f = UiTheme::font(TextStyle::caption);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    const QString name = QString::fromStdString(place_.name.resolved(language_));
    const QRectF label(at.x() + 18, at.y() - 26, QFontMetricsF(f).horizontalAdvance(name) + 8, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(UiTheme::instance().isDark() ? QColor(30, 30, 30, 210) : QColor(255, 255, 255, 210));
    p.drawRoundedRect(label, 4, 4);
    p.setPen(UiTheme::instance().primary());
    p.drawText(label, Qt::AlignCenter, name);
    p.restore();
}

void PlaceMapView::drawScaleBar(QPainter& p) const {
    const double metres = niceMetres(camera_.metresPerPoint() * 100);
    if (metres <= 0) return;
    const double length = camera_.pointsForMetres(metres);
    const QString text = metres >= 1000 ? QString::number(metres / 1000) + QStringLiteral(" km")
                                        : QString::number(metres) + QStringLiteral(" m");
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin(12, height() - 14);
    const QColor ink = UiTheme::instance().primary(0.85);
    p.setPen(QPen(UiTheme::instance().isDark() ? QColor(0, 0, 0, 160) : QColor(255, 255, 255, 200), 4));
    p.drawLine(origin, origin + QPointF(length, 0));
    p.setPen(QPen(ink, 1.5));
    p.drawLine(origin, origin + QPointF(length, 0));
    p.drawLine(origin, origin + QPointF(0, -5));
    p.drawLine(origin + QPointF(length, 0), origin + QPointF(length, -5));
    p.setFont(UiTheme::font(TextStyle::caption));
    p.drawText(QRectF(origin.x(), origin.y() - 20, 120, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

void PlaceMapView::drawLocator(QPainter& p) const {
    // The whole world small in the bottom-trailing corner, the place on it.
    const QImage& world = worldBase();
    const QRectF box(width() - 10 - 96, height() - 10 - 60, 96, 60);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, 5, 5);
    p.setClipPath(clip);
    // The band of latitudes ±75° fills the box's height.
    const auto top = WebMercator::project(75, 0), bottom = WebMercator::project(-75, 0);
    p.drawImage(box, world, QRectF(0, top.y * world.height(), world.width(), (bottom.y - top.y) * world.height()));
    const auto at = WebMercator::project(place_.latitude, place_.longitude);
    const QPointF dot(box.left() + at.x * box.width(), box.top() + (at.y - top.y) / (bottom.y - top.y) * box.height());
    p.setClipping(false);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(255, 59, 48));
    p.drawEllipse(dot, 3.5, 3.5);
    p.setPen(QPen(UiTheme::instance().primary(0.25), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, 5, 5);
    p.restore();
}

void PlaceMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    drawGround(p);
    const bool offline = isOffline();
    if (tiles_->isEnabled()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& t : camera_.visibleTiles(tiles_->settings().maximumZoom)) {
            if (const QImage* image = tiles_->tile(t.tile)) p.drawImage(QRectF(t.left, t.top, t.size, t.size), *image);
        }
    }
    if (offline) drawGraticule(p);
    drawPlace(p);
    drawScaleBar(p);
    if (offline) {
        drawLocator(p);
        const QString note = offlineNote();
        QFont f = UiTheme::font(TextStyle::caption);
        p.setFont(f);
        const QRectF box(10, 10, QFontMetricsF(f).horizontalAdvance(note) + 16, 22);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(UiTheme::instance().isDark() ? QColor(30, 30, 30, 220) : QColor(255, 255, 255, 225));
        p.drawRoundedRect(box, 11, 11);
        p.setPen(UiTheme::instance().secondary());
        p.drawText(box, Qt::AlignCenter, note);
    } else if (!tiles_->settings().attribution.isEmpty()) {
        QFont f = UiTheme::font(9);
        p.setFont(f);
        const QString text = tiles_->settings().attribution;
        const QRectF box(width() - QFontMetricsF(f).horizontalAdvance(text) - 12, height() - 16,
                         QFontMetricsF(f).horizontalAdvance(text) + 12, 16);
        p.fillRect(box, QColor(255, 255, 255, 190));
        p.setPen(QColor(40, 40, 40));
        p.drawText(box, Qt::AlignCenter, text);
    }
}

}  // namespace ovra
