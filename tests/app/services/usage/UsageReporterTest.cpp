/*
 * Checks how usage events are queued, batched, sent, retried and dropped, without a real clock or
 * network. The reporter asks ManualScheduler for delayed calls and hands its requests to
 * FakeTransport, which decodes each body and either answers at once or holds the callback until
 * release(). A test records events, moves time with advanceTo(), then looks at what was sent, at
 * what time, and how much is still pending. Fixture ties the two fakes together so that each send
 * is stamped with the scheduler's time.
 */
#include <QCoreApplication>
#include <QFuture>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "services/usage/UsageReporter.hpp"

using namespace ovra;

namespace {

// Time moves only when the test says so.
class ManualScheduler final : public UsageFlushScheduler {
public:
    // due is a point in time, not a delay. Cancelling only sets a flag: the entry stays in the
    // list, and advanceTo() and pendingDelays() skip it.
    struct Call final : ScheduledCall {
        double due;
        std::function<void()> task;
        bool cancelled = false;
        void cancel() override { cancelled = true; }
    };

    std::shared_ptr<ScheduledCall> after(double seconds, std::function<void()> task) override {
        auto call = std::make_shared<Call>();
        call->due = now + seconds;
        call->task = std::move(task);
        // The lock is needed because several threads may record, and so schedule, at the same
        // time.
        std::lock_guard lock(mutex);
        calls.push_back(call);
        return call;
    }

    // Runs every call due by `time`, in time order, including calls they add.
    void advanceTo(double time) {
        for (;;) {
            std::shared_ptr<Call> next;
            {
                // The lock covers only the search and the removal. The task runs after it is
                // released, because a task may call after(), which takes the same non-recursive
                // mutex.
                std::lock_guard lock(mutex);
                for (const auto& call : calls) {
                    // The strict comparison keeps the earlier entry when two are due at the same
                    // time, so ties run in the order they were scheduled.
                    if (!call->cancelled && call->due <= time && (!next || call->due < next->due)) next = call;
                }
                if (!next) break;
                std::erase(calls, next);
            }
            // The clock stops at each call's own due time, so a send due at 5 is stamped 5 even
            // when the test advances to 1000. The max keeps an overdue call from turning the clock
            // back.
            now = std::max(now, next->due);
            next->task();
        }
        now = time;
    }

    // Seconds left for each live call, in the order they were scheduled. Comparing the whole
    // vector also proves that no other timer is running.
    std::vector<double> pendingDelays() {
        std::lock_guard lock(mutex);
        std::vector<double> out;
        for (const auto& call : calls) {
            if (!call->cancelled) out.push_back(call->due - now);
        }
        return out;
    }

    double now = 0;
    std::mutex mutex;
    std::vector<std::shared_ptr<Call>> calls;
};

// Answers each report as scripted: accept, reject, or hold until told.
class FakeTransport final : public UsageReportTransport {
public:
    void send(const UsageReportRequest& request, std::function<void(bool)> done) override {
        std::unique_lock lock(mutex);
        sent.push_back(UsageReport::decode(request.body));
        sentAt.push_back(scheduler ? scheduler->now : 0);
        if (hold) {
            held.push_back(std::move(done));
            return;
        }
        // An empty script means accept. Otherwise each report uses up one answer from the front.
        const bool accept = answers.empty() ? true : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        // The callback may send the next batch before it returns, which enters this method again
        // on the same thread and would deadlock on a held mutex.
        lock.unlock();
        done(accept);
    }

    // Answers the oldest held report and needs at least one. The entry is removed before the call
    // because the callback may send again and add a new one.
    void release(bool accepted) {
        auto done = std::move(held.front());
        held.erase(held.begin());
        done(accepted);
    }

    std::mutex mutex;
    ManualScheduler* scheduler = nullptr;
    std::vector<bool> answers;  // true: accepted
    bool hold = false;
    std::vector<std::function<void(bool)>> held;
    std::vector<UsageReport> sent;
    std::vector<double> sentAt;
};

// The number goes into the detail, so tests can compare which events were sent and in what order.
UsageEvent numbered(int n) {
    return UsageEvent{UsageEventName::tabOpened, UsageEventDetail::make("e" + std::to_string(n))};
}

// The range excludes its end: numberedEvents(20, 70) gives 50 events, 20 through 69.
std::vector<UsageEvent> numberedEvents(int from, int to) {
    std::vector<UsageEvent> out;
    for (int i = from; i < to; ++i) out.push_back(numbered(i));
    return out;
}

// The reporter is declared last and so destroyed first, while the transport and scheduler it was
// given still exist. Keep this order.
struct Fixture {
    Fixture() { transport.scheduler = &scheduler; }
    ManualScheduler scheduler;
    FakeTransport transport;
    std::unique_ptr<UsageReporter> reporter = std::make_unique<UsageReporter>(
        UsageContext::make(UsagePlatform::linux_, "0.1.0", UsageDistribution::direct, "6.1", AppLanguage::english),
        *Url::parse("https://ovra.example/api/usage"), true, transport, scheduler);
};

}  // namespace

