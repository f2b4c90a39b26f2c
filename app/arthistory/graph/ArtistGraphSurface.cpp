#include "arthistory/graph/ArtistGraphSurface.hpp"

#include <QAccessible>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QThread>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "arthistory/graph/ArtistGraphAccessibility.hpp"
#include "arthistory/graph/ArtistGraphPortraitStore.hpp"
#include "arthistory/graph/ArtistGraphText.hpp"
#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/shared/model/ArtHistoryDrag.hpp"
#include "localization/L10n.hpp"
#include "ui/model/Motion.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {
constexpr double kGlideSeconds = 0.24;
// A display frame: tiles landing faster than this share one paint.
constexpr qint64 kDisplayFrameMilliseconds = 16;
// New faces fade in over this long once their tile is drawn.
constexpr double kFaceFadeSeconds = 0.2;
// Tiles of one place drawn over each other while faces fade in.
constexpr std::size_t kMaxFadingTiles = 4;

QThreadPool& scenePool() { return WorkerPools::pool(Worker::graphScene); }

// A tile seen as RGB32, without a copy: every tile is drawn over an opaque
// ground, so this is the same picture. The raster engine copies an opaque
// image onto the frame where it blends one with an alpha channel pixel by
// pixel, which on a frame that scales its tiles costs most of the frame.
QImage opaqueView(const QImage& tile) {
    QImage view(tile.constBits(), tile.width(), tile.height(), tile.bytesPerLine(), QImage::Format_RGB32);
    view.setDevicePixelRatio(tile.devicePixelRatio());
    return view;
}
}  // namespace

void ArtistGraphHoverModel::setTarget(std::optional<ArtistGraphSceneTarget> target) {
    if (target == target_) return;
    target_ = std::move(target);
    emit targetChanged();
}

