#pragma once
// The detail's picture: the preview at 1920 pixels, shown at once when it is
// already in memory; otherwise the dot-matrix placeholder, or the artwork's
// thumbnail blurred when that is in memory, until the preview fades in. Once
// the preview is settled the wallpaper rendition is prefetched.

#include <QImage>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <stop_token>

#include "catalog/Artwork.hpp"
#include "detail/ScaledPixmapCache.hpp"
#include "services/images/ArtworkImageLoader.hpp"

namespace ovra {

class ArtworkImageProviding;
class LanguageState;
class NetworkState;
class WallpaperCoordinating;
class DotMatrixLoadingView;
class HoverButton;

class DetailArtworkImage : public QWidget {
    Q_OBJECT

public:
    DetailArtworkImage(const LanguageState& shownLanguage, const NetworkState& network, ArtworkImageProviding* images,
                       WallpaperCoordinating* wallpaperCoordinator, const Artwork& artwork, QWidget* parent = nullptr);
    ~DetailArtworkImage() override;

    // Another artwork: the state is reset and the load starts again.
    void setArtwork(const Artwork& artwork);
    const Artwork& artwork() const { return artwork_; }

    ArtworkImageLoader& loader() { return loader_; }
    bool hasCachedThumbnail() const { return !cachedThumbnail_.isNull(); }
    bool isPlaceholderShown() const;
    // The picture could not be loaded and nothing stands in for it: the
    // area says why (failureText()) instead.
    bool showsFailure() const;
    QString failureText() const;
    // Something of the picture is on screen: the preview, or the artwork's
    // thumbnail standing in for it (not the placeholder, nor a failure).
    bool showsPicture() const;
    HoverButton* retryButton() const { return retry_; }
    DotMatrixLoadingView* placeholder() const { return placeholder_; }
    // Opacity of the preview (0 while it fades in from nothing).
    double revealProgress() const { return reveal_; }
    // Times the scaled copy of the shown image was made (tests, benchmark).
    int scaleCount() const { return preview_.scaleCount(); }

signals:
    void clicked();
    void showsPictureChanged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startLoading();
    void phaseChanged();
    void prefetchWallpaper();
    void syncPlaceholder();
    void placeRetry();

    const LanguageState& shownLanguage_;
    const NetworkState& network_;
    ArtworkImageProviding* images_;
    WallpaperCoordinating* wallpaperCoordinator_;
    Artwork artwork_;
    ArtworkImageLoader loader_;
    DotMatrixLoadingView* placeholder_ = nullptr;
    HoverButton* retry_ = nullptr;
    QImage cachedThumbnail_;
    QImage blurredThumbnail_;
    std::stop_source task_;
    bool animateReveal_ = true;
    bool awaitingPreview_ = false;
    bool showedPicture_ = false;
    double reveal_ = 1;
    QVariantAnimation revealAnimation_;

    ScaledPixmapCache preview_;
    ScaledPixmapCache thumbnail_;
};

}  // namespace ovra
