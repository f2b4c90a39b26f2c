#pragma once
// The drawing surface of the artist map. It shows the viewport it is given
// (gliding to a new one over 0.24 s), cross-fades a change of highlight,
// composes the cached tiles of the scene at rest with the label pictures on
// top, fades labels, faces and the hover emphasis, turns clicks into
// selection callbacks and exposes the artists and regions to accessibility.
//
// Scenes are built on a worker and kept four at a time; while the camera
// moves a frame only composes tiles already rendered (scaled about the pinned
// point while the zoom glides) and the scene of the destination is built in
// the background. The crisp frame follows when the motion stops.

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "arthistory/graph/ArtistGraphTileRenderer.hpp"
#include "arthistory/graph/model/ArtistGraphAccessibilityElements.hpp"
#include "arthistory/graph/model/ArtistGraphSceneCache.hpp"

namespace ovra {

class ArtistGraphPortraitStore;

class ArtistGraphHoverModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    const std::optional<ArtistGraphSceneTarget>& target() const { return target_; }
    // Notifies only on a real change.
    void setTarget(std::optional<ArtistGraphSceneTarget> target);
    std::optional<PointD> mapPointer;

signals:
    void targetChanged();

private:
    std::optional<ArtistGraphSceneTarget> target_;
};

class ArtistGraphSurface : public QWidget {
    Q_OBJECT

public:
    struct Counters {
        std::int64_t frames = 0;
        std::int64_t scenesBuiltOnGuiThread = 0;
        std::int64_t vectorPaintsOnGuiThread = 0;
        std::int64_t ticks = 0;
        double lastFrameMilliseconds = 0;
    };

    explicit ArtistGraphSurface(QWidget* parent = nullptr);
    ~ArtistGraphSurface() override;

    // The graph, its layout and regions (the process-wide ones when null).
    void setGraph(const ArtistRelationGraph* graph, const ArtistRelationGraphLayout* layout,
                  const std::vector<ArtistGraphRegion>* regions);
    void setText(AppLanguage language, ArtistGraphSceneText text);
    void setViewport(const ArtistGraphViewport& viewport, bool animated);
    void setHighlight(const ArtistGraphHighlight& highlight, bool animated);
    void setKinds(const std::set<ArtHistoryTimelineConnectionKind>& kinds);
    void setFaces(std::shared_ptr<const ArtistGraphFaces> faces);
    // Follows the store's faces as they are published (null: none).
    void setPortraits(ArtistGraphPortraitStore* store);
    void setAppearance(ColorScheme scheme, bool reduceMotion);
    void setClock(std::function<double()> clock);
    void setHoverModel(ArtistGraphHoverModel* hover);
    ArtistGraphHoverModel& hoverModel() { return *hover_; }

    std::function<void(const std::string&)> onSelectArtist;
    // An artist pressed through accessibility (no pointer, so no modifier
    // keys); without it a press selects as a click does.
    std::function<void(const std::string&)> onPressArtist;
    std::function<void(const ArtistRelationGraph::Pair&)> onSelectLine;
    std::function<void(Movement)> onSpotlightMovement;
    std::function<void()> onClearSelection;

    const ArtistGraphViewport& viewport() const { return viewport_; }
    ArtistGraphSceneCache& scenes() { return scenes_; }
    ArtistGraphTileRenderer& tiles() { return tiles_; }
    const Counters& counters() const;
    bool isMoving() const;
    bool isTicking() const { return ticker_.isActive(); }
    // The scene of the frame shown, when its own scene is ready.
    std::shared_ptr<const ArtistGraphScene> currentScene() const { return current_; }
    PointD origin() const;
    double devicePixelScale() const;
    // Runs events until no scene builds or tiles are outstanding.
    void settle(int timeoutMilliseconds = 10000);
    // Starts building the scene of the view at rest, as its next frame would
    // ask for it, without painting; its labels' pictures are drawn once it
    // lands.
    void prepareScene();
    // Whether the next frame shows a scene of its own: its scene is built.
    bool sceneReadyForFrame() const;

    // Accessibility callbacks (the elements' press actions).
    void pressArtist(const std::string& id);
    void pressRegion(Movement movement);

