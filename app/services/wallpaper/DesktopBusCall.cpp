#include "services/wallpaper/DesktopBusCall.hpp"

#include <QDBusError>
#include <QDBusPendingCallWatcher>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

QFuture<QDBusMessage> desktopBusCall(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs,
                                     QObject* context) {
    auto promise = async::startedPromise<QDBusMessage>();
    auto future = promise->future();
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [promise, watcher] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const QDBusError error = watcher->error();
            const bool noAnswer = error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
                                  error.type() == QDBusError::TimedOut;
            promise->setException(std::make_exception_ptr(
                DesktopPictureError(noAnswer ? DesktopPictureError::Kind::timedOut : DesktopPictureError::Kind::refused,
                                    error.name() + QStringLiteral(": ") + error.message())));
        } else {
            promise->addResult(reply);
        }
        promise->finish();
    });
    return future;
}

}  // namespace ovra
