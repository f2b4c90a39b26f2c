#include "services/wallpaper/WallpaperCoordinator.hpp"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "services/wallpaper/AppStorageLocations.hpp"
#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/WallpaperCropRenderer.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"
#include "services/wallpaper/WallpaperMatRenderer.hpp"
#include "services/wallpaper/WallpaperPictureFile.hpp"
#include "wallpaper/DatedFile.hpp"
#include "wallpaper/FileRetention.hpp"
#include "wallpaper/WallpaperPresentation.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

namespace {

std::int64_t wholePixels(double value) {
    return std::isfinite(value) && value >= 0 && value < 9.0e18 ? std::int64_t(value) : 0;
}

QStringList picturesOf(const std::vector<DesktopPicture>& desktops) {
    QStringList pictures;
    for (const auto& desktop : desktops) {
        if (desktop.picturePath) pictures << *desktop.picturePath;
    }
    return pictures;
}

}  // namespace

struct WallpaperCoordinator::Apply {
    std::shared_ptr<QPromise<void>> promise = async::startedPromise<void>();
    Artwork artwork;
    UnitRect crop;
    WallpaperScreen screen;
    WallpaperTarget target = WallpaperTarget::allDesktops;
    QString prepared;
};

WallpaperCoordinator::WallpaperCoordinator(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.screenProvider) deps_.screenProvider = &WallpaperCoordinator::largestConnectedScreen;
    if (!deps_.now) deps_.now = [] { return std::chrono::system_clock::now(); };
    if (!deps_.pool) deps_.pool = &WorkerPools::pool(Worker::wallpaper);
    if (!deps_.wallpaperTargetProvider) deps_.wallpaperTargetProvider = [] { return WallpaperTarget::allDesktops; };
    ownership_.appliedWallpaperDirectoryPath =
        DesktopPictureOwnership::standardizedPath(QDir::cleanPath(deps_.persistentWallpaperDirectory).toStdString());
    // No Linux desktop tells whether its settings application is in front;
    // pictures changed by others are recorded as they are reported instead.
    ownership_.isWallpaperSettingsFrontmost = false;
    if (deps_.backend) {
        connect(deps_.backend, &DesktopPictureBackend::desktopsChanged, this,
                &WallpaperCoordinator::backendReportedChange);
        // Learn which desktops exist, so that a later change can be told
        // apart from a desktop that appears.
        if (deps_.backend->reportsPictures()) {
            async::whenFinished(deps_.backend->desktops(DesktopScope::allDesktops), this,
                                [this](QFuture<std::vector<DesktopPicture>> done) {
                                    try {
                                        for (const auto& d : async::take(done)) knownDesktopIds_.insert(d.id);
                                    } catch (...) {}
                                });
        }
    }
    watchScreens();
}

WallpaperScreen WallpaperCoordinator::largestConnectedScreen() {
    WallpaperScreen best{1920, 1200, 1};
    double bestArea = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const double ratio = screen->devicePixelRatio();
        const QSize size = screen->geometry().size();
        const double w = std::round(size.width() * ratio), h = std::round(size.height() * ratio);
        if (w < 1 || h < 1 || !std::isfinite(ratio) || ratio <= 0) continue;
        if (w * h > bestArea) {
            bestArea = w * h;
            best = {std::int64_t(w), std::int64_t(h), ratio};
        }
    }
    return best;
}

QString WallpaperCoordinator::preparePicture(const WallpaperSourceFile& ready, const UnitRect& crop,
                                             const WallpaperScreen& screen, const QString& folder, Instant stagedAt) {
    const auto presentation =
        WallpaperPresentation::resolve(wholePixels(ready.pixelWidth), wholePixels(ready.pixelHeight), screen);
    if (presentation.isMatted()) {
        return WallpaperMatRenderer::mattedFile(ready, presentation.pixelWidth(), presentation.pixelHeight(), screen,
                                                folder);
    }
    if (crop == UnitRect::full()) {
        // Unchanged only when desktops read it alike: a JPEG or PNG by its
        // bytes, named by its real format, with no orientation to apply.
        const QString extension = WallpaperPictureFile::sniffedExtension(ready.path);
        if (!extension.isEmpty() && !WallpaperPictureFile::hasOrientation(ready.path)) {
            return WallpaperPictureFile::stageCopy(ready.path, folder, extension, stagedAt);
        }
    }
    return WallpaperCropRenderer::croppedFile(ready, crop, folder);
}

