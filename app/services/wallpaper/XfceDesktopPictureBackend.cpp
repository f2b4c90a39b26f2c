#include "services/wallpaper/XfceDesktopPictureBackend.hpp"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <map>
#include <set>

#include <xcb/xcb.h>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/DesktopBusCall.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

namespace {

const QString service = QStringLiteral("org.xfce.Xfconf");
const QString objectPath = QStringLiteral("/org/xfce/Xfconf");
const QString interface = QStringLiteral("org.xfce.Xfconf");
const QString channel = QStringLiteral("xfce4-desktop");

// "/backdrop/screen0/monitorHDMI-1/workspace2/last-image"
const QRegularExpression& imageKeyPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^/backdrop/screen(\\d+)/monitor([^/]+)/workspace(\\d+)/last-image$"));
    return pattern;
}

QString propertyOfId(const QString& id) { return id.startsWith(QLatin1String("xfce:")) ? id.mid(5) : QString(); }

int currentWorkspaceFromX11() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return 0;
    xcb_connection_t* c = x11->connection();
    const char name[] = "_NET_CURRENT_DESKTOP";
    auto atomReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atomReply) return 0;
    const xcb_atom_t atom = atomReply->atom;
    free(atomReply);
    if (atom == XCB_ATOM_NONE) return 0;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return 0;
    auto reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    int workspace = 0;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        workspace = int(*static_cast<const uint32_t*>(xcb_get_property_value(reply)));
    }
    free(reply);
    return workspace;
}

QVariant plainValue(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusVariant>()) return value.value<QDBusVariant>().variant();
    return value;
}

QVariantMap propertiesFromReply(const QDBusMessage& reply) {
    QVariantMap properties;
    if (reply.arguments().isEmpty()) return properties;
    const QVariant first = reply.arguments().first();
    if (first.userType() == qMetaTypeId<QDBusArgument>()) {
        first.value<QDBusArgument>() >> properties;
    } else {
        properties = first.toMap();
    }
    for (auto it = properties.begin(); it != properties.end(); ++it) it.value() = plainValue(it.value());
    return properties;
}

}  // namespace

XfceDesktopPictureBackend::Environment XfceDesktopPictureBackend::liveEnvironment() {
    return {currentWorkspaceFromX11, [] {
                QStringList names;
                for (QScreen* screen : QGuiApplication::screens()) names << screen->name();
                return names;
            }};
}

XfceDesktopPictureBackend::XfceDesktopPictureBackend(QDBusConnection connection, Environment environment,
                                                     QObject* parent)
    : DesktopPictureBackend(parent), connection_(std::move(connection)), environment_(std::move(environment)) {}

void XfceDesktopPictureBackend::subscribe() {
    // Once xfconfd has answered: it is running then, so the bus knows which
    // connection speaks for the settings service and only its changes count.
    if (subscribed_) return;
    subscribed_ = connection_.connect(service, objectPath, interface, QStringLiteral("PropertyChanged"), this,
                                      SLOT(propertyChanged(QString, QString, QDBusVariant)));
}

void XfceDesktopPictureBackend::propertyChanged(const QString& changedChannel, const QString& property,
                                                const QDBusVariant& value) {
    if (changedChannel != channel || !imageKeyPattern().match(property).hasMatch()) return;
    emit desktopsChanged(QStringLiteral("xfce:") + property, value.variant().toString());
}

