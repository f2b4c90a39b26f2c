#pragma once
// Bounds how many pieces of work of one kind run at once. The most urgent
// waiting request goes next, equal priorities in arrival order, and a slot
// given back while requests wait passes straight to the next one.

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteImagePriority.hpp"

namespace ovra {

class RemotePriorityTaskLimiter {
public:
    // Called exactly once for a queued request: true when a slot is now held
    // for it, false when it was cancelled while queued. Runs on the thread
    // that released the slot or requested the stop, outside the limiter's lock.
    using Resume = std::function<void(bool handedSlot)>;

    // Keeps the cancellation handler of one queued request alive. Hand it back
    // to finishWaiting() once `Resume` has been called.
    class Waiting {
    public:
        Waiting(Waiting&&) noexcept;
        Waiting& operator=(Waiting&&) noexcept;
        ~Waiting();

    private:
        friend class RemotePriorityTaskLimiter;
        struct Handler;
        explicit Waiting(std::unique_ptr<Handler> handler);
        std::unique_ptr<Handler> handler_;
    };

    // `maxConcurrent` must be 1 or more.
    explicit RemotePriorityTaskLimiter(std::int64_t maxConcurrent);
    RemotePriorityTaskLimiter(const RemotePriorityTaskLimiter&) = delete;
    RemotePriorityTaskLimiter& operator=(const RemotePriorityTaskLimiter&) = delete;

    // Blocks until the caller holds a slot. Throws CancellationError when
    // `stop` is requested before that: on entry, while queued, or after a slot
    // was handed over but before the caller resumed (the slot is passed on).
    void acquire(RemoteImagePriority priority, std::stop_token stop = {});

    // Non-blocking form of acquire(). Throws CancellationError when `stop` is
    // already requested. Returns nothing when the slot is held at once;
    // otherwise the request is queued (or, if the stop arrives meanwhile,
    // cancelled) and `resume` will be called exactly once.
    std::optional<Waiting> enqueue(RemoteImagePriority priority, std::stop_token stop, Resume resume);

    // The caller's resumption after `resume(handedSlot)`: removes the
    // cancellation handler, then throws CancellationError when no slot was
    // handed, or when `stop` was requested since (passing the slot on first).
    void finishWaiting(Waiting waiting, bool handedSlot);

    // Gives back one slot; must follow exactly one successful acquisition.
    void release();

    // Runs `operation` in a slot: acquire, `onAdmitted` (if any), the
    // operation, then release whether it returned or threw.
    template <class F>
    auto withSlot(RemoteImagePriority priority, std::stop_token stop, const std::function<void()>& onAdmitted,
                  F&& operation) -> std::invoke_result_t<F&> {
        acquire(priority, stop);
        struct Releaser {
            RemotePriorityTaskLimiter* limiter;
            ~Releaser() { limiter->release(); }
        } releaser{this};
        if (onAdmitted) onAdmitted();
        return std::forward<F>(operation)();
    }

    std::int64_t maxConcurrent() const { return maxConcurrent_; }
    std::int64_t running() const;
    std::int64_t waitingCount() const;

private:
    struct Waiter {
        std::uint64_t id;
        RemoteImagePriority priority;
        Resume resume;
    };
    void cancelWaiter(std::uint64_t id);

    const std::int64_t maxConcurrent_;
    mutable std::mutex mutex_;
    std::int64_t running_ = 0;
    std::list<Waiter> waiters_;  // highest priority first, then by arrival
    std::uint64_t nextID_ = 0;
};

}  // namespace ovra
