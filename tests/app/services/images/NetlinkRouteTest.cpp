/*
 * Tests the reading of kernel route messages and the decision whether a default route exists,
 * without opening a socket. Small builders lay out netlink messages as bytes, parse() turns them
 * into a NetlinkRouteBatch, and the tracker tests pass such batches to take(). A tracker pass
 * starts with the request from resync(), for IPv4; its answer brings the request for IPv6, and the
 * answer to that one settles the result. An answer counts only when it repeats the request's
 * sequence number and the tracker's own port id, so the builders let a test set both. Outcomes
 * tell whether the answer changed and whether another request must be sent.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

#include "services/images/NetlinkRouteBatch.hpp"
#include "services/images/NetlinkRouteTracker.hpp"

namespace ovra {
namespace {

using Bytes = std::vector<unsigned char>;
using Kind = NetlinkRouteRecord::Kind;

// Holds the bare value; routeMessage() adds the attribute header and the padding.
struct Attribute {
    unsigned short type;
    Bytes value;
};

// Copies the value's memory as it lies, in the byte order of this machine, which is what netlink
// uses for its headers. Meant for plain structs and integers without pointers.
template <typename T>
void append(Bytes& bytes, const T& value) {
    const auto* begin = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), begin, begin + sizeof value);
}

// Rounds the size up to a multiple of four and fills with zeros: 5 bytes become (5 + 3) & ~3 = 8,
// while 8 stay 8.
void padTo4(Bytes& bytes) { bytes.resize((bytes.size() + 3) & ~std::size_t{3}, 0); }

// One message as the kernel lays it out: header, body, padding.
Bytes message(unsigned short type, const Bytes& body, std::uint32_t sequence = 0, std::uint32_t portId = 0,
              unsigned short flags = 0) {
    nlmsghdr header{};
    // The length counts header and body but not the padding behind them. A body of 5 bytes gives
    // 16 + 5 = 21, while the message takes up 24 bytes in the buffer.
    header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_HDRLEN + body.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = flags;
    header.nlmsg_seq = sequence;
    header.nlmsg_pid = portId;
    Bytes bytes;
    append(bytes, header);
    bytes.insert(bytes.end(), body.begin(), body.end());
    padTo4(bytes);
    return bytes;
}

// The defaults describe an IPv4 unicast route in the main table with prefix length 0, which is a
// default route. The tests fill the fields by position, so their order must not change.
struct Route {
    unsigned short type = RTM_NEWROUTE;
    unsigned char family = AF_INET;
    unsigned char prefixLength = 0;
    unsigned char routeType = RTN_UNICAST;
    unsigned char table = RT_TABLE_MAIN;
    std::vector<Attribute> attributes;
    std::uint32_t sequence = 0;
    std::uint32_t portId = 0;
    unsigned short flags = 0;
};

Bytes routeMessage(const Route& route) {
    rtmsg header{};
    header.rtm_family = route.family;
    header.rtm_dst_len = route.prefixLength;
    header.rtm_table = route.table;
    header.rtm_type = route.routeType;
    header.rtm_protocol = RTPROT_BOOT;
    header.rtm_scope = RT_SCOPE_UNIVERSE;
    Bytes body;
    append(body, header);
    for (const Attribute& attribute : route.attributes) {
        rtattr head{};
        // As with the message, the length includes the attribute's own header but not its padding:
        // a 4-byte gateway gives 4 + 4 = 8.
        head.rta_len = static_cast<unsigned short>(sizeof head + attribute.value.size());
        head.rta_type = attribute.type;
        append(body, head);
        body.insert(body.end(), attribute.value.begin(), attribute.value.end());
        padTo4(body);
    }
    return message(route.type, body, route.sequence, route.portId, route.flags);
}

Bytes intBody(int value) {
    Bytes body;
    append(body, value);
    return body;
}

// The body is the dump's final status, 0 or a negative errno. The flags can be replaced to mark
// the dump as interrupted.
Bytes done(std::uint32_t sequence, std::uint32_t portId, int error = 0, unsigned short flags = NLM_F_MULTI) {
    return message(NLMSG_DONE, intBody(error), sequence, portId, flags);
}

// The request header that nlmsgerr repeats after the code is left at zero, so sequence and port id
// can be learned only from the outer header.
Bytes failure(std::uint32_t sequence, std::uint32_t portId, int error) {
    nlmsgerr body{};
    body.error = error;
    Bytes bytes;
    append(bytes, body);
    return message(NLMSG_ERROR, bytes, sequence, portId);
}

// Each part already ends on a multiple of four, so the next header starts where the reader expects
// it.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Changes the claimed length and leaves the bytes alone, so claim and content disagree. The input
// must hold at least a whole header.
Bytes withLength(Bytes bytes, std::uint32_t length) {
    nlmsghdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    header.nlmsg_len = length;
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// A default route whose gateway attribute claims more than the message holds.
Bytes withOverlongGateway() {
    rtmsg header{};
    header.rtm_family = AF_INET;
    header.rtm_table = RT_TABLE_MAIN;
    header.rtm_type = RTN_UNICAST;
    Bytes body;
    append(body, header);
    rtattr head{};
    // Claims 64 bytes where only 8 follow: this header and one address. The length of the message
    // itself is right, so the fault lies inside the route and not in the framing.
    head.rta_len = 64;
    head.rta_type = RTA_GATEWAY;
    append(body, head);
    append(body, std::uint32_t{0x010200c0});
    return message(RTM_NEWROUTE, body);
}

// Parsed from a copy of exactly the given size: a read past the end is a
// heap overflow the sanitizer reports.
NetlinkRouteBatch parse(const Bytes& bytes) {
    // For an empty input one byte is allocated so that the pointer is a real one, but the size
    // passed on stays 0.
    auto* copy = new unsigned char[bytes.size() + (bytes.empty() ? 1 : 0)];
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    NetlinkRouteBatch batch = parseNetlinkRouteBatch(copy, bytes.size());
    // The buffer is gone before anyone reads the batch, so records that pointed into it would show
    // up as a use after free.
    delete[] copy;
    return batch;
}

const Attribute gateway4{RTA_GATEWAY, {192, 0, 2, 1}};
const Attribute gateway6{RTA_GATEWAY, {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
const Attribute interface2{RTA_OIF, {2, 0, 0, 0}};
// Integer attributes are written out with the lowest byte first, as a little-endian machine stores
// them.
const Attribute priority{RTA_PRIORITY, {100, 0, 0, 0}};
const Attribute destination24{RTA_DST, {192, 0, 2, 0}};
const Attribute table100{RTA_TABLE, {100, 0, 0, 0}};
// The gateway is nested inside the multipath value, so a search of the top-level attributes alone
// would not find it.
const Attribute nextHops{RTA_MULTIPATH, {16, 0, 0, 0, 2, 0, 0, 0, 8, 0, RTA_GATEWAY, 0, 192, 0, 2, 1}};

TEST(NetlinkRouteBatch, RouteMessagesTable) {
    // To count as default, a route needs prefix length 0, type unicast, family IPv4 or IPv6, and
    // attributes that can be read; the table it stands in does not matter. Routes that fail this
    // still give a record with their kind and family, only with defaultRoute false.
    const struct {
        const char* name;
        Bytes bytes;
        Kind kind;
        int family;
        bool defaultRoute;
    } cases[] = {
        {"new IPv4 default route",
         routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_MAIN, {priority, gateway4, interface2}}),
         Kind::routeAdded, AF_INET, true},
        {"new IPv6 default route",
         routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_UNICAST, RT_TABLE_MAIN, {gateway6, interface2}}),
         Kind::routeAdded, AF_INET6, true},
        {"deleted IPv4 default route",
         routeMessage({RTM_DELROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_MAIN, {gateway4, interface2}}),
         Kind::routeRemoved, AF_INET, true},
        {"default route in another table",
         routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_COMPAT, {table100, gateway4}}), Kind::routeAdded,
         AF_INET, true},
        {"default route through several gateways",
         routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_MAIN, {nextHops}}), Kind::routeAdded, AF_INET,
         true},
        {"route to one network",
         routeMessage({RTM_NEWROUTE, AF_INET, 24, RTN_UNICAST, RT_TABLE_MAIN, {destination24, interface2}}),
         Kind::routeAdded, AF_INET, false},
        {"unreachable default route",
         routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_UNREACHABLE, RT_TABLE_MAIN, {interface2}}), Kind::routeAdded,
         AF_INET6, false},
        {"default route going nowhere",
         routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_BLACKHOLE, RT_TABLE_MAIN, {priority}}), Kind::routeAdded, AF_INET,
         false},
        // The kernel gives IPv6 routes of every type an interface (the
        // loopback one for these): only the type says they lead nowhere.
        {"IPv6 blackhole default route",
         routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_BLACKHOLE, RT_TABLE_MAIN, {interface2}}), Kind::routeAdded,
         AF_INET6, false},
        {"IPv6 prohibit default route",
         routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_PROHIBIT, RT_TABLE_MAIN, {interface2}}), Kind::routeAdded,
         AF_INET6, false},
        {"IPv6 throw default route", routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_THROW, RT_TABLE_MAIN, {interface2}}),
         Kind::routeAdded, AF_INET6, false},
        {"IPv4 local default route", routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_LOCAL, RT_TABLE_MAIN, {interface2}}),
         Kind::routeAdded, AF_INET, false},
        {"default route of another family",
         routeMessage({RTM_NEWROUTE, AF_BRIDGE, 0, RTN_UNICAST, RT_TABLE_MAIN, {interface2}}), Kind::routeAdded,
         AF_BRIDGE, false},
        {"attribute longer than its message", withOverlongGateway(), Kind::routeAdded, AF_INET, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NetlinkRouteBatch batch = parse(c.bytes);
        // This holds for the overlong attribute too: a bad attribute costs the route its default
        // mark, but the messages around it can still be told apart.
        EXPECT_FALSE(batch.malformed);
        ASSERT_EQ(batch.records.size(), 1u);
        EXPECT_EQ(batch.records[0].kind, c.kind);
        EXPECT_EQ(batch.records[0].defaultRoute, c.defaultRoute);
        EXPECT_EQ(batch.records[0].family, c.family);
    }
}

TEST(NetlinkRouteBatch, MultiPartDumpEndsWithDoneAndErrorsCarryTheirCode) {
    Route viaGateway{RTM_NEWROUTE,           AF_INET, 0,    RTN_UNICAST, RT_TABLE_MAIN,
                     {gateway4, interface2}, 7,       4242, NLM_F_MULTI};
    Route local{RTM_NEWROUTE, AF_INET, 24, RTN_UNICAST, RT_TABLE_MAIN, {destination24}, 7, 4242, NLM_F_MULTI};
    const Bytes address = message(RTM_NEWADDR, Bytes(8, 0), 7, 4242);  // a new address drops no route: skipped
    // Four messages give three records, as the new address leaves none. The others keep their
    // order, so the closing done is the last.
    NetlinkRouteBatch batch = parse(join({routeMessage(local), address, routeMessage(viaGateway), done(7, 4242)}));
    EXPECT_FALSE(batch.malformed);
    ASSERT_EQ(batch.records.size(), 3u);
    EXPECT_FALSE(batch.records[0].defaultRoute);
    EXPECT_TRUE(batch.records[1].defaultRoute);
    EXPECT_EQ(batch.records[2].kind, Kind::done);
    for (const NetlinkRouteRecord& record : batch.records) {
        // Each record carries the numbers of its own message; the tracker needs them to tell its
        // answers from notifications.
        EXPECT_EQ(record.sequence, 7u);
        EXPECT_EQ(record.portId, 4242u);
        EXPECT_FALSE(record.interrupted);
    }

    // The interrupted mark comes with NLM_F_DUMP_INTR, the error code from the body; here the done
    // message carries both.
    batch = parse(join({done(8, 4242, -EINTR, NLM_F_MULTI | NLM_F_DUMP_INTR), failure(9, 4242, -EBUSY),
                        message(RTM_NEWLINK, Bytes(16, 0)), message(RTM_DELLINK, Bytes(16, 0)),
                        message(RTM_DELADDR, Bytes(8, 0))}));
    EXPECT_FALSE(batch.malformed);
    ASSERT_EQ(batch.records.size(), 5u);
    // A new link, a deleted link and a deleted address all become the same kind. The tracker does
    // not learn which it was, only that routes may have gone.
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(batch.records[i].kind, Kind::interfaceChanged);
    EXPECT_EQ(batch.records[0].kind, Kind::done);
    EXPECT_EQ(batch.records[0].error, -EINTR);
    EXPECT_TRUE(batch.records[0].interrupted);
    EXPECT_EQ(batch.records[1].kind, Kind::error);
    EXPECT_EQ(batch.records[1].error, -EBUSY);
    EXPECT_EQ(batch.records[1].sequence, 9u);
}

TEST(NetlinkRouteBatch, GarbageIsMalformedAndKeepsWhatCameBefore) {
    // This message is 36 bytes long: 16 for the header, 12 for rtmsg and 8 for the gateway.
    const Bytes good = routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_MAIN, {gateway4}});
    // The last column says how many records must survive. The torn message has 20 of its 36 bytes,
    // so its header is whole but its length points past the end; the 3 stray bytes cannot even
    // hold a header. An overrun is treated like garbage, since the kernel uses it to say that data
    // was lost.
    const struct {
        const char* name;
        Bytes bytes;
        std::size_t records;
    } cases[] = {
        {"shorter than a header", Bytes(10, 0xff), 0},
        {"length past the end", withLength(good, 4096), 0},
        {"length below a header", withLength(good, 8), 0},
        {"route shorter than its header", message(RTM_NEWROUTE, Bytes(4, 0)), 0},
        {"error without its code", message(NLMSG_ERROR, {}), 0},
        {"overrun", message(NLMSG_OVERRUN, {}), 0},
        {"good message, then a torn one", join({good, Bytes(good.begin(), good.begin() + 20)}), 1},
        {"good message, then stray bytes", join({good, Bytes(3, 0)}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NetlinkRouteBatch batch = parse(c.bytes);
        EXPECT_TRUE(batch.malformed);
        EXPECT_EQ(batch.records.size(), c.records);
    }
    // Nothing read is not an error: an empty buffer gives an empty batch that is not malformed.
    EXPECT_FALSE(parse({}).malformed);
    EXPECT_TRUE(parse({}).records.empty());
}

TEST(NetlinkRouteBatch, EveryCutOfADumpStaysInsideTheBuffer) {
    const std::vector<Bytes> messages = {
        routeMessage({RTM_NEWROUTE, AF_INET6, 0, RTN_UNICAST, RT_TABLE_MAIN, {priority, gateway6, interface2}, 3, 9}),
        routeMessage({RTM_NEWROUTE, AF_INET, 0, RTN_UNICAST, RT_TABLE_MAIN, {nextHops}, 3, 9}),
        failure(3, 9, -ENOMEM),
        done(3, 9),
    };
    Bytes all;
    std::vector<std::size_t> ends;
    for (const Bytes& part : messages) {
        all.insert(all.end(), part.begin(), part.end());
        // Remembers where each message ends: at 64, 112, 148 and 168 bytes. Every length here is a
        // multiple of four, so no cut can fall into padding behind a complete message.
        ends.push_back(all.size());
    }
    // Goes up to and including the full size, so the uncut dump is checked as well.
    for (std::size_t cut = 0; cut <= all.size(); ++cut) {
        SCOPED_TRACE(cut);
        const NetlinkRouteBatch batch = parse(Bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut)));
        std::size_t whole = 0;
        bool atBoundary = cut == 0;
        // A cut at 100 leaves one whole message and a torn one, so one record and a malformed
        // batch. A cut at 112 ends exactly behind the second message: two records and nothing
        // malformed.
        for (const std::size_t end : ends) {
            if (end <= cut) ++whole;
            if (end == cut) atBoundary = true;
        }
        EXPECT_EQ(batch.records.size(), whole);
        EXPECT_EQ(batch.malformed, !atBoundary);
    }
}

// ----- the tracker ----------------------------------------------------------------

constexpr std::uint32_t self = 777;

// Answers a request as the kernel would, with one route and a done message, both carrying the
// request's sequence number and this tracker's port id.
NetlinkRouteBatch dumpAnswer(const NetlinkRouteTracker::DumpRequest& request, bool withDefault,
                             unsigned short flags = NLM_F_MULTI) {
    Route route{RTM_NEWROUTE,
                static_cast<unsigned char>(request.family),
                0,
                RTN_UNICAST,
                RT_TABLE_MAIN,
                {interface2},
                request.sequence,
                self,
                flags};
    // Without a default the answer still holds a route, but one to a single network, so the
    // tracker must look at the route and not just count records.
    if (!withDefault) route.prefixLength = 24;
    return parse(join({routeMessage(route), done(request.sequence, self, 0, flags)}));
}

// Port id and sequence 0 mark a message nobody asked for. Other values make it look like part of
// an answer to some socket's request.
NetlinkRouteBatch notification(unsigned short type, bool defaultRoute, std::uint32_t portId = 0,
                               std::uint32_t sequence = 0) {
    Route route{type,        AF_INET,       static_cast<unsigned char>(defaultRoute ? 0 : 24),
                RTN_UNICAST, RT_TABLE_MAIN, {gateway4},
                sequence,    portId};
    return parse(routeMessage(route));
}

// Runs a whole pass from its first request: IPv4, then IPv6.
NetlinkRouteTracker::Outcome pass(NetlinkRouteTracker& tracker, NetlinkRouteTracker::DumpRequest first, bool ipv4,
                                  bool ipv6) {
    EXPECT_EQ(first.family, AF_INET);
    const NetlinkRouteTracker::Outcome middle = tracker.take(dumpAnswer(first, ipv4));
    // The IPv4 half is never announced alone, even when it holds a default route; the IPv6 answer
    // may be missing still.
    EXPECT_FALSE(middle.changed);
    EXPECT_TRUE(middle.send);
    // EXPECT does not stop the function, so this return keeps the missing request from being read.
    if (!middle.send) return {};
    EXPECT_EQ(middle.send->family, AF_INET6);
    return tracker.take(dumpAnswer(*middle.send, ipv6));
}

TEST(NetlinkRouteTracker, FirstPassAnswersOnlyWhenBothFamiliesAreRead) {
    const struct {
        const char* name;
        bool ipv4;
        bool ipv6;
    } cases[] = {{"IPv4 only", true, false}, {"IPv6 only", false, true}, {"both", true, true}, {"none", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetlinkRouteTracker tracker(self);
        // Only returns the request; in production code someone has to send it, here pass() answers
        // it directly.
        const auto first = tracker.resync();
        EXPECT_TRUE(tracker.isDumping());
        const auto outcome = pass(tracker, first, c.ipv4, c.ipv6);
        EXPECT_FALSE(tracker.isDumping());
        EXPECT_FALSE(outcome.send);
        EXPECT_EQ(tracker.hasDefaultRoute(), c.ipv4 || c.ipv6);
        // A new tracker starts with no default route, so a pass that finds none reports no change.
        EXPECT_EQ(outcome.changed, c.ipv4 || c.ipv6);
    }
}

TEST(NetlinkRouteTracker, NewDefaultCountsAtOnceALostOneIsCheckedByADump) {
    NetlinkRouteTracker tracker(self);
    // Brings the tracker to rest with a known answer of no, so that what follows is taken as a
    // notification and not as part of a dump.
    pass(tracker, tracker.resync(), false, false);
    ASSERT_FALSE(tracker.hasDefaultRoute());

    // Routes to single networks change nothing.
    auto outcome = tracker.take(notification(RTM_NEWROUTE, false));
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.send);

    outcome = tracker.take(notification(RTM_NEWROUTE, true));
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(outcome.send);
    EXPECT_TRUE(tracker.hasDefaultRoute());
    // The outcome reports a change of the yes or no answer, not of the routes, so a second default
    // route is no news.
    EXPECT_FALSE(tracker.take(notification(RTM_NEWROUTE, true)).changed);  // a second default route

    // One default route goes: another may remain, so the tables are read again.
    outcome = tracker.take(notification(RTM_DELROUTE, true));
    EXPECT_FALSE(outcome.changed);
    ASSERT_TRUE(outcome.send);
    // The old answer stays in force while the tables are read, so users see no short loss when
    // another default route remains.
    EXPECT_TRUE(tracker.hasDefaultRoute());
    // The IPv6 table still has a default route, so the whole pass ends without any change to
    // report.
    outcome = pass(tracker, *outcome.send, false, true);
    EXPECT_FALSE(outcome.changed);
    EXPECT_TRUE(tracker.hasDefaultRoute());

    // The last one goes.
    outcome = tracker.take(notification(RTM_DELROUTE, true));
    ASSERT_TRUE(outcome.send);
    outcome = pass(tracker, *outcome.send, false, false);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(tracker.hasDefaultRoute());
}

TEST(NetlinkRouteTracker, InterfaceChangesRecheckAKnownDefaultRoute) {
    // The body is all zeros because only the message type counts here; the tracker is not told
    // which link changed or how.
    const NetlinkRouteBatch interfaceDown = parse(message(RTM_NEWLINK, Bytes(16, 0)));
    NetlinkRouteTracker tracker(self);
    pass(tracker, tracker.resync(), false, false);
    // Nothing to lose: no dump.
    EXPECT_FALSE(tracker.take(interfaceDown).send);

    EXPECT_TRUE(tracker.take(notification(RTM_NEWROUTE, true)).changed);
    // The default route known by now could have hung on this interface, so the same message that
    // was ignored above now asks for a new pass.
    auto outcome = tracker.take(interfaceDown);
    ASSERT_TRUE(outcome.send);
    EXPECT_FALSE(outcome.changed);
    // Its IPv4 route went with it, silently.
    outcome = pass(tracker, *outcome.send, false, false);
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(tracker.hasDefaultRoute());
}

TEST(NetlinkRouteTracker, DumpsThatMayHaveMissedAChangeStartOver) {
    // Every row spoils a pass between its two halves. In none of them may the tracker send at
    // once, as the running dump has to be finished before the next one begins.
    const struct {
        const char* name;
        // What happens while the IPv4 part has been answered and IPv6 is pending.
        std::function<void(NetlinkRouteTracker&, const NetlinkRouteTracker::DumpRequest&)> meanwhile;
        bool interruptedAnswer;
    } cases[] = {
        {"default route removed meanwhile",
         [](NetlinkRouteTracker& t, const auto&) { EXPECT_FALSE(t.take(notification(RTM_DELROUTE, true)).send); },
         false},
        {"default route added meanwhile",
         [](NetlinkRouteTracker& t, const auto&) {
             // When no dump is running, a new default route counts at once. During one it only
             // marks the pass as spoilt, and the repeated pass has to find the route.
             const auto outcome = t.take(notification(RTM_NEWROUTE, true));
             EXPECT_FALSE(outcome.send);
             EXPECT_FALSE(outcome.changed);
         },
         false},
        {"notifications lost", [](NetlinkRouteTracker& t, const auto&) { EXPECT_FALSE(t.lost().send); }, false},
        {"address removed meanwhile",
         [](NetlinkRouteTracker& t, const auto&) {
             EXPECT_FALSE(t.take(parse(message(RTM_DELADDR, Bytes(8, 0)))).send);
         },
         false},
        {"garbage read", [](NetlinkRouteTracker& t, const auto&) { EXPECT_FALSE(t.take(parse(Bytes(5, 1))).send); },
         false},
        {"kernel marks the dump inconsistent", [](NetlinkRouteTracker&, const auto&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetlinkRouteTracker tracker(self);
        const auto first = tracker.resync();
        // The first half reports a default route on purpose. If the spoilt pass were believed, the
        // answer would turn to yes, which the checks after its end rule out.
        const auto middle = tracker.take(dumpAnswer(first, true));
        ASSERT_TRUE(middle.send);
        c.meanwhile(tracker, *middle.send);
        // Ends the IPv6 half properly, so a restart can only come from what happened in between or
        // from the interrupted flag.
        const auto end =
            tracker.take(dumpAnswer(*middle.send, false, NLM_F_MULTI | (c.interruptedAnswer ? NLM_F_DUMP_INTR : 0)));
        EXPECT_FALSE(end.changed);
        ASSERT_TRUE(end.send);
        EXPECT_EQ(end.send->family, AF_INET);
        // A fresh, higher number sets the repeated pass apart, so late messages of the spoilt one
        // cannot be taken for its answers.
        EXPECT_GT(end.send->sequence, middle.send->sequence);
        EXPECT_FALSE(tracker.hasDefaultRoute());
        // The repeated pass answers.
        EXPECT_TRUE(pass(tracker, *end.send, false, true).changed);
        EXPECT_TRUE(tracker.hasDefaultRoute());
    }
}

TEST(NetlinkRouteTracker, OnlyAnswersToItsOwnRequestEndADump) {
    NetlinkRouteTracker tracker(self);
    const auto first = tracker.resync();
    // Another socket's request with the same number, and an old request of ours.
    auto outcome = tracker.take(parse(join({done(first.sequence, self + 1), done(first.sequence - 1, self)})));
    EXPECT_FALSE(outcome.send);
    EXPECT_TRUE(tracker.isDumping());
    // A route someone else asked about is a notification: it spoils the dump.
    EXPECT_FALSE(tracker.take(notification(RTM_NEWROUTE, true, self + 1, first.sequence)).send);
    outcome = tracker.take(dumpAnswer(first, false));
    ASSERT_TRUE(outcome.send);
    // Both halves are answered in full and still a request follows, for IPv4 again: the foreign
    // route has made the pass start over.
    outcome = tracker.take(dumpAnswer(*outcome.send, false));
    ASSERT_TRUE(outcome.send);
    EXPECT_EQ(outcome.send->family, AF_INET);
}

TEST(NetlinkRouteTracker, FailuresEndWithWhatWasRead) {
    NetlinkRouteTracker tracker(self);
    // A failed IPv4 dump moves on to IPv6, whose answer counts.
    auto first = tracker.resync();
    // An error message ends the IPv4 half just as done would, so the pass cannot hang on a refused
    // request.
    auto outcome = tracker.take(parse(failure(first.sequence, self, -EBUSY)));
    ASSERT_TRUE(outcome.send);
    EXPECT_EQ(outcome.send->family, AF_INET6);
    outcome = tracker.take(dumpAnswer(*outcome.send, true));
    EXPECT_TRUE(outcome.changed);
    EXPECT_FALSE(tracker.isDumping());

    // Nothing read at all: no default route.
    NetlinkRouteTracker refused(self);
    first = refused.resync();
    outcome = refused.take(parse(failure(first.sequence, self, -EPERM)));
    ASSERT_TRUE(outcome.send);
    outcome = refused.take(parse(failure(outcome.send->sequence, self, -EPERM)));
    // Failures alone do not restart the pass, which would repeat without end where the kernel
    // keeps refusing.
    EXPECT_FALSE(outcome.send);
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(refused.isDumping());
    EXPECT_FALSE(refused.hasDefaultRoute());

    // A request that could not be sent gives the pass up and keeps the answer.
    outcome = tracker.take(notification(RTM_DELROUTE, true));
    ASSERT_TRUE(outcome.send);
    // Without this call the tracker would go on waiting for an answer that cannot come. The route
    // may be gone, but the last known answer stays until the tables can be read.
    tracker.requestNotSent();
    EXPECT_FALSE(tracker.isDumping());
    EXPECT_TRUE(tracker.hasDefaultRoute());
    // Lost notifications while idle: the tables are read again.
    outcome = tracker.lost();
    ASSERT_TRUE(outcome.send);
    EXPECT_EQ(outcome.send->family, AF_INET);
    EXPECT_TRUE(pass(tracker, *outcome.send, false, false).changed);
    EXPECT_FALSE(tracker.hasDefaultRoute());
}

}  // namespace
}  // namespace ovra
