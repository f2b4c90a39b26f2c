#pragma once
// Which desktops the application may repaint with its picture. Pure: paths
// are plain strings, desktops any value.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ovra {

struct DesktopPictureOwnership {
    std::string appliedWallpaperDirectoryPath;  // standardized
    bool claimsEveryDesktop = false;
    // Pictures the user chose; an absent element stands for a desktop that
    // reported no picture.
    std::set<std::optional<std::string>> chosenPictures;
    bool isWallpaperSettingsFrontmost = false;

    bool operator==(const DesktopPictureOwnership&) const = default;

    // The path with "." and ".." resolved and no trailing separator.
    static std::string standardizedPath(const std::string& path);

    // Whether the picture's folder is the applied folder.
    bool liesInAppliedFolder(const std::string& path) const;

    // While the settings are frontmost, the pictures outside the applied
    // folder (and absent ones) join `chosenPictures`; otherwise unchanged.
    DesktopPictureOwnership recordingVisibleDesktops(const std::vector<std::optional<std::string>>& pictures) const;

    // The desktops to set `picture` on, in list order: those showing an
    // older picture of the applied folder, and, while every desktop is
    // claimed, the others except those showing a chosen picture.
    template <class Desktop>
    std::vector<Desktop> desktopsToRepaint(const std::vector<std::pair<Desktop, std::optional<std::string>>>& desktops,
                                           const std::string& picture) const {
        std::vector<Desktop> result;
        const std::string target = standardizedPath(picture);
        for (const auto& [desktop, shown] : desktops) {
            if (shouldRepaint(shown, target)) result.push_back(desktop);
        }
        return result;
    }

private:
    bool shouldRepaint(const std::optional<std::string>& shown, const std::string& standardizedTarget) const;
};

}  // namespace ovra
