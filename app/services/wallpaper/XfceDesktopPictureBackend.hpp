#pragma once
// XFCE: the desktop's settings channel in xfconf, on the session bus. One
// "last-image" key per monitor and workspace.

#include <QDBusConnection>
#include <QDBusVariant>

#include <QSet>

#include <functional>
#include <memory>

#include "services/wallpaper/DesktopPictureBackend.hpp"

namespace ovra {

class XfceDesktopPictureBackend : public DesktopPictureBackend {
    Q_OBJECT

public:
    static constexpr int callTimeoutMs = 5000;
    // xfdesktop's "zoomed" picture style.
    static constexpr int zoomedImageStyle = 5;

    struct Environment {
        std::function<int()> currentWorkspace;      // from 0
        std::function<QStringList()> monitorNames;  // connector names, for a fresh profile
    };
    // The workspace from the X root window's _NET_CURRENT_DESKTOP (0 without
    // X11) and the connected screens' names.
    static Environment liveEnvironment();

    explicit XfceDesktopPictureBackend(QDBusConnection connection = QDBusConnection::sessionBus(),
                                       Environment environment = liveEnvironment(), QObject* parent = nullptr);

    QString name() const override { return QStringLiteral("xfce"); }
    QFuture<std::vector<DesktopPicture>> desktops(DesktopScope scope) override;
    QFuture<std::vector<DesktopWriteOutcome>> setPicture(const QString& path, const QStringList& ids) override;

private slots:
    void propertyChanged(const QString& channel, const QString& property, const QDBusVariant& value);

private:
    void subscribe();

    QDBusConnection connection_;
    bool subscribed_ = false;
    Environment environment_;
    // Keys offered for a fresh profile: they get the zoomed style when set.
    std::shared_ptr<QSet<QString>> freshKeys_ = std::make_shared<QSet<QString>>();
};

}  // namespace ovra