void WallpaperCoordinator::removePreviouslyAppliedWallpapers(const QString& keep, const QString& folder,
                                                             const QStringList& shownPictures) {
    namespace fs = std::filesystem;
    const fs::path base(QFile::encodeName(folder).toStdString());
    std::error_code error;
    // Leftovers of writes that never finished; a write in progress is younger.
    const auto staleBefore = fs::file_time_type::clock::now() - stalePartialAge;
    std::vector<fs::path> stalePartials;
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const QString name = QFile::decodeName(it->path().filename().c_str());
        std::error_code ignored;
        if (!AppliedWallpaperFile::isPartialName(name) || !it->is_regular_file(ignored) || it->is_symlink(ignored)) {
            continue;
        }
        const auto written = it->last_write_time(ignored);
        if (!ignored && written < staleBefore) stalePartials.push_back(it->path());
    }
    for (const auto& path : stalePartials) {
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    const auto listed = DatedFile::contents(base);
    if (!listed) return;
    // Only pictures Ovra wrote take part: anything else in the folder (a
    // user's own photo, a folder) is never counted nor deleted.
    std::vector<DatedFile> applied;
    for (const auto& entry : *listed) {
        std::error_code ignored;
        const auto status = fs::symlink_status(entry.url, ignored);
        if (ignored || !fs::is_regular_file(status)) continue;
        if (!AppliedWallpaperFile::isAppliedName(QFile::decodeName(entry.url.filename().c_str()))) continue;
        applied.push_back(entry);
    }
    std::set<std::string> shown;
    for (const auto& picture : shownPictures) {
        shown.insert(DesktopPictureOwnership::standardizedPath(QFile::encodeName(picture).toStdString()));
    }
    for (const auto& path :
         FileRetention::filesToRemove(applied, QFile::encodeName(keep).toStdString(), retainedOlderPictures)) {
        if (shown.contains(DesktopPictureOwnership::standardizedPath(path.string()))) continue;
        std::error_code ignored;
        fs::remove(path, ignored);
    }
}

QFuture<void> WallpaperCoordinator::setWallpaper(const Artwork& artwork, const UnitRect& crop) {
    auto apply = std::make_shared<Apply>();
    apply->artwork = artwork;
    apply->crop = crop;
    auto future = apply->promise->future();
    if (!deps_.backend) {
        fail(apply, std::make_exception_ptr(DesktopPictureUnavailableError()));
        return future;
    }
    apply->screen = deps_.screenProvider();
    const QSize size(int(std::min<std::int64_t>(apply->screen.pixelWidth, INT_MAX)),
                     int(std::min<std::int64_t>(apply->screen.pixelHeight, INT_MAX)));
    async::whenFinished(deps_.pipeline->cachedWallpaperIfAvailable(artwork, size), this,
                        [this, apply, size](QFuture<std::optional<WallpaperSourceFile>> cached) {
                            std::optional<WallpaperSourceFile> file;
                            try {
                                file = async::take(cached);
                            } catch (...) {}
                            if (file) {
                                continueWithReadyFile(apply, *file);
                                return;
                            }
                            async::whenFinished(deps_.pipeline->wallpaperReady(
                                                    apply->artwork, ImageLoadPriority::currentWallpaper, size),
                                                this, [this, apply](QFuture<WallpaperSourceFile> fetched) {
                                                    try {
                                                        continueWithReadyFile(apply, async::take(fetched));
                                                    } catch (...) {
                                                        fail(apply, std::current_exception());
                                                    }
                                                });
                        });
    return future;
}

void WallpaperCoordinator::continueWithReadyFile(std::shared_ptr<Apply> apply, const WallpaperSourceFile& ready) {
    const QString folder = deps_.persistentWallpaperDirectory;
    const Instant now = deps_.now();
    const UnitRect crop = apply->crop;
    const WallpaperScreen screen = apply->screen;
    async::whenFinished(async::onPool(deps_.pool, [=] { return preparePicture(ready, crop, screen, folder, now); }),
                        this, [this, apply](QFuture<QString> prepared) {
                            try {
                                apply->prepared = async::take(prepared);
                                setOnDesktops(apply);
                            } catch (...) {
                                fail(apply, std::current_exception());
                            }
                        });
}

