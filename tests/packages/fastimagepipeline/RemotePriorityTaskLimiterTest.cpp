#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fastimagepipeline/RemotePriorityTaskLimiter.hpp"

namespace ovra {
namespace {

// Queues requests without blocking and records the order in which they resume.
struct Queue {
    RemotePriorityTaskLimiter& limiter;
    std::vector<std::string> resumed;
    std::vector<std::pair<std::string, bool>> outcomes;

    std::optional<RemotePriorityTaskLimiter::Waiting> add(const std::string& name, std::int64_t priority,
                                                          std::stop_token stop = {}) {
        return limiter.enqueue(RemoteImagePriority{priority}, stop, [this, name](bool slot) {
            if (slot) resumed.push_back(name);
            outcomes.emplace_back(name, slot);
        });
    }
};

TEST(RemotePriorityTaskLimiter, OrdersByPriorityThenArrivalAndHandsSlotsOver) {
    RemotePriorityTaskLimiter limiter(2);
    Queue queue{limiter, {}, {}};
    EXPECT_FALSE(queue.add("A", 5).has_value());
    EXPECT_FALSE(queue.add("B", 5).has_value());
    EXPECT_EQ(limiter.running(), 2);
    auto c = queue.add("C", 5);
    auto d = queue.add("D", 9);
    auto e = queue.add("E", 5);
    ASSERT_TRUE(c && d && e);
    EXPECT_EQ(limiter.waitingCount(), 3);

    limiter.release();
    EXPECT_EQ(queue.resumed, std::vector<std::string>({"D"}));
    EXPECT_EQ(limiter.running(), 2);
    limiter.release();
    EXPECT_EQ(queue.resumed, std::vector<std::string>({"D", "C"}));
    limiter.release();
    EXPECT_EQ(queue.resumed, std::vector<std::string>({"D", "C", "E"}));
    EXPECT_EQ(limiter.running(), 2);
    EXPECT_EQ(limiter.waitingCount(), 0);
    for (auto* waiting : {&c, &d, &e}) limiter.finishWaiting(std::move(**waiting), true);
    limiter.release();
    limiter.release();
    EXPECT_EQ(limiter.running(), 0);
}

TEST(RemotePriorityTaskLimiter, NegativePrioritiesOrderBelowZeroAndEqualOnesNeverOvertake) {
    RemotePriorityTaskLimiter limiter(1);
    Queue queue{limiter, {}, {}};
    ASSERT_FALSE(queue.add("holder", 0).has_value());
    std::vector<RemotePriorityTaskLimiter::Waiting> waiting;
    const std::vector<std::pair<std::string, std::int64_t>> arrivals = {{"n1", -1}, {"z1", 0},  {"n2", -1}, {"p1", 3},
                                                                        {"z2", 0},  {"n3", -5}, {"p2", 3}};
    for (const auto& [name, priority] : arrivals) waiting.push_back(*queue.add(name, priority));
    for (std::size_t i = 0; i < arrivals.size(); ++i) limiter.release();
    EXPECT_EQ(queue.resumed, std::vector<std::string>({"p1", "p2", "z1", "z2", "n1", "n2", "n3"}));
}

TEST(RemotePriorityTaskLimiter, CancelledCallerFailsOnEntryEvenWithFreeSlots) {
    RemotePriorityTaskLimiter limiter(3);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(limiter.acquire(RemoteImagePriority{1}, stop.get_token()), CancellationError);
    EXPECT_EQ(limiter.running(), 0);
}

TEST(RemotePriorityTaskLimiter, CancellingAQueuedCallerRemovesExactlyThatWaiter) {
    RemotePriorityTaskLimiter limiter(1);
    Queue queue{limiter, {}, {}};
    ASSERT_FALSE(queue.add("holder", 0).has_value());
    std::stop_source stop;
    auto first = queue.add("first", 5);
    auto cancelled = queue.add("cancelled", 5, stop.get_token());
    auto last = queue.add("last", 5);
    ASSERT_EQ(limiter.waitingCount(), 3);

    stop.request_stop();
    ASSERT_EQ(queue.outcomes.size(), 1u);
    EXPECT_EQ(queue.outcomes[0], std::make_pair(std::string("cancelled"), false));
    EXPECT_THROW(limiter.finishWaiting(std::move(*cancelled), false), CancellationError);
    EXPECT_EQ(limiter.waitingCount(), 2);
    EXPECT_EQ(limiter.running(), 1);

    limiter.release();
    limiter.release();
    EXPECT_EQ(queue.resumed, std::vector<std::string>({"first", "last"}));
}

TEST(RemotePriorityTaskLimiter, StopArrivingAfterHandOffPassesTheSlotOn) {
    for (const bool anotherWaits : {true, false}) {
        SCOPED_TRACE(anotherWaits ? "to the next waiter" : "back to the pool");
        RemotePriorityTaskLimiter limiter(1);
        Queue queue{limiter, {}, {}};
        ASSERT_FALSE(queue.add("holder", 0).has_value());
        std::stop_source stop;
        auto handed = queue.add("handed", 9, stop.get_token());
        std::optional<RemotePriorityTaskLimiter::Waiting> next;
        if (anotherWaits) next = queue.add("next", 1);

        limiter.release();  // the holder's slot goes to "handed" ...
        ASSERT_EQ(queue.resumed, std::vector<std::string>({"handed"}));
        stop.request_stop();  // ... which is cancelled before it resumes
        EXPECT_THROW(limiter.finishWaiting(std::move(*handed), true), CancellationError);

        if (anotherWaits) {
            EXPECT_EQ(queue.resumed, std::vector<std::string>({"handed", "next"}));
            EXPECT_EQ(limiter.running(), 1);
        } else {
            EXPECT_EQ(limiter.running(), 0);
        }
        EXPECT_EQ(limiter.waitingCount(), 0);
    }
}

TEST(RemotePriorityTaskLimiter, BlockingAcquireIsReleasedByStopWhileQueued) {
    RemotePriorityTaskLimiter limiter(1);
    limiter.acquire(RemoteImagePriority{1});
    std::stop_source stop;
    std::thread waiter(
        [&] { EXPECT_THROW(limiter.acquire(RemoteImagePriority{1}, stop.get_token()), CancellationError); });
    // Whether the stop lands before or after the waiter queues, it must fail.
    stop.request_stop();
    waiter.join();
    EXPECT_EQ(limiter.waitingCount(), 0);
    EXPECT_EQ(limiter.running(), 1);
    limiter.release();
    EXPECT_EQ(limiter.running(), 0);
}

TEST(RemotePriorityTaskLimiter, BlockingAcquireResumesOnHandOff) {
    RemotePriorityTaskLimiter limiter(1);
    Queue queue{limiter, {}, {}};
    ASSERT_FALSE(queue.add("holder", 0).has_value());
    // A queued marker guarantees the blocking caller below queues behind it.
    auto marker = queue.add("marker", 5);
    std::thread waiter([&] {
        limiter.acquire(RemoteImagePriority{5});
        limiter.release();
    });
    limiter.release();  // to the marker
    limiter.finishWaiting(std::move(*marker), true);
    limiter.release();  // to the blocking caller, whenever it has queued, or free
    waiter.join();
    EXPECT_EQ(limiter.running(), 0);
}

TEST(RemotePriorityTaskLimiter, WithSlotReleasesAfterAFailingOperation) {
    RemotePriorityTaskLimiter limiter(1);
    int admitted = 0;
    EXPECT_THROW(
        limiter.withSlot(
            RemoteImagePriority{1}, {}, [&] { ++admitted; }, []() -> int { throw std::runtime_error("boom"); }),
        std::runtime_error);
    EXPECT_EQ(admitted, 1);
    EXPECT_EQ(limiter.running(), 0);
    EXPECT_EQ(limiter.withSlot(RemoteImagePriority{1}, {}, nullptr, [] { return 7; }), 7);
}

TEST(RemotePriorityTaskLimiter, WithSlotCancelledWhileQueuedRunsNothing) {
    RemotePriorityTaskLimiter limiter(1);
    limiter.acquire(RemoteImagePriority{1});
    std::stop_source stop;
    bool admitted = false;
    bool ran = false;
    std::thread caller([&] {
        EXPECT_THROW(limiter.withSlot(
                         RemoteImagePriority{1}, stop.get_token(), [&] { admitted = true; }, [&] { ran = true; }),
                     CancellationError);
    });
    stop.request_stop();
    caller.join();
    EXPECT_FALSE(admitted);
    EXPECT_FALSE(ran);
    limiter.release();
    EXPECT_EQ(limiter.running(), 0);
}

}  // namespace
}  // namespace ovra
