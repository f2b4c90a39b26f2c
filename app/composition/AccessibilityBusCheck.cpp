#include "composition/AccessibilityBusCheck.hpp"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QVariantMap>

namespace ovra {

void AccessibilityBusCheck::start() {
    if (qEnvironmentVariableIsSet(forceVariable)) return;
    // Only these platforms start Qt's accessibility bridge.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage get =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get << QStringLiteral("org.a11y.Status");
    // Without an owner the bus answers at once that there is none; a bus
    // launcher that is only activatable is not started for this question
    // (Qt waits for it to appear, as before).
    get.setAutoStartService(false);
    call_ = bus.asyncCall(get, answerTimeoutMs);
}

std::optional<AccessibilityBusCheck::Answer> AccessibilityBusCheck::settle() {
    if (!call_) return std::nullopt;
    call_->waitForFinished();
    const QDBusMessage reply = call_->reply();
    call_.reset();
    Answer answer = Answer::disabled;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut)
            answer = Answer::silent;
        else if (error == QDBusError::ServiceUnknown ||
                 reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            answer = Answer::noBus;
        else
            answer = Answer::disabled;  // an answer all the same: Qt's reads come back at once too
    } else if (!reply.arguments().isEmpty()) {
        const QVariantMap status = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        answer = status.value(QStringLiteral("IsEnabled")).toBool() ||
                         status.value(QStringLiteral("ScreenReaderEnabled")).toBool()
                     ? Answer::enabled
                     : Answer::disabled;
    }
    if (skipsQtStatusReads(answer)) qputenv(forceVariable, "1");
    return answer;
}

}  // namespace ovra
