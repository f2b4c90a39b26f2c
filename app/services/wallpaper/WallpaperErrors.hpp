#pragma once
// The small error types of the wallpaper path. Each carries a kind; the
// bilingual messages for them are in WallpaperApplyMessages.

#include <QString>

#include <stdexcept>

namespace ovra {

// The wallpaper-sized image could not be read, or the crop or its encoding
// failed.
class CropError : public std::runtime_error {
public:
    enum class Kind { invalidImageData, croppingFailed };
    explicit CropError(Kind kind);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The matted picture could not be composed or encoded.
class MatError : public std::runtime_error {
public:
    enum class Kind { renderingFailed };
    explicit MatError(Kind kind = Kind::renderingFailed);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Setting the prepared picture on the desktops failed. Success means at
// least one desktop setting was written; everything else is one of these.
class DesktopPictureError : public std::runtime_error {
public:
    enum class Kind {
        unsupportedDesktop,  // no backend for this desktop environment
        noDesktops,          // the backend found no desktop to set
        fileMissing,         // the picture file is gone or unreadable
        refused,             // every desktop refused the picture
        declined,            // the portal's request ended with a response other than 0
        timedOut,            // no answer in time
    };
    DesktopPictureError(Kind kind, const QString& detail = {});
    Kind kind() const { return kind_; }
    const QString& detail() const { return detail_; }

private:
    Kind kind_;
    QString detail_;
};

// A file operation of the wallpaper path failed (folder creation, copy,
// write). Its text is shown as it is, in both languages.
class WallpaperFileError : public std::runtime_error {
public:
    explicit WallpaperFileError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

}  // namespace ovra
