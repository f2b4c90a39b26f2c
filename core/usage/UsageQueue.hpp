#pragma once
// The pending usage events and when to send them.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "usage/UsageEvent.hpp"

namespace ovra {

// The events waiting to be sent, oldest first; never more than 200 (the
// oldest are dropped first).
class UsageQueue {
public:
    static constexpr std::size_t maximumPending = 200;

    UsageQueue() = default;
    explicit UsageQueue(std::vector<UsageEvent> events);

    const std::vector<UsageEvent>& events() const { return events_; }
    bool isEmpty() const { return events_.empty(); }
    std::size_t count() const { return events_.size(); }

    UsageQueue enqueuing(const UsageEvent& event) const;
    // The first `limit` events (clamped to 0…count) and the queue of the rest.
    std::pair<std::vector<UsageEvent>, UsageQueue> takingBatch(std::int64_t limit) const;
    // `batch` put back in front; on overflow its oldest events are dropped.
    UsageQueue restoring(const std::vector<UsageEvent>& batch) const;

    friend bool operator==(const UsageQueue&, const UsageQueue&) = default;

private:
    std::vector<UsageEvent> events_;
};

struct UsageFlushPolicy {
    double delay;
    std::size_t immediateThreshold;
    double retryBaseDelay;
    double retryMaximumDelay;

    // 5 s after a quiet queue's first event, at once at 20 pending, back-off
    // from 60 s doubling up to 900 s.
    static constexpr UsageFlushPolicy standard() { return {5, 20, 60, 900}; }

    bool shouldFlushImmediately(std::size_t pendingCount) const { return pendingCount >= immediateThreshold; }
    double retryDelay(std::int64_t consecutiveFailures) const;
};

}  // namespace ovra
