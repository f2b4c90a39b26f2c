#include "gallery/CardController.hpp"

#include <QCache>
#include <QFuture>
#include <QPointer>

#include "catalog/Artwork.hpp"
#include "gallery/model/GalleryGridModel.hpp"
#include "gallery/model/GalleryThumbnailGate.hpp"
#include "services/images/ArtworkImageLoader.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "state/FutureCompletion.hpp"
#include "support/CacheBudgets.hpp"

namespace ovra {

namespace {

CardPixmapKey cacheKey(const Artwork& artwork, int deviceWidth) { return {artwork.id, deviceWidth}; }

bool isForeground(std::size_t index) { return index < galleryForegroundCardCount; }

}  // namespace

CardController::CardController(const Artwork& artwork, std::size_t index, ArtworkImageProviding* images,
                               GalleryThumbnailGate* gate, CardPixmapCache* pixmaps, QObject* parent)
    : QObject(parent), artwork_(artwork), index_(index), images_(images), gate_(gate), pixmaps_(pixmaps) {}

CardController::~CardController() {
    stop_.request_stop();
    if (gateWaiter_ != 0 && gate_) gate_->cancel(gateWaiter_);
}

const CardController::Texts& CardController::texts(double width, const std::function<QString(bool)>& text) const {
    if (!texts_ || texts_->title.width != width) {
        Texts made;
        made.title = CardTextMeasurer::prepare(text ? text(true) : QString(), CardTextMeasurer::titleFont(), width);
        made.caption =
            CardTextMeasurer::prepare(text ? text(false) : QString(), CardTextMeasurer::captionFont(), width);
        texts_ = std::move(made);
    }
    return *texts_;
}

void CardController::start(int devicePixelWidth) {
    deviceWidth_ = devicePixelWidth;
    if (pixmaps_) {
        if (const QPixmap* cached = pixmaps_->object(cacheKey(artwork_, deviceWidth_))) {
            pixmap_ = *cached;
            phase_ = Phase::loaded;
            if (isForeground(index_) && gate_) gate_->noteForegroundAdmitted();
            fetchAverageColor();
            return;
        }
    }
    if (!images_) return;
    phase_ = Phase::loading;
    if (isForeground(index_) || !gate_) {
        request();
        return;
    }
    QPointer<CardController> self(this);
    gateWaiter_ = gate_->awaitOpen([self] {
        if (!self) return;
        self->gateWaiter_ = 0;
        self->request();
    });
}

void CardController::startFailed(int devicePixelWidth, bool unreachable) {
    deviceWidth_ = devicePixelWidth;
    phase_ = Phase::failed;
    unreachable_ = unreachable;
    fetchAverageColor();
}

void CardController::retry() {
    if (phase_ != Phase::failed || stop_.stop_requested()) return;
    start(deviceWidth_);
    emit changed();
}

void CardController::request() {
    if (stop_.stop_requested() || !images_) return;
    const bool foreground = isForeground(index_);
    const ImageLoadPriority priority =
        index_ > 14 ? ImageLoadPriority::nearViewportThumbnail : ImageLoadPriority::visibleThumbnail;
    std::function<void()> onAdmitted;
    if (foreground && gate_) {
        QPointer<GalleryThumbnailGate> gate(gate_);
        // May run on any thread: posted to the gate's.
        onAdmitted = [gate] {
            if (gate) gate->postForegroundAdmitted();
        };
    }
    if (!loader_) {
        loader_ = new ArtworkImageLoader(this);
        connect(loader_, &ArtworkImageLoader::phaseChanged, this, &CardController::loaderChanged);
    }
    ArtworkImageProviding* images = images_;
    const Artwork* artwork = &artwork_;
    const int width = deviceWidth_;
    const std::stop_token stop = stop_.get_token();
    loader_->load(
        std::nullopt,
        [=, onAdmitted = std::move(onAdmitted)] {
            return images->thumbnail(*artwork, priority, onAdmitted, stop)
                .then(QtFuture::Launch::Async, [width](const CachedImage& cached) {
                    // Shrunk once to the display width, off the GUI thread.
                    if (cached.image.isNull() || width <= 0 || cached.image.width() <= width) return cached.image;
                    return cached.image.scaledToWidth(width, Qt::SmoothTransformation);
                });
        },
        stop);
}

void CardController::loaderChanged() {
    switch (loader_->phase()) {
    case ArtworkImageLoader::Phase::loaded: applyImage(loader_->image()); break;
    case ArtworkImageLoader::Phase::failed:
        unreachable_ = loader_->failedUnreachable();
        fail();
        break;
    case ArtworkImageLoader::Phase::idle:
    case ArtworkImageLoader::Phase::loading: break;
    }
}

void CardController::applyImage(const QImage& image) {
    if (stop_.stop_requested()) return;
    if (image.isNull()) {
        fail();
        return;
    }
    pixmap_ = QPixmap::fromImage(image);
    if (pixmaps_)
        pixmaps_->insert(cacheKey(artwork_, deviceWidth_), new QPixmap(pixmap_),
                         qsizetype(pictureCacheCost(image.width(), image.height())));
    phase_ = Phase::loaded;
    emit changed();
    fetchAverageColor();
}

void CardController::fail() {
    if (stop_.stop_requested()) return;
    phase_ = Phase::failed;
    emit changed();
    fetchAverageColor();
}

void CardController::fetchAverageColor() {
    if (!images_) return;
    // Bound to the card: a card unmounted before the answer comes simply
    // never hears of it.
    using Answer = std::optional<std::string>;
    whenFinished<Answer>(images_->averageColorHex(artwork_.id), this,
                         [this](QFuture<Answer> future, std::exception_ptr error) {
                             if (stop_.stop_requested() || error) return;  // failed or cancelled
                             const Answer hex = future.result();
                             std::optional<QColor> color;
                             if (hex && hex->size() == 7 && (*hex)[0] == '#') {
                                 const QColor parsed(QString::fromStdString(*hex));
                                 if (parsed.isValid()) color = parsed;
                             }
                             if (color != dominant_) {
                                 dominant_ = color;
                                 emit changed();
                             }
                         });
}

}  // namespace ovra
