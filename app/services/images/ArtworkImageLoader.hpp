#pragma once
// The loader each image-showing view owns. It publishes one phase for the
// view to draw (nothing yet, loading, the image, failed), and only its newest
// request may change it: a late result of an older request is dropped.
// Used on the GUI thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include <QFuture>
#include <QImage>
#include <QObject>

#include "images/ImageLoadPriority.hpp"

namespace ovra {

// Declared only: this header is read by the meta-object compiler together
// with every other one of the application.
struct Artwork;
struct HistoricalSourceImage;
class ArtworkImageProviding;
class HistoricalSourceImageProviding;

class ArtworkImageLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)

public:
    enum class Phase { idle, loading, loaded, failed };
    Q_ENUM(Phase)

    explicit ArtworkImageLoader(QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    // In `failed`: whether the picture could not be fetched because the
    // network did not answer (refused, reset or timed-out connections), as
    // opposed to an answer that was no usable picture.
    bool failedUnreachable() const { return failedUnreachable_; }
    // The bitmap shown in `loaded`; null otherwise.
    const QImage& image() const { return image_; }
    std::int64_t requestGeneration() const { return requestGeneration_; }
    const std::optional<std::string>& loadedKey() const { return loadedKey_; }

    // The stop token is the view's task: stopping it ends this load (the
    // phase goes back to idle when it is still the newest).
    void loadThumbnail(const Artwork& artwork, ImageLoadPriority priority, std::function<void()> onAdmitted,
                       ArtworkImageProviding& provider, std::stop_token stop = {});
    void loadPreview(const Artwork& artwork, int targetPixelWidth, ArtworkImageProviding& provider,
                     std::stop_token stop = {});
    void loadInspectionImage(const Artwork& artwork, int targetPixelWidth, ArtworkImageProviding& provider,
                             std::stop_token stop = {});
    // Keyed by id, address and width: asking again for the image shown does nothing.
    void loadHistoricalSourceImage(const HistoricalSourceImage& source, int targetPixelWidth,
                                   ImageLoadPriority priority, HistoricalSourceImageProviding& provider,
                                   std::stop_token stop = {});

    // Shows a bitmap the caller already holds; outdates any load in flight.
    void adopt(QImage image);
    // Back to idle for another artwork; outdates any load in flight.
    void reset();

    // The engine behind the loads: skipped when `dedupeKey` is the key shown.
    void load(std::optional<std::string> dedupeKey, const std::function<QFuture<QImage>()>& work,
              std::stop_token stop = {});

signals:
    void phaseChanged();

private:
    void setPhase(Phase phase, QImage image = {});

    Phase phase_ = Phase::idle;
    bool failedUnreachable_ = false;
    QImage image_;
    std::int64_t requestGeneration_ = 0;
    std::optional<std::string> loadedKey_;
};

}  // namespace ovra
