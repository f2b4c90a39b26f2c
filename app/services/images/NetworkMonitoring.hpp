#pragma once
// The network path as the prefetch of the next wallpaper sees it.

#include <functional>

namespace ovra {

class NetworkMonitoring {
public:
    virtual ~NetworkMonitoring() = default;
    // Begins watching; `pathDidChange` runs on the GUI thread after each change.
    virtual void start(std::function<void()> pathDidChange) = 0;
    virtual void stop() = 0;
    // Up, unmetered, unconstrained and not saving power.
    virtual bool allowsAggressivePrefetch() const = 0;
};

}  // namespace ovra
