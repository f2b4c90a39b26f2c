#pragma once
// Turns an artwork into the desktop picture: a wallpaper-sized file from the
// image pipeline, prepared for the screen (copied, cropped or matted), set on
// the desktops, recorded, and older pictures pruned. Keeps the picture on
// desktops that appear later or that lose it, unless the user chose another.

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "catalog/Artwork.hpp"
#include "images/ImageLoadPriority.hpp"
#include "services/wallpaper/DesktopPictureBackend.hpp"
#include "services/wallpaper/DesktopPictureOwnership.hpp"
#include "services/wallpaper/WallpaperCoordinating.hpp"
#include "services/wallpaper/WallpaperImageSource.hpp"
#include "wallpaper/Calendar.hpp"
#include "wallpaper/UnitRect.hpp"
#include "wallpaper/WallpaperScreen.hpp"
#include "wallpaper/WallpaperTarget.hpp"

namespace ovra {

class WallpaperCoordinator : public QObject, public WallpaperCoordinating {
    Q_OBJECT

public:
    static constexpr long long retainedOlderPictures = 7;
    static constexpr std::chrono::hours stalePartialAge{1};

    struct Dependencies {
        WallpaperImageSource* pipeline = nullptr;
        QString persistentWallpaperDirectory;
        std::function<WallpaperTarget()> wallpaperTargetProvider;
        DesktopPictureBackend* backend = nullptr;         // none: every apply fails
        std::function<WallpaperScreen()> screenProvider;  // default: the largest connected screen
        std::function<Instant()> now;                     // default: the system clock
        QThreadPool* pool = nullptr;                      // default: the wallpaper workers
    };

    explicit WallpaperCoordinator(Dependencies dependencies, QObject* parent = nullptr);

    // Prepares and applies the artwork's picture. Fails with the pipeline's
    // errors, WallpaperCropError, WallpaperMatError, DesktopPictureError,
    // DesktopPictureUnavailableError or std::system_error (file operations);
    // after a failure no prepared file is left and nothing was recorded.
    QFuture<void> setWallpaper(const Artwork& artwork, const UnitRect& crop) override;

    // Fetches the artwork's wallpaper rendition in the background unless a
    // fetch for the same artwork is running. Failures are silent.
    void beginPrefetch(const Artwork& artwork, ImageLoadPriority priority) override;
    // From the cached wallpaper file, or one fetched at the apply's priority
    // (the pipeline shares it with the apply that follows).
    QFuture<std::optional<WallpaperPresentation>> presentationFor(const Artwork& artwork) override;
    bool isPrefetching(const std::string& artworkId) const { return prefetchTasks_.contains(artworkId); }

    const std::optional<QString>& lastAppliedWallpaperURL() const { return lastAppliedWallpaperURL_; }
    const DesktopPictureOwnership& ownership() const { return ownership_; }

    // Asks the backend for the visible desktops, records what the user chose
    // and re-applies the last picture where allowed. Emits
    // `desktopsChecked` when done.
    void visibleDesktopsDidChange();

    // The largest connected screen by pixel area; 1920 × 1200 at 1 without one.
    static WallpaperScreen largestConnectedScreen();

    // The prepared picture for a ready file: an unchanged copy (JPEG or PNG,
    // upright, whole image, filled), a crop or a mat, as a new file in the
    // folder. Runs off the GUI thread.
    static QString preparePicture(const WallpaperSourceFile& ready, const UnitRect& crop, const WallpaperScreen& screen,
                                  const QString& folder, Instant stagedAt);

    // Deletes all of Ovra's own pictures ("wallpaper-<UUID>" files) but
    // `keep` and the 7 newest others, sparing every file a desktop still
    // shows, and the hidden partial files of writes that ended more than
    // `stalePartialAge` ago. Anything else in the folder is left alone.
    // Never fails.
    static void removePreviouslyAppliedWallpapers(const QString& keep, const QString& folder,
                                                  const QStringList& shownPictures);

signals:
    void desktopsChecked();

private:
    struct Apply;

    void continueWithReadyFile(std::shared_ptr<Apply> apply, const WallpaperSourceFile& ready);
    void setOnDesktops(std::shared_ptr<Apply> apply);
    void finishApply(std::shared_ptr<Apply> apply);
    void fail(std::shared_ptr<Apply> apply, std::exception_ptr error);

    void reapplyToActiveSpace(const std::vector<DesktopPicture>& desktops);
    void backendReportedChange(const QString& id, const QString& path);
    void scheduleDesktopCheck();
    void watchScreens();

    Dependencies deps_;
    std::set<std::string> prefetchTasks_;
    std::optional<QString> lastAppliedWallpaperURL_;
    DesktopPictureOwnership ownership_;
    QSet<QString> knownDesktopIds_;
    bool checkScheduled_ = false;
};

}  // namespace ovra
