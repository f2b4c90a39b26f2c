#pragma once
// Which backend sets the desktop picture, by what the session says about
// its desktop environment.

#include <QDBusConnection>
#include <QString>

#include <memory>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra {

enum class DesktopBackendKind { gnome, kde, xfce, portal, none };

// What decides the choice; gathered from the session by `live()`.
struct DesktopEnvironmentFacts {
    QString currentDesktop;             // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    bool insideFlatpak = false;         // "/.flatpak-info" exists
    bool gnomeSchemaInstalled = false;  // read only on a GNOME-like desktop
    bool plasmaShellOnBus = false;      // "org.kde.plasmashell" has an owner
    bool xfconfActivatable = false;     // "org.xfce.Xfconf" owned or activatable
    bool portalHasWallpaper = false;    // the portal offers "org.freedesktop.portal.Wallpaper"

    // Every fact but the portal's, which `live()` never asks for (it stays
    // false): only the bus daemon is asked, never a desktop service.
    static DesktopEnvironmentFacts live(const QDBusConnection& bus = QDBusConnection::sessionBus());
};

// Inside Flatpak only the portal (GSettings there would write the sandbox's
// own file). Otherwise the environment named in XDG_CURRENT_DESKTOP when its
// service is there, else the portal when it has the wallpaper interface,
// else none: an error for every apply, never a silent success.
DesktopBackendKind selectDesktopBackend(const DesktopEnvironmentFacts& facts);

// The backend of that kind; null for none.
std::unique_ptr<DesktopPictureBackend> makeDesktopPictureBackend(
    DesktopBackendKind kind, const QDBusConnection& bus = QDBusConnection::sessionBus());

// The backend of this session, chosen without waiting on any desktop
// service: where the portal would be chosen if it offered the wallpaper
// interface, it is taken and asks about the interface on its first picture
// (failing with DesktopPictureUnavailableError without it).
std::unique_ptr<DesktopPictureBackend> makeSessionDesktopPictureBackend(
    const QDBusConnection& bus = QDBusConnection::sessionBus());

}  // namespace ovra