void WallpaperCoordinator::setOnDesktops(std::shared_ptr<Apply> apply) {
    // The target picks the scope written now: all workspaces and activities,
    // or the current ones.
    apply->target = deps_.wallpaperTargetProvider();
    const auto scope =
        apply->target == WallpaperTarget::allDesktops ? DesktopScope::allDesktops : DesktopScope::currentDesktop;
    async::whenFinished(
        deps_.backend->desktops(scope), this, [this, apply](QFuture<std::vector<DesktopPicture>> listed) {
            try {
                QStringList ids;
                for (const auto& desktop : async::take(listed)) {
                    ids << desktop.id;
                    knownDesktopIds_.insert(desktop.id);
                }
                if (ids.isEmpty()) throw DesktopPictureError(DesktopPictureError::Kind::noDesktops);
                async::whenFinished(deps_.backend->setPicture(apply->prepared, ids), this,
                                    [this, apply](QFuture<std::vector<DesktopWriteOutcome>> written) {
                                        try {
                                            const auto outcomes = async::take(written);
                                            bool any = false, anyTimedOut = false;
                                            QString firstError;
                                            for (const auto& outcome : outcomes) {
                                                any = any || outcome.written;
                                                anyTimedOut = anyTimedOut || outcome.timedOut;
                                                if (!outcome.written && firstError.isEmpty())
                                                    firstError = outcome.error;
                                            }
                                            if (outcomes.empty()) {
                                                throw DesktopPictureError(DesktopPictureError::Kind::noDesktops);
                                            }
                                            if (!any && anyTimedOut) {
                                                throw DesktopPictureError(DesktopPictureError::Kind::timedOut);
                                            }
                                            if (!any)
                                                throw DesktopPictureError(DesktopPictureError::Kind::refused,
                                                                          firstError);
                                            finishApply(apply);
                                        } catch (...) {
                                            fail(apply, std::current_exception());
                                        }
                                    });
            } catch (...) {
                fail(apply, std::current_exception());
            }
        });
}

void WallpaperCoordinator::finishApply(std::shared_ptr<Apply> apply) {
    lastAppliedWallpaperURL_ = apply->prepared;
    ownership_.claimsEveryDesktop = apply->target == WallpaperTarget::allDesktops;
    ownership_.chosenPictures.clear();

    // Retention spares whatever any desktop still shows (other workspaces
    // keep older pictures after an apply to the current one).
    auto sweep = [this, apply](QStringList shown) {
        const QString keep = apply->prepared, folder = deps_.persistentWallpaperDirectory;
        async::whenFinished(async::onPool(deps_.pool, [=] { removePreviouslyAppliedWallpapers(keep, folder, shown); }),
                            this, [apply](QFuture<void>) { apply->promise->finish(); });
    };
    if (!deps_.backend->reportsPictures()) {
        sweep({});
        return;
    }
    async::whenFinished(deps_.backend->desktops(DesktopScope::allDesktops), this,
                        [apply, sweep](QFuture<std::vector<DesktopPicture>> listed) {
                            try {
                                sweep(picturesOf(async::take(listed)));
                            } catch (...) {
                                // Without knowing what is shown, delete nothing.
                                apply->promise->finish();
                            }
                        });
}

void WallpaperCoordinator::fail(std::shared_ptr<Apply> apply, std::exception_ptr error) {
    // A desktop that did not answer in time may still apply the picture
    // later: its file stays, and a later sweep removes it once no desktop
    // shows it.
    bool mayStillBeShown = false;
    try {
        std::rethrow_exception(error);
    } catch (const DesktopPictureError& e) {
        mayStillBeShown = e.kind() == DesktopPictureError::Kind::timedOut;
    } catch (...) {}
    if (!apply->prepared.isEmpty() && !mayStillBeShown) {
        QFile::remove(apply->prepared);
        apply->prepared.clear();
    }
    apply->promise->setException(error);
    apply->promise->finish();
}

void WallpaperCoordinator::beginPrefetch(const Artwork& artwork, ImageLoadPriority priority) {
    if (prefetchTasks_.contains(artwork.id) || !deps_.pipeline) return;
    prefetchTasks_.insert(artwork.id);
    const WallpaperScreen screen = deps_.screenProvider();
    const QSize size(int(std::min<std::int64_t>(screen.pixelWidth, INT_MAX)),
                     int(std::min<std::int64_t>(screen.pixelHeight, INT_MAX)));
    async::whenFinished(deps_.pipeline->wallpaperReady(artwork, priority, size), this,
                        [this, id = artwork.id](QFuture<WallpaperSourceFile>) { prefetchTasks_.erase(id); });
}

