#include "services/usage/UsageFlushScheduler.hpp"

#include <QTimer>

#include <atomic>
#include <cmath>
#include <limits>

namespace ovra {

namespace {

class FlagCall final : public ScheduledCall {
public:
    void cancel() override { cancelled.store(true); }
    std::atomic<bool> cancelled{false};
};

}  // namespace

QtUsageFlushScheduler::QtUsageFlushScheduler(QObject* context) : context_(context) {}

std::shared_ptr<ScheduledCall> QtUsageFlushScheduler::after(double seconds, std::function<void()> task) {
    auto call = std::make_shared<FlagCall>();
    QObject* context = context_.data();
    if (!context) return call;
    const double ms =
        std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, double(std::numeric_limits<int>::max())) : 0.0;
    const int delay = static_cast<int>(ms);
    // The timer must be created on the context's thread.
    QMetaObject::invokeMethod(
        context,
        [context, delay, call, task = std::move(task)]() mutable {
            QTimer::singleShot(delay, Qt::PreciseTimer, context, [call, task = std::move(task)] {
                if (!call->cancelled.load()) task();
            });
        },
        Qt::QueuedConnection);
    return call;
}

}  // namespace ovra
