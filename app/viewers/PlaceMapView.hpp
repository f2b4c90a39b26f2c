#pragma once
// The map of one place: Web Mercator, 256-point tiles, panned by dragging
// (the longitude wraps), zoomed by the wheel, a double click, the stepper or
// the keys; no rotation. A building is a brown marker, a town a blue circle
// of 2,200 metres at true scale with a disc on its centre.
//
// Tiles come only from the build's tile address. Without one, or while the
// tiles fail, the map says so and still shows where the place is: the
// Natural Earth world at low zoom, a graticule, a scale bar, the marker and
// circle, and a small world locator.

#include <QImage>
#include <QWidget>

#include <optional>

#include "content/ArtworkPlace.hpp"
#include "viewers/MapTileSource.hpp"
#include "viewers/model/MapCamera.hpp"

namespace ovra {

class HoverButton;

class PlaceMapView : public QWidget {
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

    // The Natural Earth world in Web Mercator, made when first needed and
    // kept for every map until released (GUI thread only).
    static QImage worldBase();
    // Lets the world go while Ovra idles; the next map makes it again.
    static void releaseWorldBase();
    static bool isWorldBaseHeld();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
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

    ArtworkPlace place_;
    AppLanguage language_;
    MapCamera camera_;
    bool placed_ = false;
    MapTileSource* tiles_ = nullptr;
    std::optional<QPointF> drag_;
    HoverButton* zoomIn_ = nullptr;
    HoverButton* zoomOut_ = nullptr;
};

}  // namespace ovra
