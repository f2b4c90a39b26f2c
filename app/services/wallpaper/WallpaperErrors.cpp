#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

namespace {

std::string describe(DesktopPictureError::Kind kind, const QString& detail) {
    std::string text;
    switch (kind) {
    case DesktopPictureError::Kind::noDesktops: text = "desktop picture: no desktop to set"; break;
    case DesktopPictureError::Kind::fileMissing: text = "desktop picture: picture file missing"; break;
    case DesktopPictureError::Kind::refused: text = "desktop picture: refused"; break;
    case DesktopPictureError::Kind::declined: text = "desktop picture: the portal declined the request"; break;
    case DesktopPictureError::Kind::timedOut: text = "desktop picture: no answer in time"; break;
    }
    if (!detail.isEmpty()) text += ": " + detail.toStdString();
    return text;
}

}  // namespace

DesktopPictureError::DesktopPictureError(Kind kind, const QString& detail)
    : kind_(kind), detail_(detail), what_(describe(kind, detail)) {}

}  // namespace ovra
