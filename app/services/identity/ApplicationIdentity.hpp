#pragma once
// Who Ovra is to the desktop: one reverse-DNS id names its desktop entry, its
// icons, its AppStream metadata, its autostart entry and its name on the
// session bus. The id, the version and the build number come from the build
// (the top-level CMakeLists.txt declares them once).

#include <QString>

namespace ovra::ApplicationIdentity {

// "app.ovra.Ovra".
QString id();
// The desktop entry's file name: id() + ".desktop".
QString desktopEntryName();
// The theme icon of the application, and the monochrome one of the tray.
QString iconName();
QString symbolicIconName();
// The object path of the single-instance interface on the session bus
// ("/app/ovra/Ovra").
QString objectPath();

// The version ("0.1.0") and the build number ("1").
QString version();
QString buildNumber();

// The desktop entry name that versions before the id used ("ovra.desktop");
// an autostart entry under it is moved to desktopEntryName().
QString legacyDesktopEntryName();

}  // namespace ovra::ApplicationIdentity