ArtistGraphSurface::ArtistGraphSurface(QWidget* parent)
    : QWidget(parent),
      graph_(nullptr),
      layout_(nullptr),
      regions_(nullptr),
      text_{[](const std::string& id) { return id; }, [](Movement m) { return std::string(displayName(m)); },
            [](ArtHistoryTimelineConnectionKind k) { return std::string(rawValue(k)); }},
      metrics_(artistGraphSceneMetrics()) {
    ArtistGraphAccessibility::install();
    setObjectName(QStringLiteral("graph.map"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    elapsed_.start();
    clock_ = [this] { return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9; };
    tiles_.setClock([this] { return clock_(); });
    ticker_.setInterval(16);
    connect(&ticker_, &QTimer::timeout, this, &ArtistGraphSurface::tick);
    connect(&tiles_, &ArtistGraphTileRenderer::tileReady, this, &ArtistGraphSurface::tileLanded);
    tilePaint_.setSingleShot(true);
    connect(&tilePaint_, &QTimer::timeout, this, &ArtistGraphSurface::paintLandedTiles);
    hoverSettle_.setSingleShot(true);
    hoverSettle_.setInterval(150);
    connect(&hoverSettle_, &QTimer::timeout, this, [this] {
        if (hover_->mapPointer) updateHoverAt(QPointF(hover_->mapPointer->x, hover_->mapPointer->y));
    });
    connect(&ownHover_, &ArtistGraphHoverModel::targetChanged, this, [this] {
        hoverFadePeriod_.trigger(clock_(), reduceMotion_);
        startTicking();
        update();
    });
}

ArtistGraphSurface::~ArtistGraphSurface() {
    for (auto& b : builds_) b->watcher.waitForFinished();
}

void ArtistGraphSurface::setGraph(const ArtistRelationGraph* graph, const ArtistRelationGraphLayout* layout,
                                  const std::vector<ArtistGraphRegion>* regions) {
    graph_ = graph;
    layout_ = layout;
    regions_ = regions;
    scenes_.clear();
    current_.reset();
    shown_.reset();
    update();
}

void ArtistGraphSurface::setText(AppLanguage language, ArtistGraphSceneText text) {
    language_ = language;
    text_ = std::move(text);
    accessible_.scene.reset();
    update();
}

ArtistGraphCamera ArtistGraphSurface::restingCamera() const {
    return {std::log(viewport_.zoom), viewport_.center.x, viewport_.center.y, viewport_.trailingOcclusion,
            static_cast<double>(highlightEpoch_)};
}

ArtistGraphCamera ArtistGraphSurface::cameraAt(double now) const {
    if (!glide_) return camera_;
    double p = std::clamp((now - glide_->start) / kGlideSeconds, 0.0, 1.0);
    if (p >= 1) return camera_;
    double e = motionProgress(MotionCurve::easeOut, p);
    auto mix = [e](double a, double b) { return a + (b - a) * e; };
    const auto& f = glide_->from;
    const auto& t = glide_->to;
    return {mix(f.zoomLog, t.zoomLog), mix(f.centerX, t.centerX), mix(f.centerY, t.centerY),
            mix(f.occlusion, t.occlusion), mix(f.epoch, t.epoch)};
}

bool ArtistGraphSurface::isMoving() const { return glide_ && clock_() - glide_->start < kGlideSeconds; }

ArtistGraphViewport ArtistGraphSurface::shownViewport(double now) const {
    bool moving = glide_ && now - glide_->start < kGlideSeconds;
    return ArtistGraphSurfaceMaths::showing(viewport_, cameraAt(now), moving);
}

void ArtistGraphSurface::setViewport(const ArtistGraphViewport& viewport, bool animated) {
    if (hasViewport_ && viewport == viewport_) return;
    double now = clock_();
    auto from = cameraAt(now);
    bool glide = animated && hasViewport_ && !reduceMotion_;
    viewport_ = viewport;
    hasViewport_ = true;
    auto to = restingCamera();
    if (glide) {
        glide_ = Glide{from, to, now};
        startTicking();
    } else if (!glide_ || now - glide_->start >= kGlideSeconds) {
        glide_.reset();
    } else {
        glide_->to = to;
    }
    camera_ = to;
    // A glide builds only its destination's scene.
    sceneFor(keyFor(viewport_.atRest(), highlight_));
    update();
    followOrigin();
}

void ArtistGraphSurface::setHighlight(const ArtistGraphHighlight& highlight, bool animated) {
    if (highlight == highlight_) return;
    double now = clock_();
    auto from = cameraAt(now);
    previousHighlight_ = highlight_;
    highlight_ = highlight;
    ++highlightEpoch_;
    auto to = camera_;
    to.epoch = static_cast<double>(highlightEpoch_);
    if (animated && !reduceMotion_) {
        glide_ = Glide{from, to, now};
        startTicking();
    } else {
        from.epoch = to.epoch;
        glide_.reset();
    }
    camera_ = to;
    sceneFor(keyFor(viewport_.atRest(), highlight_));
    update();
}

void ArtistGraphSurface::setKinds(const std::set<ArtHistoryTimelineConnectionKind>& kinds) {
    kinds_ = kinds;
    update();
}

void ArtistGraphSurface::setFaces(std::shared_ptr<const ArtistGraphFaces> faces) {
    faces_ = std::move(faces);
    ++faceRevision_;
    update();
}

void ArtistGraphSurface::setPortraits(ArtistGraphPortraitStore* store) {
    if (portraitsConnection_) disconnect(portraitsConnection_);
    portraits_ = store;
    if (!store) {
        setFaces(nullptr);
        return;
    }
    portraitsConnection_ = connect(store, &ArtistGraphPortraitStore::portraitsChanged, this,
                                   [this] { setFaces(portraits_ ? portraits_->portraits() : nullptr); });
    setFaces(store->portraits());
}

void ArtistGraphSurface::setAppearance(ColorScheme scheme, bool reduceMotion) {
    scheme_ = scheme;
    reduceMotion_ = reduceMotion;
    if (reduceMotion_) {
        glide_.reset();
        ticker_.stop();
    }
    update();
}

void ArtistGraphSurface::setClock(std::function<double()> clock) { clock_ = std::move(clock); }

void ArtistGraphSurface::setHoverModel(ArtistGraphHoverModel* hover) {
    hover_ = hover ? hover : &ownHover_;
    if (hover_ != &ownHover_) {
        connect(hover_, &ArtistGraphHoverModel::targetChanged, this, [this] {
            hoverFadePeriod_.trigger(clock_(), reduceMotion_);
            startTicking();
            update();
        });
    }
}

const ArtistGraphSurface::Counters& ArtistGraphSurface::counters() const {
    counters_.scenesBuiltOnGuiThread = guiThreadBuilds_->load();
    counters_.vectorPaintsOnGuiThread = ArtistGraphTileRenderer::guiThreadRenderCount();
    return counters_;
}

double ArtistGraphSurface::devicePixelScale() const { return std::max(1.0, devicePixelRatioF()); }

PointD ArtistGraphSurface::origin() const {
    return ArtistGraphSurfaceMaths::origin(shownViewport(clock_()), devicePixelScale());
}

ArtistGraphSceneCache::Key ArtistGraphSurface::keyFor(const ArtistGraphViewport& rest,
                                                      const ArtistGraphHighlight& h) const {
    return {rest, kinds_, h, language_};
}

std::shared_ptr<const ArtistGraphScene> ArtistGraphSurface::sceneFor(const ArtistGraphSceneCache::Key& key) {
    if (!hasViewport_ || key.viewport.size.width <= 0 || key.viewport.size.height <= 0) return nullptr;
    if (scenes_.peek(key)) return scenes_.scene(key, [] { return nullptr; });
    for (const auto& build : builds_) {
        if (!build->done && build->key == key) return nullptr;
    }
    auto build = std::make_unique<Build>();
    build->key = key;
    auto* raw = build.get();
    connect(&raw->watcher, &QFutureWatcherBase::finished, this, [this, raw] {
        raw->done = true;
        scenes_.insert(raw->key, raw->watcher.result());
        if (labelsToWarm_ && *labelsToWarm_ == raw->key) {
            labelsToWarm_.reset();
            warmLabels(raw->watcher.result());
        }
        QMetaObject::invokeMethod(
            this, [this, raw] { std::erase_if(builds_, [raw](const auto& b) { return b.get() == raw; }); },
            Qt::QueuedConnection);
        emit sceneChanged();
        update();
    });
    const auto* graph = graph_;
    const auto* layout = layout_;
    const auto* regions = regions_;
    auto text = text_;
    auto metrics = metrics_;
    auto guiThreadBuilds = guiThreadBuilds_;
    raw->watcher.setFuture(QtConcurrent::run(&scenePool(), [key, graph, layout, regions, text, metrics,
                                                            guiThreadBuilds] {
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) ++*guiThreadBuilds;
        // The process-wide graph and layout are first built here, on the worker.
        return std::make_shared<const ArtistGraphScene>(ArtistGraphScene::make(
            key.viewport, graph ? *graph : ArtistGraph::graph(), key.kinds, layout ? *layout : ArtistGraph::layout(),
            regions ? *regions : ArtistGraph::regions(), key.highlight, text, metrics));
    }));
    builds_.push_back(std::move(build));
    return nullptr;
}

void ArtistGraphSurface::prepareScene() {
    if (!hasViewport_) return;
    const auto key = nextFrameKey();
    if (auto scene = sceneFor(key)) {
        warmLabels(scene);
    } else {
        labelsToWarm_ = key;
    }
}

bool ArtistGraphSurface::sceneReadyForFrame() const { return hasViewport_ && scenes_.peek(nextFrameKey()) != nullptr; }

ArtistGraphSceneCache::Key ArtistGraphSurface::nextFrameKey() const {
    return keyFor(shownViewport(clock_()).atRest(), highlight_);
}

void ArtistGraphSurface::warmLabels(std::shared_ptr<const ArtistGraphScene> scene) {
    if (!scene) return;
    // The first frame draws every label from its picture: they are drawn
    // now, on a scene worker, into the pictures' shared cache.
    (void)QtConcurrent::run(&scenePool(), [scene, scale = devicePixelScale(), dark = scheme_ == ColorScheme::dark] {
        for (const auto& a : scene->artists()) {
            for (const auto* label : {&a.label, &a.relationLabel}) {
                if (*label) ArtistGraphNamePictures::picture((*label)->content, scale, dark);
            }
        }
    });
}

void ArtistGraphSurface::startTicking() {
    if (reduceMotion_) return;
    if (!ticker_.isActive()) ticker_.start();
}

void ArtistGraphSurface::tick() {
    ++counters_.ticks;
    double now = clock_();
    bool moving = glide_ && now - glide_->start < kGlideSeconds;
    if (!moving && !labelFadePeriod_.isFading(now) && !hoverFadePeriod_.isFading(now) && !(now < fadeUntil_)) {
        ticker_.stop();
        glide_.reset();
    }
    update();
    followOrigin();
}

void ArtistGraphSurface::followOrigin() {
    // The map moved under a resting pointer: the target waits until it
    // settles. Followed where the view moves, not while a frame is painted.
    if (!hasViewport_) return;
    const PointD origin = ArtistGraphSurfaceMaths::origin(shownViewport(clock_()), devicePixelScale());
    if (lastOrigin_ == origin) return;
    const bool first = std::isnan(lastOrigin_.x);
    lastOrigin_ = origin;
    if (first || !hover_ || !hover_->mapPointer) return;
    if (hover_->target()) hover_->setTarget(std::nullopt);
    hoverSettle_.start();
}

std::set<std::string> ArtistGraphSurface::faceIDs() const {
    std::set<std::string> ids;
    if (faces_) {
        for (const auto& [id, image] : *faces_) ids.insert(id);
    }
    return ids;
}

void ArtistGraphSurface::resizeEvent(QResizeEvent*) {
    if (hasViewport_)
        setViewport(viewport_.resized({static_cast<double>(width()), static_cast<double>(height())}), false);
}

void ArtistGraphSurface::orderTiles(const ArtistGraphTileRenderer::Layer& layer, const RectD& sceneView) {
    double side = ArtistGraphTileRenderer::tilePoints(layer.scale);
    int c0 = static_cast<int>(std::floor(std::max(sceneView.minX(), 0.0) / side));
    int r0 = static_cast<int>(std::floor(std::max(sceneView.minY(), 0.0) / side));
    double maxX = std::min(sceneView.maxX(), layer.scene->size().width);
    double maxY = std::min(sceneView.maxY(), layer.scene->size().height);
    // Tiles are asked for from the centre of the view outward, so the
    // workers draw what the eye meets first.
    PointD middle{sceneView.midX(), sceneView.midY()};
    tileOrder_.clear();
    for (int r = r0; r * side < maxY; ++r) {
        for (int c = c0; c * side < maxX; ++c) {
            double dx = (c + 0.5) * side - middle.x, dy = (r + 0.5) * side - middle.y;
            tileOrder_.push_back({dx * dx + dy * dy, c, r});
        }
    }
    std::sort(tileOrder_.begin(), tileOrder_.end());
}

void ArtistGraphSurface::composeLayer(QPainter& painter, const ArtistGraphTileRenderer::Layer& layer, double k,
                                      PointD shift, double opacity, bool fillMissing, bool request, bool& complete) {
    // Surface position of a scene point: k × point + shift.
    double side = ArtistGraphTileRenderer::tilePoints(layer.scale);
    orderTiles(layer, {-shift.x / k, -shift.y / k, width() / k, height() / k});
    tilesShown_.clear();
    for (const auto& [distance, c, r] : tileOrder_)
        tilesShown_.push_back(request ? tiles_.tile(layer, c, r) : tiles_.cached(layer, c, r));
    auto target = [&](std::size_t i) {
        auto [distance, c, r] = tileOrder_[i];
        return QRectF(k * c * side + shift.x, k * r * side + shift.y, k * side, k * side);
    };
    // A tile drawn with newer faces than the one on screen replaces it by
    // fading in over it, so the new faces fade in; until it is ready the
    // older tile stays. Only without any tile of the place does the ground
    // show.
    const double now = clock_();
    // Each place's tiles from the oldest drawn up, with their opacities.
    std::vector<std::pair<const ArtistGraphTileRenderer::Tile*, double>> stack;
    const bool opaqueGround = ArtistGraphColors::ground(layer.scheme).alpha() == 255;
    painter.save();
    if (k != 1) painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (std::size_t i = 0; i < tilesShown_.size(); ++i) {
        const auto [distance, c, r] = tileOrder_[i];
        const auto* top = tilesShown_[i];
        if (!top) {
            complete = false;
            top = tiles_.older(layer, c, r);
        }
        if (!top) {
            // Tiles are opaque: only where no tile of the place is ready in
            // the bottom layer does the ground show (a pixel wider, as the
            // surface's edges).
            if (fillMissing) painter.fillRect(target(i).adjusted(-1, -1, 1, 1), ArtistGraphColors::ground(scheme_));
            continue;
        }
        stack.clear();
        for (const auto* tile = top; tile && stack.size() < kMaxFadingTiles;) {
            const bool fading = !reduceMotion_ && now - tile->readyAt < kFaceFadeSeconds;
            const auto* below = fading ? tiles_.older(layer, tile->faceRevision, c, r) : nullptr;
            if (!below) {
                stack.emplace_back(tile, 1.0);
                break;
            }
            stack.emplace_back(tile, ArtistGraphFadeCurve::arriving(
                                         ArtistGraphFadeCurve::progress(tile->readyAt, now, kFaceFadeSeconds)));
            fadeUntil_ = std::max(fadeUntil_, tile->readyAt + kFaceFadeSeconds);
            tile = below;
        }
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            const double o = opacity * (it == stack.rbegin() ? 1.0 : it->second);
            painter.setOpacity(o);
            // A tile at part opacity keeps its own format: the two blends
            // may round differently.
            const QImage& image = it->first->image;
            if (o >= 1 && opaqueGround && image.format() == QImage::Format_ARGB32_Premultiplied)
                painter.drawImage(target(i), opaqueView(image));
            else
                painter.drawImage(target(i), image);
        }
    }
    painter.restore();
}

