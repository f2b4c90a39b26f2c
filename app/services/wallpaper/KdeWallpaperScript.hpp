#pragma once
// The scripts that Plasma's shell runs to read and to set desktop pictures.
// Every outside value enters a script only as a JSON literal, so a path with
// quotes, backslashes or line breaks can neither break the script nor add
// code to it.

#include <QString>
#include <QStringList>

#include <vector>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra::KdeWallpaperScript {

// Prints a JSON array of {id, screen, activity, image} for every desktop
// containment, only those of the current activity when `currentOnly`.
QString listing(bool currentOnly);

// Sets the image plugin with the picture on the containments with the given
// ids and prints a JSON array of {id, ok, error} for each one found.
QString setting(const QString& pictureUri, const QStringList& containmentIds);

// Reads the printed output of `listing`; throws DesktopPictureError(refused)
// when it is not the expected JSON.
std::vector<DesktopPicture> parseListing(const QString& output);

// Reads the printed output of `setting`.
std::vector<DesktopWriteOutcome> parseSetting(const QString& output);

}  // namespace ovra::KdeWallpaperScript
