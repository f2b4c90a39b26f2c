#pragma once
// What one datagram from a routing (rtnetlink) socket says, as far as the
// network path needs it: which routes came or went, whether each is a
// default route that makes the network available, where a dump ends or
// fails, and which interface changes may have taken routes with them (the
// kernel drops IPv4 routes without a word when their interface goes down or
// away, or loses the address they leave from).
//
// The bytes come from outside: every header and attribute is checked against
// the buffer's length before it is read, and nothing past the end is read.
// A message that does not fit marks the batch malformed; what came before it
// is kept.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovra {

struct NetlinkRouteRecord {
    enum class Kind {
        routeAdded,        // RTM_NEWROUTE: a dump entry or a new route
        routeRemoved,      // RTM_DELROUTE
        done,              // NLMSG_DONE: the end of a dump
        error,             // NLMSG_ERROR: a request failed (or was acknowledged)
        interfaceChanged,  // RTM_NEWLINK, RTM_DELLINK, RTM_DELADDR
    };
    Kind kind = Kind::done;
    std::uint32_t sequence = 0;  // nlmsg_seq: the request this answers, if any
    std::uint32_t portId = 0;    // nlmsg_pid: the socket whose request caused it
    // Route kinds: an IPv4 or IPv6 route to everywhere (prefix length 0)
    // that goes somewhere: not "unreachable", and with a destination,
    // gateway, interface or next hops.
    bool defaultRoute = false;
    int family = 0;            // route kinds: AF_INET / AF_INET6 / other
    bool interrupted = false;  // NLM_F_DUMP_INTR: the tables changed during the dump
    int error = 0;             // done / error kinds: the (negative) errno, 0 for none
};

struct NetlinkRouteBatch {
    std::vector<NetlinkRouteRecord> records;
    bool malformed = false;  // something did not fit; later messages were not read
};

// Reads the messages of one datagram. Messages of other types are skipped.
NetlinkRouteBatch parseNetlinkRouteBatch(const void* data, std::size_t length);

}  // namespace ovra
