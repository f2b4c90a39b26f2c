#pragma once
// One asynchronous D-Bus method call whose reply arrives as a future, so that
// no desktop call ever blocks the GUI thread.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFuture>

namespace ovra {

// The reply message. An error reply fails the future with
// DesktopPictureError: timedOut for a missing reply, refused otherwise (the
// bus's error text as detail).
QFuture<QDBusMessage> desktopBusCall(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs,
                                     QObject* context);

}  // namespace ovra
