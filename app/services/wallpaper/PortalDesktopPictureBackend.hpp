#pragma once
// The desktop portal's wallpaper interface: one global picture, handed over
// as an open file. The portal cannot be asked what is shown, so nothing is
// re-applied through it.

#include <QDBusConnection>

#include <optional>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra {

class PortalDesktopPictureBackend : public DesktopPictureBackend {
    Q_OBJECT

public:
    // A preview dialog may be shown to the user before the answer comes.
    static constexpr int defaultResponseTimeoutMs = 60000;

    // The portal's own interface list is read only when it matters.
    static constexpr int introspectionTimeoutMs = 3000;

    explicit PortalDesktopPictureBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                                         int responseTimeoutMs = defaultResponseTimeoutMs, QObject* parent = nullptr);

    // A portal chosen without asking it first: before its first picture it
    // reads (asynchronously, once) whether it offers the wallpaper interface;
    // without it every picture fails with DesktopPictureUnavailableError.
    void checkInterfaceBeforeUse() {
        interfaceOffered_.reset();
        checksInterface_ = true;
    }

    QString name() const override { return QStringLiteral("portal"); }
    bool reportsPictures() const override { return false; }
    QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) override;
    QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) override;

    // "/org/freedesktop/portal/desktop/request/<sender>/<token>", the
    // sender being our unique bus name without ":" and with "." as "_".
    static QString requestPath(const QString& uniqueName, const QString& token);

private:
    QFuture<bool> interfaceOffered();
    QFuture<std::vector<DesktopWriteOutcome>> setPictureNow(const QString& path, const QStringList& ids);

    bool checksInterface_ = false;
    std::optional<bool> interfaceOffered_;
    QDBusConnection connection_;
    int responseTimeoutMs_;
    quint64 nextToken_ = 0;
};

}  // namespace ovra
