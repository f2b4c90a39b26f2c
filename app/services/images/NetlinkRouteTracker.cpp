#include "services/images/NetlinkRouteTracker.hpp"

#include <sys/socket.h>

namespace ovra {

NetlinkRouteTracker::DumpRequest NetlinkRouteTracker::resync() {
    foundInDump_ = false;
    dumpIsStale_ = false;
    dump_ = DumpRequest{AF_INET, ++lastSequence_};
    return *dump_;
}

NetlinkRouteTracker::Outcome NetlinkRouteTracker::resyncUnlessDumping() {
    Outcome outcome;
    if (dump_) {
        dumpIsStale_ = true;
    } else {
        outcome.send = resync();
    }
    return outcome;
}

NetlinkRouteTracker::Outcome NetlinkRouteTracker::take(const NetlinkRouteBatch& batch) {
    Outcome outcome;
    const bool before = hasDefaultRoute_;
    for (const NetlinkRouteRecord& record : batch.records) {
        const bool answersDump = dump_ && record.sequence == dump_->sequence && record.portId == portId_;
        switch (record.kind) {
        case NetlinkRouteRecord::Kind::routeAdded:
        case NetlinkRouteRecord::Kind::routeRemoved:
            if (answersDump) {
                if (record.interrupted) dumpIsStale_ = true;
                if (record.kind == NetlinkRouteRecord::Kind::routeAdded && record.defaultRoute) foundInDump_ = true;
            } else if (record.defaultRoute) {
                if (dump_) {
                    dumpIsStale_ = true;
                } else if (record.kind == NetlinkRouteRecord::Kind::routeAdded) {
                    hasDefaultRoute_ = true;
                } else {
                    outcome.send = resync();
                }
            }
            break;
        case NetlinkRouteRecord::Kind::interfaceChanged:
            if (dump_) {
                dumpIsStale_ = true;
            } else if (hasDefaultRoute_) {
                outcome.send = resync();
            }
            break;
        case NetlinkRouteRecord::Kind::done:
        case NetlinkRouteRecord::Kind::error:
            // An error ends this family's dump with what it gave.
            if (!answersDump) break;
            if (record.interrupted) dumpIsStale_ = true;
            if (dump_->family == AF_INET) {
                dump_ = DumpRequest{AF_INET6, ++lastSequence_};
                outcome.send = *dump_;
            } else if (dumpIsStale_) {
                outcome.send = resync();
            } else {
                dump_.reset();
                hasDefaultRoute_ = foundInDump_;
            }
            break;
        }
    }
    if (batch.malformed) {
        const Outcome again = resyncUnlessDumping();
        if (again.send) outcome.send = again.send;
    }
    outcome.changed = hasDefaultRoute_ != before;
    return outcome;
}

NetlinkRouteTracker::Outcome NetlinkRouteTracker::lost() { return resyncUnlessDumping(); }

void NetlinkRouteTracker::requestNotSent() {
    dump_.reset();
    foundInDump_ = false;
    dumpIsStale_ = false;
}

}  // namespace ovra
