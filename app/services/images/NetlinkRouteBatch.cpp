#include "services/images/NetlinkRouteBatch.hpp"

#include <cstring>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace ovra {

namespace {

// Headers are copied out: the buffer carries no alignment promise.
template <typename T>
T readAt(const unsigned char* bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

constexpr std::size_t alignedTo4(std::size_t length) { return (length + 3) & ~std::size_t{3}; }

// The attributes of a route message: does it lead anywhere? A walk that
// meets an attribute that does not fit stops there, as the kernel's own
// attribute loop does.
bool leadsSomewhere(const unsigned char* bytes, std::size_t offset, std::size_t end) {
    while (end - offset >= sizeof(rtattr)) {
        const auto attribute = readAt<rtattr>(bytes, offset);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > end - offset) return false;
        switch (attribute.rta_type) {
        case RTA_DST:
        case RTA_GATEWAY:
        case RTA_OIF:
        case RTA_MULTIPATH:
        case RTA_NH_ID: return true;
        default: break;
        }
        const std::size_t step = alignedTo4(attribute.rta_len);
        if (step >= end - offset) return false;
        offset += step;
    }
    return false;
}

}  // namespace

NetlinkRouteBatch parseNetlinkRouteBatch(const void* data, std::size_t length) {
    NetlinkRouteBatch batch;
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t remaining = length - offset;
        if (remaining < sizeof(nlmsghdr)) {
            batch.malformed = true;
            break;
        }
        const auto header = readAt<nlmsghdr>(bytes, offset);
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > remaining) {
            batch.malformed = true;
            break;
        }
        const std::size_t payload = offset + NLMSG_HDRLEN;  // <= end: nlmsg_len holds the header
        const std::size_t end = offset + header.nlmsg_len;

        NetlinkRouteRecord record;
        record.sequence = header.nlmsg_seq;
        record.portId = header.nlmsg_pid;
        record.interrupted = (header.nlmsg_flags & NLM_F_DUMP_INTR) != 0;
        bool keep = true;
        switch (header.nlmsg_type) {
        case RTM_NEWROUTE:
        case RTM_DELROUTE: {
            if (end - payload < sizeof(rtmsg)) {
                batch.malformed = true;
                break;
            }
            const auto route = readAt<rtmsg>(bytes, payload);
            record.kind = header.nlmsg_type == RTM_NEWROUTE ? NetlinkRouteRecord::Kind::routeAdded
                                                            : NetlinkRouteRecord::Kind::routeRemoved;
            record.family = route.rtm_family;
            const std::size_t attributes = payload + NLMSG_ALIGN(sizeof(rtmsg));
            record.defaultRoute = (route.rtm_family == AF_INET || route.rtm_family == AF_INET6) &&
                                  route.rtm_dst_len == 0 && route.rtm_type == RTN_UNICAST && attributes < end &&
                                  leadsSomewhere(bytes, attributes, end);
            break;
        }
        case NLMSG_DONE:
            record.kind = NetlinkRouteRecord::Kind::done;
            if (end - payload >= sizeof(int)) record.error = readAt<int>(bytes, payload);
            break;
        case NLMSG_ERROR:
            if (end - payload < sizeof(int)) {
                batch.malformed = true;
                break;
            }
            record.kind = NetlinkRouteRecord::Kind::error;
            record.error = readAt<int>(bytes, payload);
            break;
        case RTM_NEWLINK:
        case RTM_DELLINK:
        case RTM_DELADDR: record.kind = NetlinkRouteRecord::Kind::interfaceChanged; break;
        case NLMSG_OVERRUN: batch.malformed = true; break;
        default: keep = false; break;
        }
        if (batch.malformed) break;
        if (keep) batch.records.push_back(record);
        const std::size_t step = NLMSG_ALIGN(header.nlmsg_len);
        if (step >= remaining) break;
        offset += step;
    }
    return batch;
}

}  // namespace ovra
