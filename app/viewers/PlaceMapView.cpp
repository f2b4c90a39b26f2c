/*
 * Shows one place on a map that can be dragged and zoomed, and stays useful without a network.
 * Buttons, gestures and resizing each work out a new MapCamera and hand it to setCamera, which
 * updates the buttons, asks the tile source for what is now in view and schedules a repaint.
 * Arriving or failing tiles come back through tilesChanged and repaint again. Painting goes from
 * back to front: country outlines, whatever tiles are in memory, then the marker and scale bar,
 * with a grid, a small world map and a note added when offline. The camera gets its first position
 * from the first resize with a real size, not from the constructor.
 */
#include "viewers/PlaceMapView.hpp"

#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <utility>
#include <numbers>

#include "ui/ExternalLink.hpp"
#include "ui/HoverButton.hpp"
#include "ui/IconRegistry.hpp"
#include "ui/UiTheme.hpp"
#include "ui/UnderlineLink.hpp"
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
    // Runs at each repaint, long after this function has returned, so the symbol is captured by
    // value. Colours and pixel ratio are read inside it, so a change of theme or screen shows at
    // the next repaint.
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
    // Written as a negated comparison so that NaN is caught as well. drawScaleBar takes 0 to mean
    // that no bar is drawn.
    if (!(target > 0) || !std::isfinite(target)) return 0;
    // For 734 the power is 100 and 5 x 100 fits, giving 500; for 150 neither 500 nor 200 fits,
    // giving 100.
    const double power = std::pow(10.0, std::floor(std::log10(target)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= target) return step * power;
    // Reached only when rounding in the logarithm puts the power slightly above the target.
    return power;
}

}  // namespace

namespace {
std::optional<WorldOutlines>& heldWorldBase() {
    static std::optional<WorldOutlines> base;
    return base;
}
}  // namespace

// Parsed at the first call and then shared by all maps. releaseWorldBase() ends the life of the
// returned reference, and the next call after it loads the outlines again.
const WorldOutlines& PlaceMapView::worldBase() {
    std::optional<WorldOutlines>& base = heldWorldBase();
    if (!base) {
        initialiseMapResources();
        QFile file(QStringLiteral(":/map/natural-earth-110m-countries.bin"));
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        base = WorldOutlines::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
        // A broken resource is a broken build: the map then shows water.
        if (!base) base = WorldOutlines{};
    }
    return *base;
}

void PlaceMapView::releaseWorldBase() { heldWorldBase().reset(); }

bool PlaceMapView::isWorldBaseHeld() { return heldWorldBase().has_value(); }

