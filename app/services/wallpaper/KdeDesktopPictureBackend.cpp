#include "services/wallpaper/KdeDesktopPictureBackend.hpp"

#include <QUrl>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/DesktopBusCall.hpp"
#include "services/wallpaper/KdeWallpaperScript.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

KdeDesktopPictureBackend::KdeDesktopPictureBackend(QDBusConnection connection, QObject* parent)
    : DesktopPictureBackend(parent), connection_(std::move(connection)) {
    // A switch of activity shows other containments, which may need the picture.
    connection_.connect(QStringLiteral("org.kde.ActivityManager"), QStringLiteral("/ActivityManager/Activities"),
                        QStringLiteral("org.kde.ActivityManager.Activities"), QStringLiteral("CurrentActivityChanged"),
                        this, SLOT(currentActivityChanged(QString)));
}

void KdeDesktopPictureBackend::currentActivityChanged(const QString&) { emit desktopsChanged({}, {}); }

QFuture<QString> KdeDesktopPictureBackend::evaluate(const QString& script) {
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                               QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << script;
    return async::mapped(desktopBusCall(connection_, call, callTimeoutMs, this), this, [](const QDBusMessage& reply) {
        const auto arguments = reply.arguments();
        return arguments.isEmpty() ? QString() : arguments.first().toString();
    });
}

QFuture<std::vector<DesktopPicture>> KdeDesktopPictureBackend::desktops(DesktopScope scope) {
    return async::mapped(evaluate(KdeWallpaperScript::listing(scope == DesktopScope::currentDesktop)), this,
                         &KdeWallpaperScript::parseListing);
}

QFuture<std::vector<DesktopWriteOutcome>> KdeDesktopPictureBackend::setPicture(const QString& path,
                                                                               const QStringList& ids) {
    if (auto refused = unreadablePicture(path)) return *refused;
    QStringList containments;
    for (const auto& id : ids) {
        if (id.startsWith(QLatin1String("kde:"))) containments << id.mid(4);
    }
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    return async::mapped(evaluate(KdeWallpaperScript::setting(uri, containments)), this,
                         &KdeWallpaperScript::parseSetting);
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_KdeDesktopPictureBackend.cpp"
