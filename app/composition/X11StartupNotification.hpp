#pragma once
// X11 startup notification: a launcher that started Ovra with
// DESKTOP_STARTUP_ID shows a busy cursor until a client says that startup is
// complete. Qt says so for the startup of the process itself; when a later
// launch hands its startup over to the running Ovra, the running one says it.

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

namespace ovra::X11StartupNotification {

// The message that completes the startup `startupId`.
QByteArray removeMessage(const QString& startupId);

// Sends removeMessage(startupId) to the root window of `screen` on
// `connection`, as the startup-notification protocol asks.
void send(xcb_connection_t* connection, xcb_screen_t* screen, const QString& startupId);

// The same on this application's X11 connection; nothing off X11 or for an
// empty id.
void complete(const QString& startupId);

}  // namespace ovra::X11StartupNotification
