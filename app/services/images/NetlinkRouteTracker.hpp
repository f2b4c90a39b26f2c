#pragma once
// Whether the machine has a default route, kept from what a routing socket
// reports: a dump of the IPv4 tables, then of the IPv6 tables, gives the
// state; route notifications keep it current.
//
// A new default route makes the network available at once. A default route
// that goes away may not have been the last one, so the tables are dumped
// again and the answer changes when that dump ends; so are they when an
// interface changes or loses an address while a default route is known,
// since the kernel may have dropped routes without saying so. A default-route change
// during a dump, a dump the kernel marks inconsistent, lost notifications or
// bytes that do not parse make the dump start over once it ends. A failed
// dump counts for what it gave. No sockets here: the caller sends the
// requests and feeds the batches it reads.

#include <cstdint>
#include <optional>

#include "services/images/NetlinkRouteBatch.hpp"

namespace ovra {

class NetlinkRouteTracker {
public:
    struct DumpRequest {
        int family = 0;  // AF_INET, then AF_INET6
        std::uint32_t sequence = 0;
        bool operator==(const DumpRequest&) const = default;
    };
    struct Outcome {
        bool changed = false;             // hasDefaultRoute() is different now
        std::optional<DumpRequest> send;  // a request to send now
    };

    // portId: the socket's own port, which the kernel puts in its answers.
    explicit NetlinkRouteTracker(std::uint32_t portId = 0) : portId_(portId) {}

    // Reads the tables afresh: the request to send first.
    DumpRequest resync();
    Outcome take(const NetlinkRouteBatch& batch);
    // Notifications were dropped (the socket's queue overflowed).
    Outcome lost();
    // The last request could not be sent: the pass is given up and the
    // answer stays as it was.
    void requestNotSent();

    bool hasDefaultRoute() const { return hasDefaultRoute_; }
    bool isDumping() const { return dump_.has_value(); }

private:
    Outcome resyncUnlessDumping();

    std::uint32_t portId_;
    std::uint32_t lastSequence_ = 0;
    std::optional<DumpRequest> dump_;
    bool foundInDump_ = false;
    bool dumpIsStale_ = false;
    bool hasDefaultRoute_ = false;
};

}  // namespace ovra