// Read on the surface's clock, so that tests that hold the clock decide
// when a display frame has passed.
qint64 ArtistGraphSurface::millisecondsSincePaint() const {
    if (!lastPaintAt_) return kDisplayFrameMilliseconds;
    const double elapsed = (clock_() - *lastPaintAt_) * 1000;
    return std::isfinite(elapsed) ? static_cast<qint64>(std::clamp(elapsed, 0.0, 1e6)) : kDisplayFrameMilliseconds;
}

bool ArtistGraphSurface::paintLandedTileNow() const {
    return tiles_.pendingCount() == 0 || !lastPaintAt_ || millisecondsSincePaint() >= kDisplayFrameMilliseconds;
}

void ArtistGraphSurface::tileLanded(const ArtistGraphTileRenderer::Place& place) {
    if (tilesFrame_ && place.scene == tilesFrame_->scene && place.scheme == tilesFrame_->scheme &&
        place.scale == tilesFrame_->scale) {
        const double side = ArtistGraphTileRenderer::tilePoints(place.scale);
        const QRectF at(place.column * side + tilesFrame_->shift.x, place.row * side + tilesFrame_->shift.y, side,
                        side);
        // A pixel wider: the ground at the surface's edges reaches a pixel
        // into the scene. A tile off the surface (none is asked for) gets a
        // whole paint, which finds the frame complete or not.
        const QRect area = at.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
        if (area.isEmpty()) landedElsewhere_ = true;
        landedRegion_ += area;
    } else {
        landedElsewhere_ = true;
    }
    if (paintLandedTileNow()) {
        tilePaint_.stop();
        paintLandedTiles();
    } else if (!tilePaint_.isActive()) {
        tilePaint_.start(static_cast<int>(std::max<qint64>(1, kDisplayFrameMilliseconds - millisecondsSincePaint())));
    }
}

