#include "services/wallpaper/PortalDesktopPictureBackend.hpp"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include "services/wallpaper/AsyncSteps.hpp"
#include "services/wallpaper/DesktopBusCall.hpp"
#include "services/wallpaper/WallpaperErrors.hpp"

namespace ovra {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalId = QStringLiteral("portal");

// Waits for the Response signal of one request and settles the promise once.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    PortalRequest(std::shared_ptr<QPromise<std::vector<DesktopWriteOutcome>>> promise, QObject* parent)
        : QObject(parent), promise_(std::move(promise)) {}

    void settle(std::exception_ptr error, bool written) {
        if (done_) return;
        done_ = true;
        if (error) {
            promise_->setException(error);
        } else {
            promise_->addResult(std::vector<DesktopWriteOutcome>{{portalId, written, {}}});
        }
        promise_->finish();
        deleteLater();
    }

public slots:
    void response(uint code, const QVariantMap&) {
        if (code == 0) {
            settle(nullptr, true);
        } else {
            settle(std::make_exception_ptr(DesktopPictureError(DesktopPictureError::Kind::declined,
                                                               QStringLiteral("response %1").arg(code))),
                   false);
        }
    }

private:
    std::shared_ptr<QPromise<std::vector<DesktopWriteOutcome>>> promise_;
    bool done_ = false;
};

}  // namespace

PortalDesktopPictureBackend::PortalDesktopPictureBackend(QDBusConnection connection, int responseTimeoutMs,
                                                         QObject* parent)
    : DesktopPictureBackend(parent), connection_(std::move(connection)), responseTimeoutMs_(responseTimeoutMs) {}

QString PortalDesktopPictureBackend::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QFuture<std::vector<DesktopPicture>> PortalDesktopPictureBackend::desktops(DesktopScope) {
    // One global picture, and what it shows cannot be read.
    return async::ready(std::vector<DesktopPicture>{{portalId, {}, {}, std::nullopt}});
}

QFuture<bool> PortalDesktopPictureBackend::interfaceOffered() {
    if (!checksInterface_) return async::ready(true);
    if (interfaceOffered_) return async::ready(*interfaceOffered_);
    auto call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    return async::mapped(
        desktopBusCall(connection_, call, introspectionTimeoutMs, this), this, [this](const QDBusMessage& reply) {
            const auto arguments = reply.arguments();
            const bool offered = !arguments.isEmpty() && arguments.first().toString().contains(
                                                             QLatin1String("\"org.freedesktop.portal.Wallpaper\""));
            interfaceOffered_ = offered;
            return offered;
        });
}

QFuture<std::vector<DesktopWriteOutcome>> PortalDesktopPictureBackend::setPicture(const QString& path,
                                                                                  const QStringList& ids) {
    using Result = std::vector<DesktopWriteOutcome>;
    if (!checksInterface_ || interfaceOffered_.value_or(false)) return setPictureNow(path, ids);
    if (interfaceOffered_) return async::failed<Result>(std::make_exception_ptr(DesktopPictureUnavailableError()));
    auto promise = async::startedPromise<Result>();
    auto future = promise->future();
    async::whenFinished(interfaceOffered(), this, [this, promise, path, ids](QFuture<bool> checked) {
        bool offered = false;
        try {
            offered = async::take(checked);
        } catch (...) {
            // No answer at all: no portal to set a picture through.
        }
        if (!offered) {
            promise->setException(std::make_exception_ptr(DesktopPictureUnavailableError()));
            promise->finish();
            return;
        }
        async::whenFinished(setPictureNow(path, ids), this, [promise](QFuture<Result> done) {
            try {
                promise->addResult(async::take(done));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    });
    return future;
}

QFuture<std::vector<DesktopWriteOutcome>> PortalDesktopPictureBackend::setPictureNow(const QString& path,
                                                                                     const QStringList& ids) {
    using Result = std::vector<DesktopWriteOutcome>;
    if (auto refused = unreadablePicture(path)) return *refused;
    if (!ids.contains(portalId)) return async::ready(Result{});

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return async::failed<Result>(
            std::make_exception_ptr(DesktopPictureError(DesktopPictureError::Kind::fileMissing, path)));
    }
    QDBusUnixFileDescriptor descriptor(fd);  // keeps its own duplicate
    ::close(fd);

    auto promise = async::startedPromise<Result>();
    auto future = promise->future();
    auto* request = new PortalRequest(promise, this);

    // Subscribe to the answer before asking, so it cannot be missed.
    const QString token = QStringLiteral("ovra%1_%2").arg(QCoreApplication::applicationPid()).arg(++nextToken_);
    const QString handle = requestPath(connection_.baseService(), token);
    connection_.connect(portalService, handle, QStringLiteral("org.freedesktop.portal.Request"),
                        QStringLiteral("Response"), request, SLOT(response(uint, QVariantMap)));

    auto* timer = new QTimer(request);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, request, [request] {
        request->settle(std::make_exception_ptr(DesktopPictureError(DesktopPictureError::Kind::timedOut)), false);
    });
    timer->start(responseTimeoutMs_);

    auto call =
        QDBusMessage::createMethodCall(portalService, portalPath, QStringLiteral("org.freedesktop.portal.Wallpaper"),
                                       QStringLiteral("SetWallpaperFile"));
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("show-preview"), false},
                        {QStringLiteral("set-on"), QStringLiteral("background")}};
    call << QString() << QVariant::fromValue(descriptor) << options;
    QPointer<PortalRequest> guarded(request);
    QDBusConnection connection = connection_;
    async::whenFinished(desktopBusCall(connection_, call, responseTimeoutMs_, this), this,
                        [guarded, connection, handle](QFuture<QDBusMessage> done) mutable {
                            if (!guarded) return;
                            try {
                                const auto reply = async::take(done);
                                // Older portals answer with another handle path.
                                const auto arguments = reply.arguments();
                                const QString answered =
                                    arguments.isEmpty() ? QString() : arguments.first().value<QDBusObjectPath>().path();
                                if (!answered.isEmpty() && answered != handle) {
                                    connection.connect(
                                        portalService, answered, QStringLiteral("org.freedesktop.portal.Request"),
                                        QStringLiteral("Response"), guarded.data(), SLOT(response(uint, QVariantMap)));
                                }
                                // The handle is not success: only the response is.
                            } catch (...) {
                                guarded->settle(std::current_exception(), false);
                            }
                        });
    return future;
}

}  // namespace ovra

#include "PortalDesktopPictureBackend.moc"