// `left` and `top` say where the world's top-left corner falls in the painter's coordinates. Ring
// points are fractions of the world, so multiplying by `worldSize` and adding the corner places
// them.
void PlaceMapView::drawWorld(QPainter& p, double left, double top, double worldSize, const QRectF& view,
                             const WorldStyle& style) {
    const WorldOutlines& world = worldBase();
    // Rings are cut a little outside the view, so no coordinate is far
    // from it even when the world is millions of points wide.
    const QRectF cut = view.adjusted(-8, -8, 8, 8);
    QPainterPath land;
    // With this rule a ring inside another cuts a hole, and a ring inside that hole is filled
    // again.
    land.setFillRule(Qt::OddEvenFill);
    std::vector<MapPoint> points;
    // The world repeats sideways, so a view across its edge needs a neighbouring copy. A world 256
    // wide placed at 272 is also drawn at 16 and 528, which nearly fills a view 800 wide.
    for (int copy = -1; copy <= 1; ++copy) {
        const double x0 = left + copy * worldSize;
        if (x0 > cut.right() || x0 + worldSize < cut.left()) continue;
        for (const WorldRing& ring : world.rings) {
            // Compares the ring's bounding box first, which spares converting and cutting the
            // points of countries out of view.
            if (x0 + ring.right * worldSize < cut.left() || x0 + ring.left * worldSize > cut.right() ||
                top + ring.bottom * worldSize < cut.top() || top + ring.top * worldSize > cut.bottom())
                continue;
            points.clear();
            for (const auto& u : ring.points) points.push_back({x0 + u.x * worldSize, top + u.y * worldSize});
            const std::vector<MapPoint> shown =
                clippedPolygon(points, cut.left(), cut.top(), cut.right(), cut.bottom());
            // A ring's box can touch the view while the ring itself does not; what is left then
            // has no area.
            if (shown.size() < 3) continue;
            QPolygonF polygon;
            polygon.reserve(qsizetype(shown.size()));
            for (const MapPoint& m : shown) polygon.append(QPointF(m.x, m.y));
            land.addPolygon(polygon);
            land.closeSubpath();
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(view, style.water);
    // The coast: a line under the land, whose outer half stays on the water.
    p.strokePath(land, QPen(style.coast, style.coastWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(land, style.land);
    // Borders: the outlines again, thin, over the land.
    p.strokePath(land, QPen(style.border, style.borderWidth));
    p.restore();
}

// Sets colours only. The line widths keep the defaults of WorldStyle unless the caller changes
// them, as drawLocator does.
PlaceMapView::WorldStyle PlaceMapView::worldStyle(bool dark) {
    WorldStyle s;
    s.water = dark ? QColor(27, 40, 52) : QColor(170, 205, 225);
    s.land = dark ? QColor(52, 56, 54) : QColor(241, 238, 230);
    s.coast = dark ? QColor(110, 150, 180) : QColor(70, 120, 160);
    s.border = dark ? QColor(120, 118, 130) : QColor(175, 160, 175);
    return s;
}

PlaceMapView::PlaceMapView(const ArtworkPlace& place, AppLanguage language, MapTileSettings settings, QWidget* parent)
    : ZoomPanCanvas(parent), place_(place), language_(language) {
    setObjectName(QStringLiteral("artwork.places.map"));
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers every pixel, so the background is not erased first. The
    // water filled in by drawGround keeps that promise and has to stay the first thing painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setDragThreshold(1);
    setArrowStep(40);
    // A factor of 2 is one zoom level, since log2(2) is 1, and so matches a click on the buttons.
    setKeyZoomFactor(2);
    setAccessibleName(QString::fromStdString(place.name.resolved(language)));
    // The settings are moved away here; everything after this reads them back through
    // tiles_->settings().
    tiles_ = new MapTileSource(std::move(settings), this);
    // A tile that arrives or fails can switch the map between online and offline, so the
    // attribution is checked again as well as the picture.
    connect(tiles_, &MapTileSource::tilesChanged, this, [this] {
        syncAttribution();
        update();
    });
    // The tiles' source named on the map, opening its licence page.
    attribution_ = new UnderlineLink(tiles_->settings().attribution, {}, this);
    attribution_->setObjectName(QStringLiteral("artwork.places.attribution"));
    attribution_->setFont(UiTheme::font(10));
    attribution_->setAutoFillBackground(true);
    {
        QPalette pal = attribution_->palette();
        pal.setColor(QPalette::Button, QColor(255, 255, 255, 200));
        pal.setColor(QPalette::Window, QColor(255, 255, 255, 200));
        pal.setColor(QPalette::ButtonText, QColor(40, 40, 40));
        pal.setColor(QPalette::WindowText, QColor(40, 40, 40));
        attribution_->setPalette(pal);
    }
    const QString licence = tiles_->settings().attributionURL;
    attribution_->setToolTip(licence);
    attribution_->setAccessibleDescription(licence);
    // Without a licence page the link is disabled, so it still names the source but cannot be
    // clicked.
    attribution_->setEnabled(!licence.isEmpty());
    connect(attribution_, &QAbstractButton::clicked, attribution_, [licence] { ExternalLink::open(licence); });
    zoomIn_ = stepButton(QStringLiteral("plus"), qs(localized(ViewerText::zoomIn, language)),
                         QStringLiteral("artwork.places.zoomIn"), this);
    zoomOut_ = stepButton(QStringLiteral("minus"), qs(localized(ViewerText::zoomOut, language)),
                          QStringLiteral("artwork.places.zoomOut"), this);
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] { zoomBy(1); });
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] { zoomBy(-1); });
}

