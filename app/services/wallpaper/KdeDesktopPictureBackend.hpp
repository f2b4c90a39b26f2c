#pragma once
// KDE Plasma: the shell's scripting interface on the session bus. One
// containment per screen and activity; "current desktop" is the current
// activity, which the virtual desktops share.

#include <QDBusConnection>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra {

class KdeDesktopPictureBackend : public DesktopPictureBackend {
    Q_OBJECT

public:
    static constexpr int callTimeoutMs = 10000;

    explicit KdeDesktopPictureBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                                      QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("kde"); }
    QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) override;
    QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) override;

private slots:
    void currentActivityChanged(const QString& activity);

private:
    QFuture<QString> evaluate(const QString& script);

    QDBusConnection connection_;
};

}  // namespace ovra
