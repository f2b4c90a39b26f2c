#include "services/images/NetlinkNetworkPathSource.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace ovra {

NetlinkNetworkPathSource::NetlinkNetworkPathSource(QObject* parent) : NetworkPathSource(parent) {}

NetlinkNetworkPathSource::~NetlinkNetworkPathSource() {
    notifier_.reset();
    if (socket_ >= 0) ::close(socket_);
}

bool NetlinkNetworkPathSource::start() {
    if (socket_ >= 0) return true;
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0) return false;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // Routes, and the interface changes that drop IPv4 routes unannounced.
    local.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE | RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    socklen_t localSize = sizeof local;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) {
        ::close(fd);
        return false;
    }
    socket_ = fd;
    // The kernel's answers carry the port it gave this socket.
    tracker_ = NetlinkRouteTracker(local.nl_pid);
    if (!send(tracker_.resync())) {
        ::close(socket_);
        socket_ = -1;
        tracker_ = NetlinkRouteTracker();
        return false;
    }
    // The kernel writes a dump while it is read, so the tables are known
    // when this returns; what is not there yet comes with the notifier.
    readAvailable();
    notifier_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &NetlinkNetworkPathSource::readAvailable);
    return true;
}

NetworkPath NetlinkNetworkPathSource::current() const {
    NetworkPath path;
    path.satisfied = socket_ >= 0 && tracker_.hasDefaultRoute();
    path.constrained = !path.satisfied;
    path.expensive = false;
    return path;
}

bool NetlinkNetworkPathSource::send(const NetlinkRouteTracker::DumpRequest& request) {
    nlmsghdr header{};
    header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    header.nlmsg_type = RTM_GETROUTE;
    header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    header.nlmsg_seq = request.sequence;
    rtmsg route{};
    route.rtm_family = static_cast<unsigned char>(request.family);
    std::array<unsigned char, NLMSG_SPACE(sizeof(rtmsg))> message{};
    std::memcpy(message.data(), &header, sizeof header);
    std::memcpy(message.data() + NLMSG_HDRLEN, &route, sizeof route);

    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = -1;
    do {
        sent = ::sendto(socket_, message.data(), header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                        sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(header.nlmsg_len);
}

void NetlinkNetworkPathSource::apply(const NetlinkRouteTracker::Outcome& outcome) {
    if (outcome.send && !send(*outcome.send)) tracker_.requestNotSent();
    if (outcome.changed) emit changed();
}

void NetlinkNetworkPathSource::readAvailable() {
    if (socket_ < 0) return;
    std::vector<unsigned char> buffer;
    for (;;) {
        // The datagram's full size first, so that none is cut short.
        ssize_t size = ::recv(socket_, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        if (size >= 0) {
            buffer.resize(static_cast<std::size_t>(size) + 1);
            sockaddr_nl sender{};
            iovec vector{buffer.data(), buffer.size()};
            msghdr message{};
            message.msg_name = &sender;
            message.msg_namelen = sizeof sender;
            message.msg_iov = &vector;
            message.msg_iovlen = 1;
            size = ::recvmsg(socket_, &message, 0);
            if (size >= 0) {
                if (message.msg_flags & MSG_TRUNC) {
                    apply(tracker_.lost());
                } else if (message.msg_namelen >= sizeof sender && sender.nl_family == AF_NETLINK &&
                           sender.nl_pid == 0) {
                    // Only the kernel speaks for the routing tables.
                    apply(tracker_.take(parseNetlinkRouteBatch(buffer.data(), static_cast<std::size_t>(size))));
                }
                continue;
            }
        }
        if (errno == EINTR) continue;
        if (errno == ENOBUFS) {  // the queue overflowed: notifications were lost
            apply(tracker_.lost());
            continue;
        }
        break;  // nothing more for now
    }
}

}  // namespace ovra