// A source without an address counts as offline too. A failing one returns to online with the next
// tile that arrives.
bool PlaceMapView::isOffline() const { return !tiles_->isEnabled() || tiles_->isFailing(); }

QString PlaceMapView::offlineNote() const {
    return isOffline() ? qs(localized(ViewerText::mapPicturesNeedNetwork, language_)) : QString();
}

// The methods here change the camera only through this one, which keeps buttons, requested tiles
// and picture in step. Assigning camera_ directly would leave the old tiles on order.
void PlaceMapView::setCamera(const MapCamera& camera) {
    camera_ = camera;
    zoomIn_->setEnabled(camera_.zoom() < camera_.maximumZoom());
    zoomOut_->setEnabled(camera_.zoom() > MapCamera::minimumZoom);
    requestTiles();
    update();
}

void PlaceMapView::requestTiles() {
    // Nothing is fetched for a hidden map; showEvent calls this again once it appears.
    if (!tiles_->isEnabled() || !isVisible()) return;
    std::vector<MapTileID> wanted;
    // The order given by the camera is kept, because the tile source serves the list from the
    // front.
    for (const auto& t : camera_.visibleTiles(tiles_->settings().maximumZoom)) wanted.push_back(t.tile);
    tiles_->setWanted(wanted);
}

void PlaceMapView::zoomBy(double levels) { setCamera(camera_.zoomedBy(levels)); }

void PlaceMapView::resizeEvent(QResizeEvent*) {
    // Runs once, at the first size that is not empty, since fitting a region needs a real width
    // and height. Later resizes keep the view the user has chosen.
    if (!placed_ && width() > 0 && height() > 0) {
        placed_ = true;
        const double span = place_.precision == ArtworkPlace::Precision::building ? buildingSpan : citySpan;
        setCamera(MapCamera::region(place_.latitude, place_.longitude, span, width(), height(),
                                    tiles_->settings().maximumZoom));
    } else {
        setCamera(camera_.resized(width(), height()));
    }
    // Both buttons sit 10 points from the right edge, the second below the first with a gap of 2:
    // its top is at 10 + 28 + 2 = 40.
    zoomIn_->move(width() - 10 - 30, 10);
    zoomOut_->move(width() - 10 - 30, 10 + 28 + 2);
    syncAttribution();
}

void PlaceMapView::syncAttribution() {
    // Offline, the attribution gives way to the locator, which is painted in the same bottom
    // corner.
    const bool shown = tiles_->isEnabled() && !isOffline() && !tiles_->settings().attribution.isEmpty();
    attribution_->setVisible(shown);
    if (!shown) return;
    const QSize hint = attribution_->sizeHint() + QSize(10, 2);
    attribution_->setGeometry(width() - hint.width(), height() - hint.height(), hint.width(), hint.height());
    attribution_->raise();
}

void PlaceMapView::showEvent(QShowEvent*) { requestTiles(); }

// Tiles already in memory stay there, so a map shown again can paint them without a new request.
void PlaceMapView::hideEvent(QHideEvent* event) {
    ZoomPanCanvas::hideEvent(event);
    // Nothing on screen wants tiles: whatever is in flight stops.
    if (tiles_->isEnabled()) tiles_->setWanted({});
}

namespace {

MapCamera applying(const MapCamera& base, const ZoomPanCanvas::Gesture& g) {
    MapCamera c = base;
    // Magnification is turned into zoom levels: 2 is one level in, 0.5 one level out. Zero,
    // negative or non-finite values skip the zoom but still let the pan through.
    if (g.magnification != 1 && g.magnification > 0 && std::isfinite(g.magnification))
        c = c.zoomedBy(std::log2(g.magnification), g.anchor.x(), g.anchor.y());
    // Panning comes after zooming because the translation is in screen points and must count at
    // the new scale.
    return c.panned(g.translation.x(), g.translation.y());
}

}  // namespace

void PlaceMapView::zoomPanZoom(double factor, QPointF anchor, bool) {
    // The negated test also turns away NaN, which would otherwise reach the camera through the
    // logarithm.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    setCamera(camera_.zoomedBy(std::log2(factor), anchor.x(), anchor.y()));
}

