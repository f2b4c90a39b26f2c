#pragma once
// The base layer of artist graph scenes, drawn into raster tiles on a pool of
// worker threads and kept in a memory-bounded cache. Frames compose
// tiles; nothing is drawn as vectors on the GUI thread.

#include <QImage>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "arthistory/graph/ArtistGraphPainter.hpp"
#include "arthistory/graph/ArtistGraphTileMemory.hpp"
#include "support/CacheMeter.hpp"

namespace ovra {

class ArtistGraphTileRenderer : public QObject {
    Q_OBJECT

public:
    using ScenePtr = std::shared_ptr<const ArtistGraphScene>;
    using FacesPtr = std::shared_ptr<const ArtistGraphFaces>;

    static constexpr int kTilePixels = 256;
    static constexpr std::size_t kDefaultBudgetBytes = cacheBudgetBytes(MemoryCache::graphTiles);

    // What a set of tiles shows: a scene in one appearance, pixel scale and
    // set of faces (identified by its revision).
    struct Layer {
        ScenePtr scene;
        ColorScheme scheme = ColorScheme::light;
        double scale = 1;
        FacesPtr faces;
        std::uint64_t faceRevision = 0;
        bool operator==(const Layer& o) const {
            return scene == o.scene && scheme == o.scheme && scale == o.scale && faceRevision == o.faceRevision;
        }
    };

    // Where a tile lies: its layer's scene, appearance and scale, and its
    // column and row.
    struct Place {
        const ArtistGraphScene* scene = nullptr;
        ColorScheme scheme = ColorScheme::light;
        double scale = 1;
        int column = 0;
        int row = 0;
    };

    struct Tile {
        QImage image;
        double readyAt = 0;  // clock time the tile arrived
        std::uint64_t faceRevision = 0;
        // Keeps the scene, whose address is part of the key, from being reused.
        ScenePtr scene;
    };

    explicit ArtistGraphTileRenderer(QObject* parent = nullptr);
    ~ArtistGraphTileRenderer() override;

    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    void setBudget(std::size_t bytes);
    // While the view moves, frames must keep the cores: tiles then draw on
    // two workers at most; at rest on every core but one.
    void setMoving(bool moving);
    // Holds queued tiles back from the workers until released, so that a
    // test can see a view's tiles queued together before any of them lands.
    void hold(bool held);

    // Scene-space extent of one tile in points.
    static double tilePoints(double scale) { return kTilePixels / scale; }

    // The tile when it is ready; otherwise queues it and returns nothing.
    const Tile* tile(const Layer& layer, int column, int row);
    // The tile when it is ready; never queues it.
    const Tile* cached(const Layer& layer, int column, int row);
    // The ready tile of the same scene, appearance and scale with the newest
    // faces older than the layer's: what stays on screen while the layer's
    // own tile is drawn. Never queues.
    const Tile* older(const Layer& layer, int column, int row);
    const Tile* older(const Layer& layer, std::uint64_t faceRevision, int column, int row);
    // True when every tile over the scene rectangle is ready (queues the rest).
    bool ensure(const Layer& layer, const RectD& sceneRect);
    // Drops queued work for layers other than these.
    void keepOnly(const std::vector<Layer>& layers);

    // Renders one tile synchronously (workers call it; benchmarks too),
    // into `reuse` when it is an unshared image of a tile's size.
    static QImage render(const Layer& layer, int column, int row, QImage reuse = {});

    // Base layers drawn as vectors on the GUI thread, by any renderer (none
    // when every tile is drawn on the workers).
    static std::int64_t guiThreadRenderCount();

    // The tiles' memory, images kept for reuse included.
    std::size_t bytes() const;
    std::int64_t renderedCount() const { return rendered_.load(); }
    // Tiles queued for drawing since the renderer was made.
    std::int64_t requestedCount() const { return requested_; }
    std::size_t pendingCount() const;
    void clear();
    // Blocks until no tile is queued or being drawn (never while held).
    void waitForDone();

signals:
    void tileReady(const ArtistGraphTileRenderer::Place& place);

private:
    // Ordered so that the revisions of one tile lie next to each other.
    struct Key {
        const ArtistGraphScene* scene;
        ColorScheme scheme;
        double scale;
        std::uint64_t faceRevision;
        int column;
        int row;
        auto tie() const { return std::tie(scene, scheme, scale, column, row, faceRevision); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    static Key keyOf(const Layer& layer, int column, int row) {
        return {layer.scene.get(), layer.scheme, layer.scale, layer.faceRevision, column, row};
    }
    struct Job {
        Key key;
        Layer layer;
    };
    // Shared with the workers: the tiles still to draw, first asked first
    // drawn, and how many workers draw them.
    struct Work {
        std::mutex mutex;
        std::condition_variable idle;
        std::deque<Job> jobs;
        // Images of tiles dropped from the cache, drawn over again by the
        // workers instead of fresh memory.
        std::vector<QImage> spares;
        std::size_t spareBytes = 0;
        // Where fresh tiles are drawn when no spare is left.
        std::shared_ptr<ArtistGraphTileMemory> memory;
        int workers = 0;
        int limit = 2;
        int drawing = 0;
        bool alive = true;
        bool held = false;
    };
    static void work(const std::shared_ptr<Work>& work, QPointer<ArtistGraphTileRenderer> self);
    void deliver(Key key, QImage image, ScenePtr scene);
    void startWorkers();

    int maxWorkers_;
    std::function<double()> clock_;
    std::size_t budget_ = kDefaultBudgetBytes;
    std::size_t bytes_ = 0;
    std::list<std::pair<Key, Tile>> order_;  // most recently used first
    std::map<Key, std::list<std::pair<Key, Tile>>::iterator> index_;
    std::map<Key, ScenePtr> queued_;  // keeps the scene alive while its tile renders
    std::shared_ptr<Work> work_ = std::make_shared<Work>();
    std::atomic<std::int64_t> rendered_{0};
    std::int64_t requested_ = 0;
    CacheMeter::Registration meter_{MemoryCache::graphTiles, [this] { return std::int64_t(bytes()); }};
};

}  // namespace ovra