    // The accessibility elements of the scene on show, in the language of
    // setText(); artists are named by `artistName` (the short names of the
    // scene text when none is given).
    void setAccessibleArtistName(std::function<std::string(const std::string&)> artistName);
    const std::vector<ArtistGraphAccessibilityElement>& accessibleElements();
    const ArtistGraphAccessibilityElement* accessibleElement(const std::string& identifier);
    // The element's press action: its artist or region is chosen.
    void pressElement(const std::string& identifier);

signals:
    void sceneChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Glide {
        ArtistGraphCamera from;
        ArtistGraphCamera to;
        double start = 0;
    };
    ArtistGraphCamera cameraAt(double now) const;
    ArtistGraphCamera restingCamera() const;
    ArtistGraphViewport shownViewport(double now) const;
    ArtistGraphSceneCache::Key keyFor(const ArtistGraphViewport& rest, const ArtistGraphHighlight& h) const;
    std::shared_ptr<const ArtistGraphScene> sceneFor(const ArtistGraphSceneCache::Key& key);
    void startTicking();
    void tick();
    void followOrigin();
    std::set<std::string> faceIDs() const;
    // Draws a layer's tiles over the surface, scene point s at k × s + shift;
    // `request` queues the missing ones, otherwise only cached tiles show.
    void composeLayer(QPainter& painter, const ArtistGraphTileRenderer::Layer& layer, double k, PointD shift,
                      double opacity, bool fillMissing, bool request, bool& complete);
    // The tiles over a rectangle of the layer's scene, nearest its centre first.
    void orderTiles(const ArtistGraphTileRenderer::Layer& layer, const RectD& sceneView);
    void updateHoverAt(QPointF position);
    void renderFrame();
    // The scene key of the next frame: the view shown now, at rest.
    ArtistGraphSceneCache::Key nextFrameKey() const;
    // Draws the pictures of the scene's labels on a scene worker.
    void warmLabels(std::shared_ptr<const ArtistGraphScene> scene);
    // A landed tile is painted at once when it completes the queue or no
    // frame was painted for a display frame's time; otherwise the paint
    // waits for the next display frame.
    qint64 millisecondsSincePaint() const;
    bool paintLandedTileNow() const;
    void tileLanded(const ArtistGraphTileRenderer::Place& place);
    // Asks for the paint of the tiles landed since the last one: only their
    // places when the frame on show is one scene's tiles at rest, otherwise
    // the whole surface.
    void paintLandedTiles();

    const ArtistRelationGraph* graph_;
    const ArtistRelationGraphLayout* layout_;
    const std::vector<ArtistGraphRegion>* regions_;
    AppLanguage language_ = AppLanguage::english;
    ArtistGraphSceneText text_;
    ArtistGraphSceneMetrics metrics_;
    ArtistGraphViewport viewport_;
    bool hasViewport_ = false;
    ArtistGraphHighlight highlight_;
    std::optional<ArtistGraphHighlight> previousHighlight_;
    std::int64_t highlightEpoch_ = 0;
    std::set<ArtHistoryTimelineConnectionKind> kinds_;
    std::shared_ptr<const ArtistGraphFaces> faces_;
    std::uint64_t faceRevision_ = 0;
    ColorScheme scheme_ = ColorScheme::light;
    bool reduceMotion_ = false;
    std::function<double()> clock_;
    QElapsedTimer elapsed_;

    std::optional<Glide> glide_;
    ArtistGraphCamera camera_;  // the resting camera values
    ArtistGraphSceneCache scenes_;
    struct Build {
        ArtistGraphSceneCache::Key key;
        QFutureWatcher<std::shared_ptr<const ArtistGraphScene>> watcher;
        bool done = false;
    };
    std::vector<std::unique_ptr<Build>> builds_;
    // The prepared scene whose label pictures are drawn once it lands.
    std::optional<ArtistGraphSceneCache::Key> labelsToWarm_;
    std::shared_ptr<const ArtistGraphScene> current_;
    std::shared_ptr<const ArtistGraphScene> shown_;  // newest scene drawn, for frames without their own
    ArtistGraphViewport shownRest_;
    ArtistGraphTileRenderer tiles_;
    ArtistGraphFader fader_;
    ArtistGraphHoverFader hoverFader_;
    ArtistGraphFadePeriod labelFadePeriod_{0.3};
    ArtistGraphFadePeriod hoverFadePeriod_{0.28};
    std::uint64_t lastSignature_ = 0;
    std::size_t lastFaceCount_ = 0;
    ArtistGraphHoverModel ownHover_;
    ArtistGraphHoverModel* hover_ = &ownHover_;
    QTimer ticker_;
    QTimer hoverSettle_;
    PointD lastOrigin_{std::nan(""), 0};
    std::optional<QPointF> pressAt_;
    mutable Counters counters_;
    std::vector<std::tuple<double, int, int>> tileOrder_;  // squared distance from the view's centre, column, row
    std::vector<const ArtistGraphTileRenderer::Tile*> tilesShown_;
    double fadeUntil_ = 0;  // on the clock, when the last face fade-in ends
    bool lastFrameComplete_ = false;
    std::optional<double> lastPaintAt_;  // on the clock, when the last frame was painted
    QTimer tilePaint_;                   // the next display frame's paint of landed tiles
    // The last frame, when it showed one scene's own tiles unscaled at
    // `shift`: a tile landing then changes only its own place.
    struct TilesFrame {
        const ArtistGraphScene* scene;
        ColorScheme scheme;
        double scale;
        PointD shift;
    };
    std::optional<TilesFrame> tilesFrame_;
    QRegion landedRegion_;          // places of landed tiles still to paint
    bool landedElsewhere_ = false;  // a landed tile the last frame did not place
    std::shared_ptr<std::atomic<std::int64_t>> guiThreadBuilds_ = std::make_shared<std::atomic<std::int64_t>>(0);
    QPointer<ArtistGraphPortraitStore> portraits_;
    QMetaObject::Connection portraitsConnection_;
    std::function<std::string(const std::string&)> accessibleArtistName_;
    struct AccessibleElements {
        std::shared_ptr<const ArtistGraphScene> scene;
        PointD origin;
        AppLanguage language = AppLanguage::english;
        std::vector<ArtistGraphAccessibilityElement> elements;
    };
    AccessibleElements accessible_;
    std::weak_ptr<const ArtistGraphScene> announcedScene_;
};

}  // namespace ovra