void ArtistGraphSurface::paintLandedTiles() {
    if (landedElsewhere_) {
        update();
    } else if (!landedRegion_.isEmpty()) {
        update(landedRegion_);
    }
    landedElsewhere_ = false;
    landedRegion_ = QRegion();
}

void ArtistGraphSurface::paintEvent(QPaintEvent* event) {
    QElapsedTimer frameTimer;
    frameTimer.start();
    lastPaintAt_ = clock_();
    // The paint takes in the landed tiles it covers.
    if (event->region().contains(rect())) {
        landedElsewhere_ = false;
        landedRegion_ = QRegion();
    } else {
        landedRegion_ -= event->region();
    }
    if (!landedElsewhere_ && landedRegion_.isEmpty()) tilePaint_.stop();
    tilesFrame_.reset();
    ++counters_.frames;
    lastFrameComplete_ = false;
    QPainter painter(this);
    const QColor ground = ArtistGraphColors::ground(scheme_);
    if (!hasViewport_) {
        painter.fillRect(rect(), ground);
        return;
    }
    double now = clock_();
    double scale = devicePixelScale();
    auto shown = shownViewport(now);
    bool moving = glide_ && now - glide_->start < kGlideSeconds;
    tiles_.setMoving(moving);
    auto rest = shown.atRest();
    auto camera = cameraAt(now);

    auto key = keyFor(rest, highlight_);
    auto scene = moving ? scenes_.peek(key) : sceneFor(key);
    current_ = scene;
    if (scene && announcedScene_.lock() != scene) {
        // One reorder per new scene, none per frame of a pan.
        announcedScene_ = scene;
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
        }
    }
    double blend = ArtistGraphSurfaceMaths::blend(camera.epoch, highlightEpoch_);
    std::shared_ptr<const ArtistGraphScene> previous;
    if (blend < 1 && previousHighlight_ && !reduceMotion_) {
        auto previousKey = keyFor(rest, *previousHighlight_);
        previous = scenes_.peek(previousKey);
        if (!previous && !moving) previous = sceneFor(previousKey);
    }
    if (scene) {
        shown_ = scene;
        shownRest_ = rest;
    }
    auto base = scene ? scene : shown_;
    if (!base) {
        painter.fillRect(rect(), ground);
        return;
    }
    const auto& baseRest = scene ? rest : shownRest_;

    // A point s of the scene made at rest `r` is drawn at k × s + shift.
    auto placement = [&shown](const ArtistGraphViewport& r) {
        double ppsBase = r.pointsPerStep(), ppsShown = shown.pointsPerStep();
        double k = ppsShown / ppsBase;
        const auto& in = r.insets;
        PointD f{in.leading + (shown.size.width - in.leading - in.trailing) / 2,
                 in.top + (shown.size.height - in.top - in.bottom) / 2};
        PointD shift{f.x + (r.bounds.minX - shown.center.x) * ppsShown - k * in.leading,
                     f.y + (r.bounds.minY - shown.center.y) * ppsShown - k * in.top};
        return std::pair{k, shift};
    };
    double k = 1;
    PointD shift = ArtistGraphSurfaceMaths::origin(shown, scale);
    if (!scene) std::tie(k, shift) = placement(baseRest);

    ArtistGraphTileRenderer::Layer layer{base, scheme_, scale, faces_, faceRevision_};
    std::vector<ArtistGraphTileRenderer::Layer> wanted{layer};

    // While a glide moves, the destination's scene, once built, asks for the
    // tiles of the final view first. On a zoom-out it is shown larger than at
    // its rest: the tiles it has cover the edges the scene on show leaves,
    // and once it has every tile of the frame it alone is drawn.
    std::optional<ArtistGraphTileRenderer::Layer> target;
    double kTarget = 1;
    PointD shiftTarget;
    bool targetCovers = false;
    if (!scene && moving && !previous) {
        auto targetRest = viewport_.atRest();
        auto destination = scenes_.peek(keyFor(targetRest, highlight_));
        if (destination && destination != base) {
            target = ArtistGraphTileRenderer::Layer{destination, scheme_, scale, faces_, faceRevision_};
            wanted.push_back(*target);
            PointD o =
                ArtistGraphSurfaceMaths::origin(ArtistGraphSurfaceMaths::showing(viewport_, camera_, false), scale);
            orderTiles(*target, {-o.x, -o.y, static_cast<double>(width()), static_cast<double>(height())});
            for (const auto& [distance, c, r] : tileOrder_) tiles_.tile(*target, c, r);
            std::tie(kTarget, shiftTarget) = placement(targetRest);
            if (kTarget > 1) {
                orderTiles(*target,
                           {-shiftTarget.x / kTarget, -shiftTarget.y / kTarget, width() / kTarget, height() / kTarget});
                targetCovers = std::all_of(tileOrder_.begin(), tileOrder_.end(), [&](const auto& t) {
                    return tiles_.cached(*target, std::get<1>(t), std::get<2>(t)) != nullptr;
                });
            }
        }
    }

    // The ground around the bottom scene, a pixel into it; the scene's own
    // ground comes with its tiles.
    {
        double kb = targetCovers ? kTarget : k;
        PointD sb = targetCovers ? shiftTarget : shift;
        SizeD size = targetCovers ? target->scene->size() : base->size();
        QRectF sceneRect(sb.x, sb.y, kb * size.width, kb * size.height);
        double x0 = std::ceil(sceneRect.left()) + 1, y0 = std::ceil(sceneRect.top()) + 1;
        double x1 = std::floor(sceneRect.right()) - 1, y1 = std::floor(sceneRect.bottom()) - 1;
        double w = width(), h = height();
        if (!(x0 < x1 && y0 < y1)) {
            painter.fillRect(rect(), ground);
        } else {
            if (y0 > 0) painter.fillRect(QRectF(0, 0, w, y0), ground);
            if (y1 < h) painter.fillRect(QRectF(0, y1, w, h - y1), ground);
            if (x0 > 0) painter.fillRect(QRectF(0, y0, x0, y1 - y0), ground);
            if (x1 < w) painter.fillRect(QRectF(x1, y0, w - x1, y1 - y0), ground);
        }
    }
    bool complete = true;
    if (previous) {
        ArtistGraphTileRenderer::Layer before{previous, scheme_, scale, faces_, faceRevision_};
        wanted.push_back(before);
        composeLayer(painter, before, k, shift, 1, true, true, complete);
        composeLayer(painter, layer, k, shift, blend, false, true, complete);
    } else if (targetCovers) {
        composeLayer(painter, *target, kTarget, shiftTarget, 1, true, false, complete);
    } else {
        // A scene shown smaller than at its own rest (a zoom-out on its way,
        // or before the new zoom's scene lands) shows only the tiles it has:
        // its tiles beyond its own view would be drawn for a few frames and
        // thrown away, pushing the final view's tiles out of the budget.
        composeLayer(painter, layer, k, shift, 1, true, scene != nullptr || k > 0.999, complete);
        if (target && kTarget > 1) composeLayer(painter, *target, kTarget, shiftTarget, 1, false, false, complete);
    }
    tiles_.keepOnly(wanted);
    if (scene && k == 1 && !previous && !target && !moving)
        tilesFrame_ = TilesFrame{scene.get(), scheme_, scale, shift};
    // Complete: the frame's own scenes, every tile of them drawn.
    lastFrameComplete_ = complete && scene && (previous || !(blend < 1 && previousHighlight_ && !reduceMotion_));

    if (now < fadeUntil_) startTicking();

    // Labels: pictures at constant size, following their discs.
    const ArtistGraphFades* fades = nullptr;
    if (!reduceMotion_ && scene) {
        fades = &fader_.observe(*scene, faceIDs(), now);
        auto faceCount = faces_ ? faces_->size() : 0;
        if (scene->printedLabelsSignature() != lastSignature_ || faceCount != lastFaceCount_) {
            lastSignature_ = scene->printedLabelsSignature();
            lastFaceCount_ = faceCount;
            labelFadePeriod_.trigger(now, reduceMotion_);
            startTicking();
        }
    }
    ArtistGraphPaintInput input{base.get(), previous.get(), blend, scheme_, scale, faces_.get(), fades, now};
    painter.save();
    painter.translate(shift.x, shift.y);
    if (k != 1) {
        // Only the disc centres scale; labels keep their size.
        painter.setRenderHint(QPainter::Antialiasing);
        // Labels off the surface are skipped (a plate's edge reaches a pixel out).
        RectD surface{-shift.x - 2, -shift.y - 2, width() + 4.0, height() + 4.0};
        for (const auto* a : base->paintingOrder()) {
            for (const auto* label : {&a->label, &a->relationLabel}) {
                if (!*label) continue;
                RectD f = (*label)->frame;
                PointD c{a->center.x * k, a->center.y * k};
                RectD moved{f.x - a->center.x + c.x, f.y - a->center.y + c.y, f.width, f.height};
                if (!moved.intersects(surface)) continue;
                double o = ArtistGraphColors::artistOpacity(a->prominence, scheme_ == ColorScheme::dark);
                ArtistGraphPainter::paintLabel(painter, (*label)->content, moved, o, scheme_, scale);
            }
        }
    } else {
        RectD visible{-shift.x - 160, -shift.y - 160, width() + 320.0, height() + 320.0};
        ArtistGraphPainter::paintLabels(painter, input, visible);
    }
    painter.restore();

    // Hover emphasis, each layer faded as a whole.
    if (scene && k == 1 && !moving) {
        std::vector<std::pair<ArtistGraphSceneTarget, double>> pairs;
        if (reduceMotion_) {
            if (hover_->target()) pairs.emplace_back(*hover_->target(), 1);
        } else {
            pairs = hoverFader_.observe(hover_->target(), now).showing(now);
        }
        for (const auto& layerOfHover : scene->hoverLayers(pairs)) {
            if (layerOfHover.opacity >= 1) {
                // At full opacity the layer is drawn straight on the frame:
                // the same pixels as through a picture of the whole surface,
                // without making, clearing and blending one per frame.
                painter.save();
                ArtistGraphEmphasisPainter::draw(painter, *scene, shift, layerOfHover.emphasis, faces_.get(), scheme_);
                painter.restore();
                continue;
            }
            QImage scratch(size() * scale, QImage::Format_ARGB32_Premultiplied);
            scratch.setDevicePixelRatio(scale);
            scratch.fill(Qt::transparent);
            QPainter p(&scratch);
            ArtistGraphEmphasisPainter::draw(p, *scene, shift, layerOfHover.emphasis, faces_.get(), scheme_);
            p.end();
            painter.save();
            painter.setOpacity(layerOfHover.opacity);
            painter.drawImage(QPointF(0, 0), scratch);
            painter.restore();
        }
    }

    counters_.lastFrameMilliseconds = static_cast<double>(frameTimer.nsecsElapsed()) / 1e6;
}

