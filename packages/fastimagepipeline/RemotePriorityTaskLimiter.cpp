#include "fastimagepipeline/RemotePriorityTaskLimiter.hpp"

#include <condition_variable>

namespace ovra {

struct RemotePriorityTaskLimiter::Waiting::Handler {
    struct Cancel {
        RemotePriorityTaskLimiter* limiter;
        std::uint64_t id;
        void operator()() const noexcept { limiter->cancelWaiter(id); }
    };
    std::stop_token stop;
    std::optional<std::stop_callback<Cancel>> callback;
};

RemotePriorityTaskLimiter::Waiting::Waiting(std::unique_ptr<Handler> handler) : handler_(std::move(handler)) {}
RemotePriorityTaskLimiter::Waiting::Waiting(Waiting&&) noexcept = default;
RemotePriorityTaskLimiter::Waiting& RemotePriorityTaskLimiter::Waiting::operator=(Waiting&&) noexcept = default;
RemotePriorityTaskLimiter::Waiting::~Waiting() = default;

RemotePriorityTaskLimiter::RemotePriorityTaskLimiter(std::int64_t maxConcurrent)
    : maxConcurrent_(maxConcurrent < 1 ? 1 : maxConcurrent) {}

std::optional<RemotePriorityTaskLimiter::Waiting> RemotePriorityTaskLimiter::enqueue(RemoteImagePriority priority,
                                                                                     std::stop_token stop,
                                                                                     Resume resume) {
    if (stop.stop_requested()) throw CancellationError();
    std::uint64_t id = 0;
    {
        std::unique_lock lock(mutex_);
        if (running_ < maxConcurrent_ && waiters_.empty()) {
            ++running_;
            return std::nullopt;
        }
        if (stop.stop_requested()) {
            lock.unlock();
            resume(false);
            auto handler = std::make_unique<Waiting::Handler>();
            handler->stop = stop;
            return Waiting(std::move(handler));
        }
        id = nextID_++;
        auto position = waiters_.begin();
        while (position != waiters_.end() && position->priority >= priority) ++position;
        waiters_.insert(position, Waiter{id, priority, std::move(resume)});
    }
    // The waiter is queued before its handler exists, so a stop that arrives
    // from now on either finds it or finds it already admitted.
    auto handler = std::make_unique<Waiting::Handler>();
    handler->stop = stop;
    handler->callback.emplace(stop, Waiting::Handler::Cancel{this, id});
    return Waiting(std::move(handler));
}

void RemotePriorityTaskLimiter::finishWaiting(Waiting waiting, bool handedSlot) {
    const std::stop_token stop = waiting.handler_ ? waiting.handler_->stop : std::stop_token{};
    waiting.handler_.reset();  // waits for a handler that is running right now
    if (!handedSlot) throw CancellationError();
    if (stop.stop_requested()) {
        release();
        throw CancellationError();
    }
}

void RemotePriorityTaskLimiter::acquire(RemoteImagePriority priority, std::stop_token stop) {
    // Shared with the resume callback, which may still be returning on
    // another thread when this caller has already gone on.
    struct Outcome {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<bool> slot;
    };
    auto outcome = std::make_shared<Outcome>();
    auto waiting = enqueue(priority, stop, [outcome](bool slot) {
        std::lock_guard lock(outcome->mutex);
        outcome->slot = slot;
        outcome->changed.notify_one();
    });
    if (!waiting) return;
    bool slot = false;
    {
        std::unique_lock lock(outcome->mutex);
        outcome->changed.wait(lock, [&] { return outcome->slot.has_value(); });
        slot = *outcome->slot;
    }
    finishWaiting(std::move(*waiting), slot);
}

void RemotePriorityTaskLimiter::release() {
    Resume resume;
    {
        std::lock_guard lock(mutex_);
        if (waiters_.empty()) {
            if (running_ > 0) --running_;
            return;
        }
        resume = std::move(waiters_.front().resume);
        waiters_.pop_front();
    }
    resume(true);
}

void RemotePriorityTaskLimiter::cancelWaiter(std::uint64_t id) {
    Resume resume;
    {
        std::lock_guard lock(mutex_);
        for (auto it = waiters_.begin(); it != waiters_.end(); ++it) {
            if (it->id == id) {
                resume = std::move(it->resume);
                waiters_.erase(it);
                break;
            }
        }
    }
    if (resume) resume(false);
}

std::int64_t RemotePriorityTaskLimiter::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::int64_t RemotePriorityTaskLimiter::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiters_.size();
}

}  // namespace ovra