void PlaceMapView::zoomPanPan(QPointF translation, bool) {
    setCamera(camera_.panned(translation.x(), translation.y()));
}

void PlaceMapView::zoomPanGestureChanged() {
    if (gesture().isActive) {
        // The camera at the start of the gesture is kept, and each update is applied to it afresh.
        // Applying them to the current camera would count the earlier movement again.
        if (!gestureBase_) gestureBase_ = camera_;
        setCamera(applying(*gestureBase_, gesture()));
    } else if (gestureBase_) {
        // Dropped: back to where it started.
        setCamera(*std::exchange(gestureBase_, std::nullopt));
    }
}

void PlaceMapView::zoomPanGestureEnded(const Gesture& ended) {
    // If no change was reported before the end, there is no stored start and the current camera
    // serves. The start is cleared before the result is set, so that a later inactive report does
    // not undo the finished gesture.
    const MapCamera base = gestureBase_.value_or(camera_);
    gestureBase_.reset();
    setCamera(applying(base, ended));
}

bool PlaceMapView::zoomPanDoubleClicked(QPointF at) {
    setCamera(camera_.zoomedBy(1, at.x(), at.y()));
    return true;
}

void PlaceMapView::drawGround(QPainter& p) const {
    // Country outlines at every zoom: crisp lines, never a blown-up picture.
    const double worldSize = WebMercator::tileSize * std::exp2(camera_.zoom());
    const auto c = WebMercator::project(camera_.latitude(), camera_.longitude());
    // Places the world so that the camera's centre falls in the middle of the widget. With a width
    // of 800, a centre at 0.5 and a world 1024 wide, the left edge is at 400 - 512 = -112.
    drawWorld(p, width() / 2.0 - c.x * worldSize, height() / 2.0 - c.y * worldSize, worldSize, QRectF(rect()),
              worldStyle(UiTheme::instance().isDark()));
}

