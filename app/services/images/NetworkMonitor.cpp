#include "services/images/NetworkMonitor.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QNetworkInformation>

#include "services/images/NetlinkNetworkPathSource.hpp"

namespace ovra {

// ----- path from NetworkManager -----------------------------------------------

namespace {

// Loading any network-information backend loads every backend plugin there
// is, the glib one included: NetworkManager is looked for on the system bus
// first (as its backend does), and without it nothing is loaded.
bool networkManagerIsRunning() {
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    const QDBusConnectionInterface* interface = bus.interface();
    return interface && interface->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager")).value();
}

}  // namespace

bool QtNetworkPathSource::start() {
    if (!QNetworkInformation::instance() &&
        (!networkManagerIsRunning() || !QNetworkInformation::loadBackendByName(u"networkmanager"))) {
        return false;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this, &NetworkPathSource::changed);
    connect(information, &QNetworkInformation::isBehindCaptivePortalChanged, this, &NetworkPathSource::changed);
    connect(information, &QNetworkInformation::transportMediumChanged, this, &NetworkPathSource::changed);
    connect(information, &QNetworkInformation::isMeteredChanged, this, &NetworkPathSource::changed);
    return true;
}

NetworkPath QtNetworkPathSource::current() const {
    const QNetworkInformation* information = QNetworkInformation::instance();
    if (!information) return {};
    NetworkPath path;
    path.satisfied = information->reachability() == QNetworkInformation::Reachability::Online;
    path.constrained = !path.satisfied || information->isBehindCaptivePortal();
    path.expensive = (information->supports(QNetworkInformation::Feature::Metered) && information->isMetered()) ||
                     information->transportMedium() == QNetworkInformation::TransportMedium::Cellular;
    return path;
}

// ----- the first source available -------------------------------------------

FallbackNetworkPathSource::FallbackNetworkPathSource(std::unique_ptr<NetworkPathSource> preferred,
                                                     std::unique_ptr<NetworkPathSource> fallback, QObject* parent)
    : NetworkPathSource(parent), preferred_(std::move(preferred)), fallback_(std::move(fallback)) {}

FallbackNetworkPathSource::~FallbackNetworkPathSource() = default;

bool FallbackNetworkPathSource::start() {
    if (active_) return true;
    for (NetworkPathSource* source : {preferred_.get(), fallback_.get()}) {
        if (!source) continue;
        // Connected first: a source may report while it starts.
        connect(source, &NetworkPathSource::changed, this, &NetworkPathSource::changed);
        if (source->start()) {
            active_ = source;
            return true;
        }
        disconnect(source, nullptr, this, nullptr);
    }
    return false;
}

NetworkPath FallbackNetworkPathSource::current() const { return active_ ? active_->current() : NetworkPath{}; }

// ----- power saver from the desktop -------------------------------------------

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.PowerProfileMonitor");
const QString daemonService = QStringLiteral("net.hadess.PowerProfiles");
const QString daemonPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString daemonInterface = QStringLiteral("net.hadess.PowerProfiles");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

DesktopPowerSaverSource::DesktopPowerSaverSource(QObject* parent) : QObject(parent) {
    // Asked once, asynchronously; later changes arrive as signals.
    const auto ask = [this](QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
                            const QString& property, const char* slot, std::function<bool(const QVariant&)> read,
                            std::function<void()> otherwise) {
        if (!bus.isConnected()) {
            if (otherwise) otherwise();
            return;
        }
        bus.connect(service, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this, slot);
        QDBusMessage message =
            QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Get"));
        message << interface << property;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, read, otherwise](QDBusPendingCallWatcher* call) {
                    call->deleteLater();
                    const QDBusPendingReply<QDBusVariant> reply = *call;
                    if (reply.isError()) {
                        if (otherwise) otherwise();
                        return;
                    }
                    std::lock_guard lock(mutex_);
                    enabled_ = read(reply.value().variant());
                });
    };
    const auto daemon = [this, ask] {
        ask(QDBusConnection::systemBus(), daemonService, daemonPath, daemonInterface, QStringLiteral("ActiveProfile"),
            SLOT(daemonPropertiesChanged(QString, QVariantMap, QStringList)),
            [](const QVariant& value) { return value.toString() == QStringLiteral("power-saver"); }, {});
    };
    ask(
        QDBusConnection::sessionBus(), portalService, portalPath, portalInterface,
        QStringLiteral("power-saver-enabled"), SLOT(portalPropertiesChanged(QString, QVariantMap, QStringList)),
        [](const QVariant& value) { return value.toBool(); }, daemon);
}