TEST(UsageReporter, EventsWithinTheDelayLeaveTogether) {
    Fixture f;
    f.reporter->record(numbered(0));
    f.scheduler.advanceTo(1);
    f.reporter->record(numbered(1));
    f.scheduler.advanceTo(2);
    f.reporter->record(numbered(2));
    // The first event at 0 sets the timer for 5. If later events moved it, the one recorded at 2
    // would push it to 7.
    f.scheduler.advanceTo(4.9);
    EXPECT_TRUE(f.transport.sent.empty()) << "later events do not move the timer";
    f.scheduler.advanceTo(5);
    ASSERT_EQ(f.transport.sent.size(), 1u);
    EXPECT_EQ(f.transport.sentAt[0], 5);
    EXPECT_EQ(f.transport.sent[0].events, numberedEvents(0, 3));
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
}

TEST(UsageReporter, TheTwentiethEventSendsAtOnceAndOneDrainEmptiesTheQueue) {
    Fixture f;
    for (int i = 0; i < 19; ++i) f.reporter->record(numbered(i));
    f.scheduler.advanceTo(1);
    EXPECT_TRUE(f.transport.sent.empty());
    f.reporter->record(numbered(19));
    // Time does not move here. The call only runs what the twentieth event made due at once.
    f.scheduler.advanceTo(1);
    ASSERT_EQ(f.transport.sent.size(), 1u);
    EXPECT_EQ(f.transport.sentAt[0], 1) << "not at the 5-second mark";

    Fixture g;
    g.transport.hold = true;
    for (int i = 0; i < 20; ++i) g.reporter->record(numbered(i));
    g.scheduler.advanceTo(0);
    ASSERT_EQ(g.transport.sent.size(), 1u);
    for (int i = 20; i < 120; ++i) g.reporter->record(numbered(i));
    g.scheduler.advanceTo(0);
    EXPECT_EQ(g.transport.sent.size(), 1u) << "a flush that fires during a send joins it";
    // Has to come before release(), because the answer to the first batch starts the next send
    // from inside the callback. With hold still on, the drain would stop after the second batch.
    g.transport.hold = false;
    g.transport.release(true);
    // The 100 events recorded during the send leave as two batches of 50, both before release()
    // returns.
    ASSERT_EQ(g.transport.sent.size(), 3u);
    EXPECT_EQ(g.transport.sent[0].events.size(), 20u);
    EXPECT_EQ(g.transport.sent[1].events, numberedEvents(20, 70));
    EXPECT_EQ(g.transport.sent[2].events, numberedEvents(70, 120));
}

TEST(UsageReporter, FailuresBackOffAndKeepTheBatchInFront) {
    Fixture f;
    f.transport.hold = true;
    for (int i = 0; i < 30; ++i) f.reporter->record(numbered(i));
    f.scheduler.advanceTo(0);
    ASSERT_EQ(f.transport.sent.size(), 1u);
    for (int i = 30; i < 35; ++i) f.reporter->record(numbered(i));
    f.transport.release(false);
    // The 30 events of the failed batch return to the queue and join the 5 recorded meanwhile.
    EXPECT_EQ(f.reporter->pendingCount(), 35u);
    EXPECT_EQ(f.reporter->consecutiveFailures(), 1);
    EXPECT_EQ(f.scheduler.pendingDelays(), std::vector<double>{60});

    f.transport.hold = false;
    f.transport.answers = {false, false, false, false, false};
    // The wait doubles from 60 to 480, and the next step of 960 is capped at 900. There are six
    // entries for five attempts because each pass also checks the wait that follows it.
    const double waits[] = {60, 120, 240, 480, 900, 900};
    double t = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        t += waits[attempt];
        f.scheduler.advanceTo(t);
        EXPECT_EQ(f.transport.sentAt.back(), t);
        EXPECT_EQ(f.scheduler.pendingDelays(), std::vector<double>{waits[attempt + 1]}) << attempt;
    }
    // The batch that failed first still leads and the five later events follow, so repeated
    // failures neither reorder nor duplicate anything.
    EXPECT_EQ(f.transport.sent.back().events, numberedEvents(0, 35));

    // With 20 or more pending, a new event cuts the wait short.
    f.reporter->record(numbered(35));
    // Time stays at t, so a send here cannot come from the 900-second timer. The scripted answers
    // are used up, so this one is accepted.
    f.scheduler.advanceTo(t);
    EXPECT_EQ(f.transport.sentAt.back(), t);
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
    EXPECT_EQ(f.reporter->consecutiveFailures(), 0);
}

