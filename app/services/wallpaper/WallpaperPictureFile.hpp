#pragma once
// Writing prepared pictures into the applied folder: the unchanged copy and
// the encoded JPEG, both atomic and durable: a picture reaches the disk
// before it takes its name, so a crash never leaves a desktop pointing at an
// empty file. Writing blocks on the disk: call it off the GUI thread.

#include <QImage>
#include <QString>

#include "wallpaper/Calendar.hpp"

namespace ovra::WallpaperPictureFile {

inline constexpr int jpegQuality = 92;

// The format the bytes of a file really are, "jpg" or "png"; empty for any
// other format. File names lie: the image cache names every file ".img".
QString sniffedExtension(const QString& path);

// True when the file carries an orientation other than upright, so that
// desktops would show it differently from one another.
bool hasOrientation(const QString& path);

// An unchanged copy in the folder named with the given extension, written
// atomically, its modification date set to `stagedAt`. Throws
// std::system_error when the copy fails; a copy whose date cannot be set
// stays with the source's date.
QString stageCopy(const QString& source, const QString& folder, const QString& extension, Instant stagedAt);

// The image as a JPEG of quality 92 in a new file of the folder, written
// atomically; empty when encoding or writing failed. Folder creation errors
// are thrown (std::system_error).
QString writeJpeg(const QImage& image, const QString& folder);

// Called with the hidden file's path once its bytes have reached the disk,
// just before it is renamed into place (for tests; none by default).
using FlushObserver = void (*)(const QString& partialPath);
void setFlushObserver(FlushObserver observer);

}  // namespace ovra::WallpaperPictureFile
