#pragma once
// The network path as the prefetch of the next wallpaper sees it.

#include <functional>
#include <optional>

namespace ovra {

class NetworkMonitoring {
public:
    virtual ~NetworkMonitoring() = default;
    // Begins watching; `pathDidChange` runs on the GUI thread after each change.
    virtual void start(std::function<void()> pathDidChange) = 0;
    virtual void stop() = 0;
    // Up, unmetered, unconstrained and not saving power.
    virtual bool allowsAggressivePrefetch() const = 0;
    // Whether the last update found a usable path; none before the first
    // update or without a way to tell (then nobody says Ovra is offline).
    virtual std::optional<bool> pathIsSatisfied() const { return std::nullopt; }
};

}  // namespace ovra
