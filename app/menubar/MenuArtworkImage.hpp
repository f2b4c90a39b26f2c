#pragma once
// The picture of the tray panel's card: the artwork's average colour at
// once, the thumbnail if memory holds it, then a preview sized for the card,
// which fades in. A change of artwork or screen scale restarts the load; a
// late result of the previous artwork is never shown.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

#include <optional>
#include <stop_token>
#include <string>

#include "catalog/Artwork.hpp"
#include "services/images/ArtworkImageLoader.hpp"

namespace ovra {

class ArtworkImageProviding;

class MenuArtworkImage : public QWidget {
    Q_OBJECT
public:
    MenuArtworkImage(ArtworkImageProviding* images, QWidget* parent = nullptr);
    ~MenuArtworkImage() override;

    void setArtwork(const Artwork& artwork);
    const ArtworkImageLoader& loader() const { return loader_; }
    const std::optional<QColor>& dominantColor() const { return dominantColor_; }
    const QImage& cachedThumbnail() const { return cachedThumbnail_; }
    const std::string& taskKey() const { return taskKey_; }
    // The preview width asked for by the last load.
    int requestedWidth() const { return requestedWidth_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void restart();
    void stop();

    ArtworkImageProviding* images_;
    std::optional<Artwork> artwork_;
    ArtworkImageLoader loader_;
    std::optional<std::stop_source> task_;
    std::string taskKey_;
    QImage cachedThumbnail_;
    std::optional<QColor> dominantColor_;
    int requestedWidth_ = 0;
    double previewOpacity_ = 0;
};

// The ring that stands in for the next button's glyph while a picture is
// being applied: a 0.7 arc turning once every 0.9 s by the clock.
class OverlaySpinner : public QWidget {
    Q_OBJECT
public:
    using Clock = std::function<double()>;  // seconds since a fixed reference
    explicit OverlaySpinner(QWidget* parent = nullptr, Clock clock = {});
    double angle() const;
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Clock clock_;
    class QTimer* timer_;
};

}  // namespace ovra