void PlaceMapView::drawGraticule(QPainter& p) const {
    // Lines every 1, 2, 5, 10... degrees, about 80 points apart.
    const double degreesPerPoint = 360.0 / (WebMercator::tileSize * std::exp2(camera_.zoom()));
    double step = 0;
    // Takes the first step that is at least 80 points wide. At 0.1 degrees per point, 5 degrees
    // give 50 points and 10 give 100, so 10 is used. If none is wide enough, the last one, 30,
    // stays.
    for (double s : {0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0}) {
        step = s;
        if (s / degreesPerPoint >= 80) break;
    }
    double latTop = 0, lonLeft = 0, latBottom = 0, lonRight = 0;
    // Only the two latitudes are used below; the meridians are counted from the centre longitude
    // and the width instead.
    camera_.coordinate(0, 0, latTop, lonLeft);
    camera_.coordinate(width(), height(), latBottom, lonRight);
    p.save();
    p.setPen(QPen(UiTheme::instance().primary(0.12), 1));
    const double lonSpan = width() * degreesPerPoint;
    // Rounding down to a multiple of the step ties the lines to the globe, so they move with the
    // map. Centre 12, span 40 and step 10 give -8, rounded down to -10.
    const double lon0 = std::floor((camera_.longitude() - lonSpan / 2) / step) * step;
    for (double lon = lon0; lon <= camera_.longitude() + lonSpan / 2 + step; lon += step) {
        double x = 0, y = 0;
        camera_.point(0, lon, x, y);
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    // The steps are equal in degrees, but each line is placed by the camera, so the gaps on screen
    // widen towards the poles as the projection stretches.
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
        // The radius is given in metres, so the circle grows with the zoom, while the disc on top
        // keeps its 14 points.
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
        // The arc's box is centred 28 points above the place with a radius of 15. Starting at 180
        // degrees and turning by -180 leads from the left side over the top to the right, where
        // the second curve runs back down to the tip.
        drop.arcTo(QRectF(at.x() - 15, at.y() - 43, 30, 30), 180, -180);
        drop.cubicTo(at + QPointF(15, -18), at + QPointF(6, -10), at);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(brown());
        p.drawPath(drop);
        const QPixmap pm = IconRegistry::pixmap(symbol, 14, Qt::white, p.device()->devicePixelRatioF());
        // Centres the symbol in the round part: from -35, half of 14 further down is -28, the
        // centre of the arc.
        p.drawPixmap(QRectF(at + QPointF(-7, -35), QSizeF(14, 14)), pm, QRectF(pm.rect()));
    }
    // The place's name beside it.
    QFont f = UiTheme::font(TextStyle::caption);
    f.setWeight(QFont::DemiBold);
    p.setFont(f);
    const QString name = QString::fromStdString(place_.name.resolved(language_));
    // Starts 18 points to the right, just clear of the disc (14) and the drop (15). The 8 extra
    // points leave 4 on each side of the name.
    const QRectF label(at.x() + 18, at.y() - 26, QFontMetricsF(f).horizontalAdvance(name) + 8, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(UiTheme::instance().isDark() ? QColor(30, 30, 30, 210) : QColor(255, 255, 255, 210));
    p.drawRoundedRect(label, 4, 4);
    p.setPen(UiTheme::instance().primary());
    p.drawText(label, Qt::AlignCenter, name);
    p.restore();
}

void PlaceMapView::drawScaleBar(QPainter& p) const {
    // Asks for the length of 100 points and rounds down, so the bar is not longer than that. At
    // 7.34 metres per point, 734 becomes 500 m, a bar of about 68 points.
    const double metres = niceMetres(camera_.metresPerPoint() * 100);
    if (metres <= 0) return;
    const double length = camera_.pointsForMetres(metres);
    const QString text = metres >= 1000 ? QString::number(metres / 1000) + QStringLiteral(" km")
                                        : QString::number(metres) + QStringLiteral(" m");
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF origin(12, height() - 14);
    const QColor ink = UiTheme::instance().primary(0.85);
    // A wide line in a contrasting tone goes under the thin one, so the bar can be read on any
    // tile. It must be drawn first.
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
    const QRectF box(width() - 10 - 96, height() - 10 - 60, 96, 60);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(box, 5, 5);
    p.setClipPath(clip);
    // The band of latitudes ±75° fills the box's height.
    const auto top = WebMercator::project(75, 0), bottom = WebMercator::project(-75, 0);
    // In this projection the band takes up about 0.645 of the world's height, so a box 60 high
    // gives a world about 93 wide. That nearly fills the 96 points, and the rest is split between
    // both sides.
    const double worldSize = box.height() / (bottom.y - top.y);
    WorldStyle style = worldStyle(UiTheme::instance().isDark());
    style.coastWidth = 0.5;
    // Width 0 does not switch a pen off in Qt but draws a one-pixel line. Giving it the land
    // colour is what makes the borders vanish.
    style.borderWidth = 0;
    style.border = style.land;
    drawWorld(p, box.left() + (box.width() - worldSize) / 2, box.top() - top.y * worldSize, worldSize, box, style);
    const auto at = WebMercator::project(place_.latitude, place_.longitude);
    // Uses the same offsets as the drawWorld call above; change both together or the dot leaves
    // its place on the little map.
    const QPointF dot(box.left() + (box.width() - worldSize) / 2 + at.x * worldSize,
                      box.top() + (at.y - top.y) * worldSize);
    // The dot and the frame reach over the edge of the clip and would be cut. This switches off
    // the clip set by paintEvent as well; restore() brings it back.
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
    // Read once, so that grid, locator and note agree within one repaint.
    const bool offline = isOffline();
    if (tiles_->isEnabled()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const auto& t : camera_.visibleTiles(tiles_->settings().maximumZoom)) {
            // A tile that is not in memory is left out, and the outlines painted before show
            // through the gap. Tiles held from earlier are still drawn while the source is
            // failing.
            if (const QImage* image = tiles_->tile(t.tile)) p.drawImage(QRectF(t.left, t.top, t.size, t.size), *image);
        }
    }
    if (offline) drawGraticule(p);
    drawPlace(p);
    drawScaleBar(p);
    // Painted last, so that the marker and its name cannot cover the locator or the note.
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
    }
}

}  // namespace ovra
