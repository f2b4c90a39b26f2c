#pragma once
// The map of the graph screen: the drawing surface filling it, the camera
// kept in step with its size, dragging to pan (4 points before a drag
// starts; a drag never ends in a click), and wheel, Ctrl+wheel and pinch
// input over the part of the map the panel leaves open. Input decisions are
// the pure translator's; this widget only gathers the event's values.

#include <QPointF>
#include <QWidget>

#include <optional>

#include "arthistory/graph/model/ArtistGraphInput.hpp"

namespace ovra {

class AppEventMonitor;
class ArtistGraphHoverModel;
class ArtistGraphScreenController;
class ArtistGraphLegend;
class ArtistGraphSurface;

class ArtistGraphMapView : public QWidget {
    Q_OBJECT

public:
    ArtistGraphMapView(ArtistGraphScreenController& controller, ArtistGraphHoverModel& hover,
                       QWidget* parent = nullptr);

    ArtistGraphSurface* surface() const { return surface_; }
    // The key of the line styles in its strip under the map, at the leading side.
    ArtistGraphLegend* legend() const { return legend_; }
    // Input is taken only while enabled (the tab shown, its shortcuts not suspended).
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }
    // Hands the controller's highlight and kinds to the surface.
    void showState(bool animated);
    // While hidden: lays the map out for its own size and builds the scene
    // its first frame will show.
    void prepareOpeningScene();
    // The translation of one wheel or gesture event over this map.
    ArtistGraphInputAction::Value translate(QObject* receiver, QEvent* event) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleInput(QObject* receiver, QEvent* event);
    void keepCameraInStep();
    void placeChildren();

    ArtistGraphScreenController& controller_;
    ArtistGraphSurface* surface_;
    ArtistGraphLegend* legend_;
    AppEventMonitor* monitor_;
    bool inputEnabled_ = false;
    std::optional<QPointF> pressAt_;
    bool dragging_ = false;
    bool shiftAtPress_ = false;
};

}  // namespace ovra
