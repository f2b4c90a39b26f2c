#pragma once
// How a desktop environment is told which picture to show. One implementation
// per environment; the coordinator only sees this interface.

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ovra {

// Which desktops an apply writes: every workspace or activity, or only the
// current one.
enum class DesktopScope { allDesktops, currentDesktop };

// One desktop as the environment reports it. The id names it for the
// backend: "gnome", "kde:<containment>", "xfce:<property path>", "portal".
struct DesktopPicture {
    QString id;
    QString screen;                      // connector or screen number; empty where the setting is global
    QString workspace;                   // workspace number or activity id; empty where global
    std::optional<QString> picturePath;  // what it shows; none when unknown or unset

    bool operator==(const DesktopPicture&) const = default;
};

// What became of one desktop in a write.
struct DesktopWriteOutcome {
    QString id;
    bool written = false;
    QString error;          // why not, when not written
    bool timedOut = false;  // not written because the desktop did not answer in time

    bool operator==(const DesktopWriteOutcome&) const = default;
};

class DesktopPictureBackend : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // "gnome", "kde", "xfce" or "portal".
    virtual QString name() const = 0;

    // Whether `desktops` reports the pictures shown. Without that there is
    // nothing to re-apply or to protect.
    virtual bool reportsPictures() const { return true; }

    // The desktops in scope, with their pictures where known. Fails with
    // DesktopPictureError when the environment cannot be asked.
    virtual QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) = 0;

    // Writes the picture on the given desktops, one outcome per id. Checks
    // first that the file exists and is readable (DesktopPictureError
    // fileMissing otherwise).
    virtual QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) = 0;

protected:
    // A failed future (DesktopPictureError fileMissing) when the path is not
    // an existing, readable regular file; none when it is.
    static std::optional<QFuture<std::vector<DesktopWriteOutcome>>> unreadablePicture(const QString& path);

signals:
    // A desktop's picture changed, or a desktop appeared or went away. `id`
    // and `path` name the desktop and its new picture where the
    // environment says so; both are empty otherwise.
    void desktopsChanged(const QString& id, const QString& path);
};

// True when the path names an existing, readable regular file.
bool isReadablePictureFile(const QString& path);

}  // namespace ovra
