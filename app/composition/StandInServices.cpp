#include "composition/StandInServices.hpp"

#include "services/wallpaper/WallpaperErrors.hpp"
#include "state/FutureCompletion.hpp"

#include "fastimagepipeline/RemoteImagePipelineError.hpp"

namespace ovra {

namespace {
template <class T>
QFuture<T> unavailable()
{
    return failedFuture<T>(std::make_exception_ptr(RemoteImagePipelineError::badResponse(0)));
}
}  // namespace

QFuture<CachedImage> StandInImagePipeline::thumbnail(const Artwork&, ImageLoadPriority, std::function<void()>,
                                                     std::stop_token)
{
    return unavailable<CachedImage>();
}
QFuture<CachedImage> StandInImagePipeline::preview(const Artwork&, ImageLoadPriority, int, std::stop_token)
{
    return unavailable<CachedImage>();
}
QFuture<CachedImage> StandInImagePipeline::inspectionImage(const Artwork&, ImageLoadPriority, int, std::stop_token)
{
    return unavailable<CachedImage>();
}
QFuture<std::optional<std::string>> StandInImagePipeline::averageColorHex(const std::string&)
{
    QPromise<std::optional<std::string>> promise;
    promise.start();
    promise.addResult(std::nullopt);
    promise.finish();
    return promise.future();
}
QFuture<QImage> StandInImagePipeline::image(const HistoricalSourceImage&, int, ImageLoadPriority, std::stop_token)
{
    return unavailable<QImage>();
}
QFuture<void> StandInImagePipeline::performMaintenance(const CachePolicy&, CacheContextSnapshot, std::stop_token)
{
    return finishedFuture();
}
QFuture<void> StandInImagePipeline::clearCache() { return finishedFuture(); }

QFuture<void> StandInWallpaperCoordinator::setWallpaper(const Artwork&, const UnitRect&)
{
    return failedFuture<void>(std::make_exception_ptr(DesktopPictureUnavailableError()));
}

}  // namespace ovra
