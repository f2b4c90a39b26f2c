#pragma once
// When the usage reporter's deferred sends run. The reporter never sleeps:
// it asks a scheduler to call it back, so tests drive time by hand.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace ovra {

// Cancels a scheduled call; cancelling twice or after the call is harmless.
class ScheduledCall {
public:
    virtual ~ScheduledCall() = default;
    virtual void cancel() = 0;
};

class UsageFlushScheduler {
public:
    virtual ~UsageFlushScheduler() = default;
    // Calls `task` once, `seconds` from now (0: as soon as possible), never
    // before returning.
    virtual std::shared_ptr<ScheduledCall> after(double seconds, std::function<void()> task) = 0;
};

// Runs calls on the event loop of `context`'s thread with a monotonic timer,
// whichever thread schedules them.
class QtUsageFlushScheduler final : public UsageFlushScheduler {
public:
    explicit QtUsageFlushScheduler(QObject* context);
    std::shared_ptr<ScheduledCall> after(double seconds, std::function<void()> task) override;

private:
    QPointer<QObject> context_;
};

}  // namespace ovra