void ArtistGraphSurface::renderFrame() {
    // A shown surface paints what its window would at this point: what was
    // marked for repainting since its last paint. A hidden widget ignores
    // repaint(); its frame is painted into an image instead, which asks for
    // the same scenes and tiles.
    if (isVisible()) {
        QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
        return;
    }
    QImage image(size() * devicePixelScale(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    image.setDevicePixelRatio(devicePixelScale());
    render(&image);
}

void ArtistGraphSurface::settle(int timeoutMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMilliseconds) {
        renderFrame();
        bool building = std::any_of(builds_.begin(), builds_.end(), [](const auto& b) { return !b->done; });
        if (!building && lastFrameComplete_ && tiles_.pendingCount() == 0) {
            if (isVisible()) update();
            return;
        }
        // Sleeps until a scene lands, a landed tile is due to be painted (as
        // the window would paint it) or 20 ms pass, then takes whatever else
        // landed meanwhile before drawing the next frame.
        QEventLoop wait;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
        connect(&tiles_, &ArtistGraphTileRenderer::tileReady, &wait, [this, &wait] {
            if (paintLandedTileNow()) wait.quit();
        });
        connect(&tilePaint_, &QTimer::timeout, &wait, &QEventLoop::quit);
        connect(this, &ArtistGraphSurface::sceneChanged, &wait, &QEventLoop::quit);
        limit.start(20);
        wait.exec();
        QCoreApplication::processEvents();
    }
}

void ArtistGraphSurface::updateHoverAt(QPointF position) {
    if (!current_ || isMoving()) return;
    PointD o = origin();
    hover_->setTarget(current_->target({position.x() - o.x, position.y() - o.y}));
}

void ArtistGraphSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressAt_ = event->position();
}

void ArtistGraphSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) return;
    QPointF q = event->position();
    bool click = !ArtHistoryDrag::isDrag(q.x() - pressAt_->x(), q.y() - pressAt_->y());
    pressAt_.reset();
    if (!click || !current_) return;
    PointD o = origin();
    auto target = current_->target({q.x() - o.x, q.y() - o.y});
    if (!target) {
        if (onClearSelection) onClearSelection();
    } else if (const auto* a = target->as<ArtistGraphSceneTarget::Artist>()) {
        if (onSelectArtist) onSelectArtist(a->id);
    } else if (const auto* r = target->as<ArtistGraphSceneTarget::Region>()) {
        if (onSpotlightMovement) onSpotlightMovement(r->movement);
    } else if (const auto* l = target->as<ArtistGraphSceneTarget::Line>()) {
        if (onSelectLine) onSelectLine(l->pair);
    }
}

void ArtistGraphSurface::mouseMoveEvent(QMouseEvent* event) {
    hover_->mapPointer = PointD{event->position().x(), event->position().y()};
    updateHoverAt(event->position());
}

void ArtistGraphSurface::leaveEvent(QEvent*) {
    hover_->mapPointer.reset();
    hover_->setTarget(std::nullopt);
}

void ArtistGraphSurface::pressArtist(const std::string& id) {
    if (onPressArtist)
        onPressArtist(id);
    else if (onSelectArtist)
        onSelectArtist(id);
}