TEST(UsageReporter, SwitchingSharingOffForgetsEverything) {
    Fixture f;
    f.transport.answers = {false};
    f.reporter->record(numbered(0));
    f.scheduler.advanceTo(5);
    EXPECT_EQ(f.scheduler.pendingDelays(), std::vector<double>{60});
    f.reporter->setSharingEnabled(false);
    EXPECT_TRUE(f.scheduler.pendingDelays().empty());
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
    f.reporter->record(numbered(1));
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
    // Goes far past the 60-second retry, which would have sent again had its timer survived.
    f.scheduler.advanceTo(1000);
    EXPECT_EQ(f.transport.sent.size(), 1u);

    f.reporter->setSharingEnabled(true);
    EXPECT_TRUE(f.scheduler.pendingDelays().empty()) << "switching on sends nothing by itself";

    // A batch on the wire when sharing goes off is not put back.
    f.transport.hold = true;
    f.reporter->record(numbered(2));
    f.scheduler.advanceTo(1005);
    f.reporter->setSharingEnabled(false);
    // A rejected batch normally returns to the queue and starts a retry timer. With sharing off it
    // must do neither.
    f.transport.release(false);
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
    EXPECT_TRUE(f.scheduler.pendingDelays().empty());
}

TEST(UsageReporter, FlushJoinsTheRunningDrainAndOfflineKeepsTheNewest) {
    Fixture f;
    f.transport.hold = true;
    f.reporter->record(numbered(0));
    QFuture<void> first = f.reporter->flush();
    QFuture<void> second = f.reporter->flush();
    // The first flush sends without any move of the clock, and the second shares that send instead
    // of starting its own.
    EXPECT_EQ(f.transport.sent.size(), 1u);
    EXPECT_FALSE(first.isFinished());
    f.transport.release(true);
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());

    Fixture offline;
    offline.transport.hold = true;
    // Nothing is answered while 250 events come in, so the queue reaches its limit of 200 and 50
    // are dropped.
    for (int i = 0; i < 250; ++i) offline.reporter->record(numbered(i));
    EXPECT_EQ(offline.reporter->pendingCount(), 200u);
}

TEST(UsageReporter, ManyThreadsRecordingStayBounded) {
    Fixture f;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2500; ++i) f.reporter->record(numbered(i));
        });
    }
    // Time stands still until all threads are done, because after() reads the clock before it
    // takes the lock.
    for (auto& thread : threads) thread.join();
    EXPECT_LE(f.reporter->pendingCount(), 200u);
    // Of 10,000 recorded events at most 200 remain, and a single drain sends them in batches until
    // the queue is empty.
    f.scheduler.advanceTo(10);
    EXPECT_EQ(f.reporter->pendingCount(), 0u);
}

TEST(UsageReporter, DestroyedReporterIgnoresLateCallbacks) {
    Fixture f;
    f.transport.hold = true;
    f.reporter->record(numbered(0));
    f.scheduler.advanceTo(5);
    f.reporter.reset();
    // The transport still holds a callback from the destroyed reporter. Calling it must neither
    // touch that object nor schedule a retry, which the jump to 1000 would reveal.
    f.transport.release(false);
    f.scheduler.advanceTo(1000);
    EXPECT_EQ(f.transport.sent.size(), 1u);
}

// Only the first two numbers are kept. Without a minor number, as in "6", or with no number at
// all, the result is "unknown".
TEST(UsageReporting, KernelReleaseBecomesMajorMinor) {
    EXPECT_EQ(UsageReporting::kernelVersionToken("6.1.0-18-amd64"), "6.1");
    EXPECT_EQ(UsageReporting::kernelVersionToken("5.15"), "5.15");
    EXPECT_EQ(UsageReporting::kernelVersionToken("6"), "unknown");
    EXPECT_EQ(UsageReporting::kernelVersionToken("linux"), "unknown");
    EXPECT_EQ(UsageReporting::kernelVersionToken(""), "unknown");
}