QFuture<std::optional<WallpaperPresentation>> WallpaperCoordinator::presentationFor(const Artwork& artwork) {
    auto promise = async::startedPromise<std::optional<WallpaperPresentation>>();
    auto future = promise->future();
    if (!deps_.pipeline) {
        promise->addResult(std::nullopt);
        promise->finish();
        return future;
    }
    const WallpaperScreen screen = deps_.screenProvider();
    const QSize size(int(std::min<std::int64_t>(screen.pixelWidth, INT_MAX)),
                     int(std::min<std::int64_t>(screen.pixelHeight, INT_MAX)));
    auto answer = [promise, screen](const std::optional<WallpaperSourceFile>& file) {
        std::optional<WallpaperPresentation> presentation;
        if (file) {
            presentation =
                WallpaperPresentation::resolve(wholePixels(file->pixelWidth), wholePixels(file->pixelHeight), screen);
        }
        promise->addResult(presentation);
        promise->finish();
    };
    async::whenFinished(deps_.pipeline->cachedWallpaperIfAvailable(artwork, size), this,
                        [this, artwork, size, answer](QFuture<std::optional<WallpaperSourceFile>> cached) {
                            std::optional<WallpaperSourceFile> file;
                            try {
                                file = async::take(cached);
                            } catch (...) {}
                            if (file) {
                                answer(file);
                                return;
                            }
                            async::whenFinished(
                                deps_.pipeline->wallpaperReady(artwork, ImageLoadPriority::currentWallpaper, size),
                                this, [answer](QFuture<WallpaperSourceFile> fetched) {
                                    std::optional<WallpaperSourceFile> file;
                                    try {
                                        file = async::take(fetched);
                                    } catch (...) {}
                                    answer(file);
                                });
                        });
    return future;
}

void WallpaperCoordinator::visibleDesktopsDidChange() {
    if (!deps_.backend || !deps_.backend->reportsPictures()) {
        emit desktopsChecked();
        return;
    }
    async::whenFinished(
        deps_.backend->desktops(DesktopScope::allDesktops), this, [this](QFuture<std::vector<DesktopPicture>> listed) {
            try {
                const auto desktops = async::take(listed);
                std::vector<std::optional<std::string>> pictures;
                for (const auto& d : desktops) {
                    knownDesktopIds_.insert(d.id);
                    pictures.push_back(d.picturePath ? std::optional(d.picturePath->toStdString()) : std::nullopt);
                }
                ownership_ = ownership_.recordingVisibleDesktops(pictures);
                reapplyToActiveSpace(desktops);
            } catch (...) {
                // Silent: the desktops keep what they show.
            }
            emit desktopsChecked();
        });
}

void WallpaperCoordinator::reapplyToActiveSpace(const std::vector<DesktopPicture>& desktops) {
    if (deps_.wallpaperTargetProvider() != WallpaperTarget::allDesktops) return;
    if (!lastAppliedWallpaperURL_) {
        const auto listed = DatedFile::contents(QFile::encodeName(deps_.persistentWallpaperDirectory).toStdString());
        if (const auto newest = listed ? FileRetention::newest(*listed) : std::nullopt) {
            lastAppliedWallpaperURL_ = QFile::decodeName(newest->string().c_str());
        }
    }
    if (!lastAppliedWallpaperURL_) return;
    // A picture deleted meanwhile would leave the desktops blank: skip it.
    if (!isReadablePictureFile(*lastAppliedWallpaperURL_)) return;
    std::vector<std::pair<QString, std::optional<std::string>>> visible;
    for (const auto& d : desktops) {
        visible.emplace_back(d.id, d.picturePath ? std::optional(d.picturePath->toStdString()) : std::nullopt);
    }
    const auto repaint = ownership_.desktopsToRepaint(visible, lastAppliedWallpaperURL_->toStdString());
    if (repaint.empty()) return;
    // Failures are silent: a desktop that refuses keeps its own picture.
    deps_.backend->setPicture(*lastAppliedWallpaperURL_, QStringList(repaint.begin(), repaint.end()));
}

void WallpaperCoordinator::backendReportedChange(const QString& id, const QString& path) {
    // Someone else painted a known desktop with a picture of their own: that
    // is the user's choice, not to be painted over until the next apply.
    if (!path.isEmpty() && knownDesktopIds_.contains(id) && !ownership_.liesInAppliedFolder(path.toStdString())) {
        DesktopPictureOwnership recording = ownership_;
        recording.isWallpaperSettingsFrontmost = true;
        recording = recording.recordingVisibleDesktops({path.toStdString()});
        recording.isWallpaperSettingsFrontmost = ownership_.isWallpaperSettingsFrontmost;
        ownership_ = recording;
    }
    scheduleDesktopCheck();
}

void WallpaperCoordinator::scheduleDesktopCheck() {
    if (checkScheduled_) return;
    checkScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        checkScheduled_ = false;
        visibleDesktopsDidChange();
    });
}

void WallpaperCoordinator::watchScreens() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &WallpaperCoordinator::scheduleDesktopCheck);
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    connect(app, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        scheduleDesktopCheck();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &WallpaperCoordinator::scheduleDesktopCheck);
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_WallpaperCoordinator.cpp"