QFuture<std::vector<DesktopPicture>> XfceDesktopPictureBackend::desktops(DesktopScope scope) {
    auto call = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("GetAllProperties"));
    call << channel << QStringLiteral("/backdrop");
    const int current = environment_.currentWorkspace ? environment_.currentWorkspace() : 0;
    const QStringList monitors = environment_.monitorNames ? environment_.monitorNames() : QStringList();
    auto listed = desktopBusCall(connection_, call, callTimeoutMs, this);
    // A channel without any property answers with an error: a fresh profile.
    auto promise = async::startedPromise<std::vector<DesktopPicture>>();
    auto future = promise->future();
    async::whenFinished(
        listed, this, [this, promise, scope, current, monitors, fresh = freshKeys_](QFuture<QDBusMessage> done) {
            QVariantMap properties;
            bool answered = true;
            try {
                properties = propertiesFromReply(async::take(done));
                subscribe();
            } catch (const DesktopPictureError& error) {
                // "PropertyNotFound" and "ChannelNotFound" mean nothing stored yet.
                answered = error.detail().contains(QLatin1String("NotFound"));
                if (!answered) {
                    promise->setException(std::current_exception());
                    promise->finish();
                    return;
                }
            }
            const bool singleWorkspace = properties.value(QStringLiteral("/backdrop/single-workspace-mode")).toBool();
            const int singleNumber = properties.value(QStringLiteral("/backdrop/single-workspace-number")).toInt();

            std::vector<DesktopPicture> desktops;
            for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
                const auto match = imageKeyPattern().match(it.key());
                if (!match.hasMatch()) continue;
                const int workspace = match.captured(3).toInt();
                if (singleWorkspace && workspace != singleNumber) continue;
                if (!singleWorkspace && scope == DesktopScope::currentDesktop && workspace != current) continue;
                DesktopPicture desktop{QStringLiteral("xfce:") + it.key(), match.captured(2), match.captured(3),
                                       std::nullopt};
                const QString image = it.value().toString();
                if (!image.isEmpty()) desktop.picturePath = image;
                desktops.push_back(desktop);
            }
            bool anyImageKey = false;
            for (auto it = properties.cbegin(); it != properties.cend() && !anyImageKey; ++it) {
                anyImageKey = imageKeyPattern().match(it.key()).hasMatch();
            }
            if (!anyImageKey) {
                // Fresh profile: the keys xfdesktop reads for the current workspace.
                const int workspace = singleWorkspace ? singleNumber : current;
                for (const auto& monitor : monitors) {
                    const QString key = QStringLiteral("/backdrop/screen0/monitor%1/workspace%2/last-image")
                                            .arg(monitor)
                                            .arg(workspace);
                    desktops.push_back(
                        {QStringLiteral("xfce:") + key, monitor, QString::number(workspace), std::nullopt});
                    fresh->insert(key);
                }
            }
            promise->addResult(desktops);
            promise->finish();
        });
    return future;
}

QFuture<std::vector<DesktopWriteOutcome>> XfceDesktopPictureBackend::setPicture(const QString& path,
                                                                                const QStringList& ids) {
    using Result = std::vector<DesktopWriteOutcome>;
    if (auto refused = unreadablePicture(path)) return *refused;
    struct Pending {
        Result outcomes;
        int remaining = 0;
    };
    auto state = std::make_shared<Pending>();
    auto promise = async::startedPromise<Result>();
    auto future = promise->future();
    QStringList properties;
    for (const auto& id : ids) {
        if (imageKeyPattern().match(propertyOfId(id)).hasMatch()) properties << propertyOfId(id);
    }
    if (properties.isEmpty()) {
        promise->addResult(Result{});
        promise->finish();
        return future;
    }
    state->outcomes.resize(properties.size());
    state->remaining = int(properties.size());
    for (int i = 0; i < properties.size(); ++i) {
        const QString property = properties[i];
        state->outcomes[i].id = QStringLiteral("xfce:") + property;
        auto call = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("SetProperty"));
        call << channel << property << QVariant::fromValue(QDBusVariant(path));
        // A key made for a fresh profile gets xfdesktop's zoomed style.
        if (freshKeys_->remove(property)) {
            QString style = property;
            style.replace(QLatin1String("/last-image"), QLatin1String("/image-style"));
            auto styleCall =
                QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("SetProperty"));
            styleCall << channel << style << QVariant::fromValue(QDBusVariant(zoomedImageStyle));
            desktopBusCall(connection_, styleCall, callTimeoutMs, this);
        }
        async::whenFinished(desktopBusCall(connection_, call, callTimeoutMs, this), this,
                            [state, promise, i](QFuture<QDBusMessage> done) {
                                try {
                                    async::take(done);
                                    state->outcomes[i].written = true;
                                } catch (const DesktopPictureError& e) {
                                    state->outcomes[i].error = QString::fromUtf8(e.what());
                                    state->outcomes[i].timedOut = e.kind() == DesktopPictureError::Kind::timedOut;
                                } catch (const std::exception& e) {
                                    state->outcomes[i].error = QString::fromUtf8(e.what());
                                }
                                if (--state->remaining == 0) {
                                    promise->addResult(state->outcomes);
                                    promise->finish();
                                }
                            });
    }
    return future;
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_XfceDesktopPictureBackend.cpp"
