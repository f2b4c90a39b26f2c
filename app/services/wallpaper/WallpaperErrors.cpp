#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

namespace {

const char* cropText(CropError::Kind kind)
{
    switch (kind) {
    case CropError::Kind::invalidImageData: return "invalid wallpaper image data";
    case CropError::Kind::croppingFailed: return "cropping the wallpaper image failed";
    }
    return "crop error";
}

std::string desktopText(DesktopPictureError::Kind kind, const QString& detail)
{
    std::string text;
    switch (kind) {
    case DesktopPictureError::Kind::unsupportedDesktop: text = "unsupported desktop environment"; break;
    case DesktopPictureError::Kind::noDesktops: text = "no desktop to set"; break;
    case DesktopPictureError::Kind::fileMissing: text = "picture file missing"; break;
    case DesktopPictureError::Kind::refused: text = "desktop refused the picture"; break;
    case DesktopPictureError::Kind::declined: text = "desktop portal declined the request"; break;
    case DesktopPictureError::Kind::timedOut: text = "desktop did not answer in time"; break;
    }
    if (!detail.isEmpty()) text += ": " + detail.toStdString();
    return text;
}

}  // namespace

CropError::CropError(Kind kind) : std::runtime_error(cropText(kind)), kind_(kind) {}

MatError::MatError(Kind kind) : std::runtime_error("composing the matted wallpaper failed"), kind_(kind) {}

DesktopPictureError::DesktopPictureError(Kind kind, const QString& detail)
    : std::runtime_error(desktopText(kind, detail)), kind_(kind), detail_(detail)
{
}

WallpaperFileError::WallpaperFileError(const QString& message) : std::runtime_error(message.toStdString()) {}

}  // namespace ovra
