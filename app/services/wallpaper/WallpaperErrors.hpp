#pragma once
// The errors of preparing and setting a desktop picture. The string table
// turns each into a sentence in the user's language; their what() texts are
// for logs only.

#include <QString>

#include <exception>
#include <string>

namespace ovra {

// The crop renderer could not use the image or cut the chosen area.
class WallpaperCropError : public std::exception {
public:
    enum class Kind { croppingFailed, invalidImageData };
    explicit WallpaperCropError(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override {
        return kind_ == Kind::croppingFailed ? "wallpaper crop: cropping failed" : "wallpaper crop: invalid image data";
    }

private:
    Kind kind_;
};

// The mat renderer could not compose the matted picture.
class WallpaperMatError : public std::exception {
public:
    enum class Kind { renderingFailed };
    explicit WallpaperMatError(Kind kind = Kind::renderingFailed) : kind_(kind) {}
    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return "wallpaper mat: rendering failed"; }

private:
    Kind kind_;
};

// No desktop backend of this session can set the desktop picture.
class DesktopPictureUnavailableError : public std::exception {
public:
    const char* what() const noexcept override { return "no desktop picture backend in this session"; }
};

// Setting the prepared picture on the desktops failed. Success means at
// least one desktop setting was written; everything else is one of these.
// (No backend at all is DesktopPictureUnavailableError.)
class DesktopPictureError : public std::exception {
public:
    enum class Kind {
        noDesktops,   // the backend found no desktop to set
        fileMissing,  // the picture file is gone or unreadable
        refused,      // every desktop refused the picture
        declined,     // the portal's request ended with a response other than 0
        timedOut,     // no answer in time
    };
    DesktopPictureError(Kind kind, const QString& detail = {});
    Kind kind() const { return kind_; }
    // The desktop's own words, for logs.
    const QString& detail() const { return detail_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    Kind kind_;
    QString detail_;
    std::string what_;
};

}  // namespace ovra
