#include "services/wallpaper/DesktopPictureOwnership.hpp"

#include <filesystem>

namespace ovra {

std::string DesktopPictureOwnership::standardizedPath(const std::string& path) {
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
    return normal;
}

bool DesktopPictureOwnership::liesInAppliedFolder(const std::string& path) const {
    return std::filesystem::path(standardizedPath(path)).parent_path().string() ==
           standardizedPath(appliedWallpaperDirectoryPath);
}

DesktopPictureOwnership DesktopPictureOwnership::recordingVisibleDesktops(
    const std::vector<std::optional<std::string>>& pictures) const {
    if (!isWallpaperSettingsFrontmost) return *this;
    DesktopPictureOwnership updated = *this;
    for (const auto& picture : pictures) {
        if (!picture) {
            updated.chosenPictures.insert(std::nullopt);
        } else if (!liesInAppliedFolder(*picture)) {
            updated.chosenPictures.insert(standardizedPath(*picture));
        }
    }
    return updated;
}

bool DesktopPictureOwnership::shouldRepaint(const std::optional<std::string>& shown,
                                            const std::string& standardizedTarget) const {
    if (shown && liesInAppliedFolder(*shown)) return standardizedPath(*shown) != standardizedTarget;
    const std::optional<std::string> key = shown ? std::optional(standardizedPath(*shown)) : std::nullopt;
    return claimsEveryDesktop && !chosenPictures.contains(key);
}

}  // namespace ovra
