#include "usage/UsageQueue.hpp"

#include <algorithm>
#include <cmath>

namespace ovra {

UsageQueue::UsageQueue(std::vector<UsageEvent> events) : events_(std::move(events)) {
    if (events_.size() > maximumPending) {
        events_.erase(events_.begin(), events_.end() - static_cast<std::ptrdiff_t>(maximumPending));
    }
}

UsageQueue UsageQueue::enqueuing(const UsageEvent& event) const {
    std::vector<UsageEvent> events = events_;
    events.push_back(event);
    return UsageQueue(std::move(events));
}

std::pair<std::vector<UsageEvent>, UsageQueue> UsageQueue::takingBatch(std::int64_t limit) const {
    const auto k = static_cast<std::size_t>(std::clamp<std::int64_t>(limit, 0, static_cast<std::int64_t>(count())));
    std::vector<UsageEvent> batch(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(k));
    std::vector<UsageEvent> rest(events_.begin() + static_cast<std::ptrdiff_t>(k), events_.end());
    return {std::move(batch), UsageQueue(std::move(rest))};
}

UsageQueue UsageQueue::restoring(const std::vector<UsageEvent>& batch) const {
    std::vector<UsageEvent> events = batch;
    events.insert(events.end(), events_.begin(), events_.end());
    return UsageQueue(std::move(events));
}

double UsageFlushPolicy::retryDelay(std::int64_t consecutiveFailures) const {
    if (consecutiveFailures <= 0) return 0;
    const std::int64_t k = std::min<std::int64_t>(consecutiveFailures - 1, 16);
    return std::min(retryMaximumDelay, retryBaseDelay * std::ldexp(1.0, static_cast<int>(k)));
}

}  // namespace ovra
