#pragma once
// The rotation scheduler as the application state drives it. The state builds
// one through a factory with these hooks, each of which does nothing once the
// state is gone.

#include <QFuture>

#include <functional>
#include <memory>
#include <optional>

#include "wallpaper/Calendar.hpp"
#include "wallpaper/WallpaperSchedule.hpp"

namespace ovra {

struct RotationSchedulerHooks {
    std::function<std::optional<WallpaperSchedule>()> schedule;  // none once the state is gone
    std::function<Instant()> now;
    std::shared_ptr<const Calendar> calendar;
    std::function<QFuture<void>()> rotate;  // the state's rotateNow()
    std::function<void()> prefetch;         // the state's prefetchNextRotationCandidate()
};

class RotationScheduling {
public:
    virtual ~RotationScheduling() = default;
    // Checks at once, then starts the timer and the wake and activation watchers.
    virtual void start() = 0;
    // After a change of the rotation frequency.
    virtual void scheduleDidChange() = 0;
    virtual void checkIfDue() = 0;
    virtual void runPrefetchAction() = 0;
};

using RotationSchedulerFactory = std::function<std::unique_ptr<RotationScheduling>(RotationSchedulerHooks)>;

}  // namespace ovra