void ArtistGraphSurface::pressRegion(Movement movement) {
    if (onSpotlightMovement) onSpotlightMovement(movement);
}

void ArtistGraphSurface::setAccessibleArtistName(std::function<std::string(const std::string&)> artistName) {
    accessibleArtistName_ = std::move(artistName);
    accessible_.scene.reset();
}

const std::vector<ArtistGraphAccessibilityElement>& ArtistGraphSurface::accessibleElements() {
    if (!current_) {
        accessible_ = {};
        return accessible_.elements;
    }
    PointD o = origin();
    if (accessible_.scene == current_ && accessible_.origin == o && accessible_.language == language_)
        return accessible_.elements;
    L10n l10n(language_);
    auto artistName = accessibleArtistName_ ? accessibleArtistName_ : text_.artistName;
    ArtistGraphAccessibilityTexts texts{
        artistName, text_.movementName, [&l10n](std::int64_t n) { return l10n.graphConnectionCount(n).toStdString(); },
        [&l10n](const std::string& title) {
            return l10n.graphSpotlightMovement(QString::fromStdString(title)).toStdString();
        },
        [&l10n](const std::string& kinds, const std::string& other) {
            return l10n.graphRelation(QString::fromStdString(kinds), QString::fromStdString(other)).toStdString();
        }};
    accessible_.elements = ArtistGraphAccessibilityElements::make(*current_, o, texts);
    accessible_.scene = current_;
    accessible_.origin = o;
    accessible_.language = language_;
    return accessible_.elements;
}

const ArtistGraphAccessibilityElement* ArtistGraphSurface::accessibleElement(const std::string& identifier) {
    for (const auto& e : accessibleElements()) {
        if (e.identifier == identifier) return &e;
    }
    return nullptr;
}

void ArtistGraphSurface::pressElement(const std::string& identifier) {
    const auto* e = accessibleElement(identifier);
    if (!e) return;
    if (const auto* a = std::get_if<ArtistGraphAccessibilityElement::Artist>(&e->subject)) {
        std::string id = a->id;
        pressArtist(id);
    } else if (const auto* r = std::get_if<ArtistGraphAccessibilityElement::Region>(&e->subject)) {
        pressRegion(r->movement);
    }
}

}  // namespace ovra
