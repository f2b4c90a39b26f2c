#pragma once
// Artist faces for the art-history screens, made once per key and kept.
//
// A face comes from a pre-cut face file in the face folder when there is one,
// else from the artwork's thumbnail through the image pipeline; without
// either there is no face and the caller keeps its placeholder. Files are
// read and images cut and rendered on a small shared pool of low-priority
// threads; everything else (the calls below, the caches, the signals) belongs
// to the GUI thread.
//
//   auto& faces = ArtistFacePool::instance();
//   connect(&faces, &ArtistFacePool::faceReady, view, [view] { view->update(); });
//   QImage face = faces.portrait(artwork, anchor, 40, devicePixelRatioF(), images);
//   if (face.isNull()) drawPlaceholder(); else painter.drawImage(rect, face);
//
// The caches hold the faces within their byte budgets (CacheBudgets), by typed
// keys; the key texts name faces in the signals and the failure list.
//
// A failed face is not tried again on every call: only after retryFailed(),
// which a view calls when it is shown again. releaseCaches() empties the
// caches and drops the loads in flight (Ovra calls it while it idles without
// its window).

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "arthistory/shared/model/ArtistFaceKey.hpp"
#include "arthistory/shared/model/ArtistFaceBundle.hpp"
#include "catalog/Artwork.hpp"
#include "support/CacheMeter.hpp"

class QThreadPool;

namespace ovra {

class ArtworkImageProviding;

class ArtistFacePool : public QObject {
    Q_OBJECT

public:
    explicit ArtistFacePool(QObject* parent = nullptr);
    ~ArtistFacePool() override;

    // The application's pool.
    static ArtistFacePool& instance();
    // Empties the application's pool (the idle release calls it).
    static void clearCache();

    // The timeline's ringed disc for a key (device pixel ratio = key.scale),
    // or a null image while it loads; a call for a key that is neither cached,
    // loading nor failed starts its load. `images` may be null (files only).
    QImage disc(const ArtistFaceKey& key, const Artwork& artwork, ArtworkImageProviding* images);
    QImage cachedDisc(const ArtistFaceKey& key) const;

    // The square face for a circle of `diameter` points: ceil(diameter × dpr)
    // pixels, its device pixel ratio set to `devicePixelRatio`; null while it
    // loads, as disc().
    QImage portrait(const Artwork& artwork, ArtistFaceAnchor anchor, double diameter, double devicePixelRatio,
                    ArtworkImageProviding* images);
    QImage cachedPortrait(const Artwork& artwork, ArtistFaceAnchor anchor, double diameter,
                          double devicePixelRatio) const;

    // Faces that failed are tried again at their next request.
    void retryFailed();
    // Empties both caches, forgets failures and drops the loads in flight.
    void releaseCaches();

    int loadsInFlight() const { return static_cast<int>(inFlight_.size()); }
    bool hasFailed(const QString& keyText) const { return failed_.contains(keyText); }

    // The key texts.
    static QString discKeyText(const ArtistFaceKey& key);
    static QString portraitKeyText(const Artwork& artwork, ArtistFaceAnchor anchor, int pixelSize);
    static int portraitPixelSize(double diameter, double devicePixelRatio);

    // The two low-priority threads every face is read and rendered on.
    static QThreadPool& renderPool();

    // The bytes each cache holds.
    std::int64_t discBytes() const { return discs_.totalCost(); }
    std::int64_t portraitBytes() const { return portraits_.totalCost(); }

    // A square face: the artwork, where the face sits and its side in pixels.
    struct PortraitKey {
        std::string artworkID;
        ArtistFaceAnchor anchor = ArtistFaceAnchor::center;
        int pixelSize = 0;
        bool operator==(const PortraitKey&) const = default;
    };

signals:
    void faceReady(const QString& keyText);
    void faceFailed(const QString& keyText);

private:
    using Render = std::function<QImage(const QImage&)>;
    // Puts a finished face in its cache.
    using Keep = std::function<void(const QImage&)>;
    void load(const QString& keyText, Keep keep, const Artwork& artwork, ArtistFaceAnchor anchor, Render render,
              ArtworkImageProviding* images);
    void finish(const QString& keyText, const Keep& keep, quint64 generation, const QImage& image);

    QCache<ArtistFaceKey, QImage> discs_;
    QCache<PortraitKey, QImage> portraits_;
    CacheMeter::Registration discsMeter_{MemoryCache::faceDiscs, [this] { return discBytes(); }};
    CacheMeter::Registration portraitsMeter_{MemoryCache::facePortraits, [this] { return portraitBytes(); }};
    QSet<QString> inFlight_;
    QSet<QString> failed_;
    quint64 generation_ = 0;
    std::stop_source stop_;
};

size_t qHash(const ArtistFaceKey& key, size_t seed = 0) noexcept;
size_t qHash(const ArtistFacePool::PortraitKey& key, size_t seed = 0) noexcept;

}  // namespace ovra