bool DesktopPowerSaverSource::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void DesktopPowerSaverSource::portalPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                      const QStringList&) {
    if (interface != portalInterface || !changed.contains(QStringLiteral("power-saver-enabled"))) return;
    std::lock_guard lock(mutex_);
    enabled_ = changed.value(QStringLiteral("power-saver-enabled")).toBool();
}

void DesktopPowerSaverSource::daemonPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                      const QStringList&) {
    if (interface != daemonInterface || !changed.contains(QStringLiteral("ActiveProfile"))) return;
    std::lock_guard lock(mutex_);
    enabled_ = changed.value(QStringLiteral("ActiveProfile")).toString() == QStringLiteral("power-saver");
}

// ----- the monitor -----------------------------------------------------------------

NetworkMonitor::NetworkMonitor(std::unique_ptr<NetworkPathSource> source,
                               std::shared_ptr<const PowerSaverSource> powerSaver, QObject* parent)
    : QObject(parent), source_(std::move(source)), powerSaver_(std::move(powerSaver)) {
    coalesce_.setSingleShot(true);
    coalesce_.setInterval(0);
    connect(&coalesce_, &QTimer::timeout, this, &NetworkMonitor::update);
}

std::unique_ptr<NetworkMonitor> NetworkMonitor::makeDefault() {
    return std::make_unique<NetworkMonitor>(
        std::make_unique<FallbackNetworkPathSource>(std::make_unique<QtNetworkPathSource>(),
                                                    std::make_unique<NetlinkNetworkPathSource>()),
        std::make_shared<DesktopPowerSaverSource>());
}

NetworkMonitor::~NetworkMonitor() { stop(); }

void NetworkMonitor::start(std::function<void()> pathDidChange) {
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::idle) return;
        phase_ = Phase::running;
        pathDidChange_ = std::move(pathDidChange);
    }
    connect(source_.get(), &NetworkPathSource::changed, &coalesce_, qOverload<>(&QTimer::start));
    // Without a backend the path stays unusable and the gate closed.
    if (source_->start()) coalesce_.start();
}

void NetworkMonitor::update() {
    std::function<void()> callback;
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::running) return;
        const NetworkPath path = source_->current();
        pathIsSatisfied_ = path.satisfied;
        isConstrained_ = path.satisfied ? path.constrained : true;
        isExpensive_ = path.expensive;
        callback = pathDidChange_;
    }
    if (callback) callback();
}

void NetworkMonitor::stop() {
    {
        std::lock_guard lock(mutex_);
        if (phase_ != Phase::running) return;
        phase_ = Phase::stopped;
        pathIsSatisfied_.reset();
        isConstrained_ = false;
        isExpensive_ = false;
        pathDidChange_ = nullptr;
    }
    coalesce_.stop();
    disconnect(source_.get(), nullptr, &coalesce_, nullptr);
}

bool NetworkMonitor::allowsAggressivePrefetch() const {
    bool open = false;
    {
        std::lock_guard lock(mutex_);
        open = phase_ == Phase::running && pathIsSatisfied_ == true && !isConstrained_ && !isExpensive_;
    }
    return open && !(powerSaver_ && powerSaver_->isEnabled());
}

std::optional<bool> NetworkMonitor::pathIsSatisfied() const {
    std::lock_guard lock(mutex_);
    return pathIsSatisfied_;
}

bool NetworkMonitor::isConstrained() const {
    std::lock_guard lock(mutex_);
    return isConstrained_;
}

bool NetworkMonitor::isExpensive() const {
    std::lock_guard lock(mutex_);
    return isExpensive_;
}

}  // namespace ovra
