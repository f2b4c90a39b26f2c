#pragma once
// Watches the network path for the prefetch gate: is the network up,
// unmetered and unconstrained, and is the machine not saving power?
//
// On Linux the path comes from NetworkManager through Qt's network
// information where NetworkManager runs, else from the kernel's routing
// tables (NetlinkNetworkPathSource). Linux has no "low data mode": a captive
// portal or an unusable path counts as constrained. A source need not report
// its first state, so start() posts one update from the current values; the
// few signals of one change are coalesced into one update. The gate is read
// under a lock and never calls D-Bus.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QObject>
#include <QTimer>

#include "services/images/NetworkMonitoring.hpp"

namespace ovra {

struct NetworkPath {
    bool satisfied = false;
    bool constrained = false;
    bool expensive = false;
};

// Where the path comes from; `changed` may fire several times per change.
class NetworkPathSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // False when no backend is available (the path then stays unusable).
    virtual bool start() = 0;
    virtual NetworkPath current() const = 0;
signals:
    void changed();
};

// QNetworkInformation's "networkmanager" backend; unavailable (and nothing
// loaded) while NetworkManager is not on the system bus.
class QtNetworkPathSource final : public NetworkPathSource {
    Q_OBJECT
public:
    using NetworkPathSource::NetworkPathSource;
    bool start() override;
    NetworkPath current() const override;
};

// The first source that starts; a later one is started only when the
// earlier ones are unavailable.
class FallbackNetworkPathSource final : public NetworkPathSource {
    Q_OBJECT
public:
    FallbackNetworkPathSource(std::unique_ptr<NetworkPathSource> preferred, std::unique_ptr<NetworkPathSource> fallback,
                              QObject* parent = nullptr);
    ~FallbackNetworkPathSource() override;
    bool start() override;
    NetworkPath current() const override;

private:
    std::unique_ptr<NetworkPathSource> preferred_;
    std::unique_ptr<NetworkPathSource> fallback_;
    NetworkPathSource* active_ = nullptr;
};

// Whether the machine is saving power. Cached: reading never blocks.
class PowerSaverSource {
public:
    virtual ~PowerSaverSource() = default;
    virtual bool isEnabled() const = 0;
};

// The desktop portal's power-profile monitor on the session bus, else the
// power-profiles daemon on the system bus; off when neither answers.
class DesktopPowerSaverSource final : public QObject, public PowerSaverSource {
    Q_OBJECT
public:
    explicit DesktopPowerSaverSource(QObject* parent = nullptr);
    bool isEnabled() const override;

private slots:
    void portalPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void daemonPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    mutable std::mutex mutex_;
    bool enabled_ = false;
};

class NetworkMonitor final : public QObject, public NetworkMonitoring {
    Q_OBJECT
public:
    NetworkMonitor(std::unique_ptr<NetworkPathSource> source, std::shared_ptr<const PowerSaverSource> powerSaver,
                   QObject* parent = nullptr);
    // The live monitor: NetworkManager, else the routing tables, and the
    // desktop's power profile.
    static std::unique_ptr<NetworkMonitor> makeDefault();
    ~NetworkMonitor() override;

    // Only from idle; a second start keeps the first callback, and a
    // stopped monitor never starts again.
    void start(std::function<void()> pathDidChange) override;
    void stop() override;
    bool allowsAggressivePrefetch() const override;

    // For tests: what the last update said (none before the first).
    std::optional<bool> pathIsSatisfied() const override;
    bool isConstrained() const;
    bool isExpensive() const;

private:
    enum class Phase { idle, running, stopped };
    void update();

    std::unique_ptr<NetworkPathSource> source_;
    std::shared_ptr<const PowerSaverSource> powerSaver_;
    QTimer coalesce_;
    mutable std::mutex mutex_;
    Phase phase_ = Phase::idle;
    std::optional<bool> pathIsSatisfied_;
    bool isConstrained_ = false;
    bool isExpensive_ = false;
    std::function<void()> pathDidChange_;
};

}  // namespace ovra
