#include "settings/model/LikesExportRequests.hpp"

namespace ovra {

std::int64_t LikesExportRequests::click() {
    showsExported_ = false;
    return ++requestID_;
}

std::optional<std::int64_t> LikesExportRequests::runToStart() {
    if (requestID_ < 1 || startedID_ == requestID_) return std::nullopt;
    startedID_ = requestID_;
    isExporting_ = true;
    return requestID_;
}

LikesExportRequests::Effects LikesExportRequests::finish(std::int64_t id, bool cancelled, Outcome outcome) {
    const bool current = id == requestID_;
    Effects effects;
    if (current && !cancelled) {
        if (outcome == Outcome::written) {
            showsExported_ = true;
            effects.reveal = true;
        } else if (outcome == Outcome::failed) {
            effects.reportError = true;
        }
    }
    if (current) isExporting_ = false;
    return effects;
}

}  // namespace ovra
