#pragma once
// One mounted card of the gallery grid: its thumbnail load (through the
// admission gate for cards past the first 15), the picture shrunk to its
// display width off the GUI thread, the plate colour and the hover flag.
// The canvas paints it; unmounting destroys it, which cancels the load.

#include <QByteArrayView>
#include <QColor>
#include <QHashFunctions>
#include <QObject>
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "gallery/CardTextMeasurer.hpp"
#include "images/ImageLoadPriority.hpp"

template <class Key, class T>
class QCache;

namespace ovra {

class ArtworkImageLoader;
class ArtworkImageProviding;
class GalleryThumbnailGate;
struct Artwork;

// A shrunk thumbnail: the artwork and the device width it was shrunk to.
struct CardPixmapKey {
    std::string artworkID;
    int deviceWidth = 0;
    bool operator==(const CardPixmapKey&) const = default;
};
inline size_t qHash(const CardPixmapKey& key, size_t seed = 0) noexcept {
    return qHashMulti(seed, QByteArrayView(key.artworkID.data(), qsizetype(key.artworkID.size())), key.deviceWidth);
}

// The LRU of shrunk thumbnails, each costing its bytes.
using CardPixmapCache = QCache<CardPixmapKey, QPixmap>;

class CardController : public QObject {
    Q_OBJECT

public:
    enum class Phase { idle, loading, loaded, failed };

    CardController(const Artwork& artwork, std::size_t index, ArtworkImageProviding* images, GalleryThumbnailGate* gate,
                   CardPixmapCache* pixmaps, QObject* parent = nullptr);
    ~CardController() override;

    const Artwork& artwork() const { return artwork_; }
    std::size_t index() const { return index_; }
    Phase phase() const { return phase_; }
    // Failed because the network did not answer: the card shows the offline
    // sign and asks again when the network is back.
    bool failedUnreachable() const { return phase_ == Phase::failed && unreachable_; }
    const QPixmap& pixmap() const { return pixmap_; }
    std::optional<QColor> dominantColor() const { return dominant_; }
    bool isHovering() const { return hovering_; }
    void setHovering(bool hovering) { hovering_ = hovering; }
    // Whether the load waits at the gate (not yet requested).
    bool isWaitingAtGate() const { return gateWaiter_ != 0; }

    // The card's title and caption laid out for `width`, kept until the
    // width changes (a scroll step paints them as they are).
    struct Texts {
        CardTextMeasurer::Prepared title;
        CardTextMeasurer::Prepared caption;
    };
    const Texts& texts(double width, const std::function<QString(bool title)>& text) const;

    // Starts loading for a picture `devicePixelWidth` pixels wide.
    void start(int devicePixelWidth);
    // A picture that failed before (on an earlier mount) shows as failed at
    // once and asks nobody until retry().
    void startFailed(int devicePixelWidth, bool unreachable = false);
    // Asks again for a picture that failed.
    void retry();

signals:
    void changed();

private:
    void request();
    void loaderChanged();
    void applyImage(const QImage& image);
    void fail();
    void fetchAverageColor();

    const Artwork& artwork_;
    std::size_t index_;
    ArtworkImageProviding* images_;
    GalleryThumbnailGate* gate_;
    CardPixmapCache* pixmaps_;
    ArtworkImageLoader* loader_ = nullptr;
    int deviceWidth_ = 0;
    Phase phase_ = Phase::idle;
    bool unreachable_ = false;
    QPixmap pixmap_;
    std::optional<QColor> dominant_;
    bool hovering_ = false;
    mutable std::optional<Texts> texts_;
    std::uint64_t gateWaiter_ = 0;
    std::stop_source stop_;
};

}  // namespace ovra
