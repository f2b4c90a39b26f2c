#pragma once
// The map of one place: Web Mercator, 256-point tiles, panned by dragging
// (the longitude wraps), zoomed by the wheel, a double click, the stepper or
// the keys; no rotation. A building is a brown marker, a town a blue circle
// of 2,200 metres at true scale with a disc on its centre.
//
// Under the tiles, and in their place when there are none (no network, or a
// build without a tile source), the map draws Natural Earth's country
// outlines as vectors, crisp at every zoom, with a graticule, a scale bar,
// the marker and circle, a small world locator and a notice that the map's
// pictures need a network connection. The tiles' attribution is a link on
// the map while tiles show.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

#include "content/ArtworkPlace.hpp"
#include "ui/ZoomPanCanvas.hpp"
#include "viewers/MapTileSource.hpp"
#include "viewers/model/MapCamera.hpp"
#include "viewers/model/WorldOutlines.hpp"

namespace ovra {

class HoverButton;
class UnderlineLink;

class PlaceMapView : public ZoomPanCanvas {
    Q_OBJECT

public:
    static constexpr double buildingSpan = 1800;
    static constexpr double citySpan = 14000;
    static constexpr double cityRadius = 2200;

    PlaceMapView(const ArtworkPlace& place, AppLanguage language, MapTileSettings settings, QWidget* parent = nullptr);

    const MapCamera& camera() const { return camera_; }
    const ArtworkPlace& place() const { return place_; }
    MapTileSource* tiles() const { return tiles_; }
    bool isOffline() const;
    // The note shown while there are no tiles (empty while tiles show).
    QString offlineNote() const;
    void zoomBy(double levels);

    // The Natural Earth outlines in Web Mercator, read when first needed and
    // kept for every map until released (GUI thread only).
    static const WorldOutlines& worldBase();
    // Lets the world go while Ovra idles; the next map makes it again.
    static void releaseWorldBase();
    static bool isWorldBaseHeld();

    struct WorldStyle {
        QColor water;
        QColor land;
        QColor coast;
        QColor border;
        double coastWidth = 1;
        double borderWidth = 0.8;
    };
    static WorldStyle worldStyle(bool dark);
    // Draws the world `worldSize` points wide with its west edge at `left`
    // and north edge at `top` (repeated east and west), within `view`.
    static void drawWorld(QPainter& p, double left, double top, double worldSize, const QRectF& view,
                          const WorldStyle& style);
    // The tiles' attribution link (hidden while no tiles show).
    UnderlineLink* attribution() const { return attribution_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void zoomPanZoom(double factor, QPointF anchor, bool animated) override;
    void zoomPanPan(QPointF translation, bool animated) override;
    void zoomPanGestureChanged() override;
    void zoomPanGestureEnded(const Gesture& ended) override;
    bool zoomPanDoubleClicked(QPointF at) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setCamera(const MapCamera& camera);
    void requestTiles();
    void drawGround(QPainter& p) const;
    void drawGraticule(QPainter& p) const;
    void drawPlace(QPainter& p) const;
    void drawScaleBar(QPainter& p) const;
    void drawLocator(QPainter& p) const;
    void syncAttribution();

    ArtworkPlace place_;
    AppLanguage language_;
    // The camera drawn; while a drag or pinch lasts, the one it started
    // from (what the gesture applies to).
    MapCamera camera_;
    std::optional<MapCamera> gestureBase_;
    bool placed_ = false;
    MapTileSource* tiles_ = nullptr;
    HoverButton* zoomIn_ = nullptr;
    HoverButton* zoomOut_ = nullptr;
    UnderlineLink* attribution_ = nullptr;
};

}  // namespace ovra
