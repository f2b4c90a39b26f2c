#pragma once
// The network path from the kernel's routing tables, for machines without
// NetworkManager: the network is up while a default route exists (IPv4 or
// IPv6). A routing socket reports route and interface changes; nothing else
// is loaded.
// Without a connectivity check there is no captive-portal detection (an
// unusable path counts as constrained), and no path is known to be metered.

#include <memory>

#include "services/images/NetlinkRouteTracker.hpp"
#include "services/images/NetworkMonitor.hpp"

class QSocketNotifier;

namespace ovra {

class NetlinkNetworkPathSource final : public NetworkPathSource {
    Q_OBJECT
public:
    explicit NetlinkNetworkPathSource(QObject* parent = nullptr);
    ~NetlinkNetworkPathSource() override;

    // Opens the socket and reads the tables before it returns; false when
    // no routing socket can be opened.
    bool start() override;
    NetworkPath current() const override;

private:
    void readAvailable();
    bool send(const NetlinkRouteTracker::DumpRequest& request);
    void apply(const NetlinkRouteTracker::Outcome& outcome);

    int socket_ = -1;
    NetlinkRouteTracker tracker_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ovra
