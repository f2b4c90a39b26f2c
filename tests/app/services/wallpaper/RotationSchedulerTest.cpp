/*
 * Drives a RotationScheduler without real time or real pictures. The fixture passes lambdas over
 * its own fields for the schedule, the clock, rotating and prefetching, along with three triggers
 * fired by hand, so a test changes a field, fires a trigger and reads the log. A rotation stays
 * open until its promise is finished, which lets the tests look at what happens while one is
 * running.
 */
#include <QCoreApplication>
#include <QMetaMethod>
#include <QPromise>

#include <gtest/gtest.h>

#include "services/wallpaper/RotationScheduler.hpp"
#include "services/locale/TimeZoneCalendar.hpp"

namespace ovra {
namespace {

using namespace std::chrono_literals;

// A trigger the test fires by hand; it counts who listens.
class ManualTrigger : public RotationTrigger {
public:
    // Follows connections to fired alone, through the two notify overrides below; connections to
    // other signals leave it unchanged.
    int listeners = 0;
    int activations = 0;
    bool active = false;
    void activate() override {
        ++activations;
        active = true;
    }
    void deactivate() override { active = false; }
    void fire() { emit fired(); }

protected:
    void connectNotify(const QMetaMethod& signal) override {
        if (signal == QMetaMethod::fromSignal(&RotationTrigger::fired)) ++listeners;
    }
    void disconnectNotify(const QMetaMethod& signal) override {
        if (signal == QMetaMethod::fromSignal(&RotationTrigger::fired)) --listeners;
    }
};

class Scheduler : public ::testing::Test {
protected:
    std::optional<WallpaperSchedule> schedule = WallpaperSchedule{RotationFrequency::daily, {}, {}, {}};
    // 08:00 UTC, which is 09:00 in Berlin in winter, so adding 24 hours lands at the same local
    // hour of the next day. The clock moves when a test moves it.
    Instant now = Instant(std::chrono::seconds(1'800'000'000));
    std::vector<std::shared_ptr<QPromise<void>>> rotations;
    std::vector<std::string> log;
    ManualTrigger* interval = new ManualTrigger;
    ManualTrigger* wake = new ManualTrigger;
    ManualTrigger* activation = new ManualTrigger;
    std::unique_ptr<RotationScheduler> scheduler;

    void SetUp() override {
        auto calendar = std::make_shared<const TimeZoneCalendar>("Europe/Berlin");
        scheduler = std::make_unique<RotationScheduler>(
            RotationScheduler::Dependencies{[this] { return schedule; }, [this] { return now; }, calendar,
                                            [this] {
                                                log.push_back("rotate");
                                                auto promise = std::make_shared<QPromise<void>>();
                                                promise->start();
                                                // Keeping the promise here holds the rotation open:
                                                // a QPromise destroyed unfinished would cancel its
                                                // future.
                                                rotations.push_back(promise);
                                                return promise->future();
                                            },
                                            [this] { log.push_back("prefetch"); }, interval, wake, activation});
    }

    // The rotation records its picture, then ends.
    void finishRotation(bool recorded = true) {
        // Recording comes before finish(), so whatever reacts to the end already sees a schedule
        // that is no longer due. With recorded false the schedule stays due.
        if (recorded && schedule) schedule = schedule->recordingChange("a", now);
        rotations.back()->finish();
        // Delivers what the finished future posted to the event loop; without it the scheduler
        // could still count the rotation as running.
        QCoreApplication::processEvents();
    }
};

TEST_F(Scheduler, ANeverChangedDailyScheduleRotatesOnceDespiteTriggersMeanwhile) {
    scheduler->start();
    EXPECT_EQ(rotations.size(), 1u);
    activation->fire();
    wake->fire();
    interval->fire();
    scheduler->checkIfDue();
    EXPECT_EQ(rotations.size(), 1u);
    finishRotation();
    activation->fire();
    EXPECT_EQ(rotations.size(), 1u);  // recorded: not due until the next rotation day
    now += 24h;
    interval->fire();
    EXPECT_EQ(rotations.size(), 2u);
}

TEST_F(Scheduler, AnUnrecordedRotationLetsTheNextCheckStartAnother) {
    scheduler->start();
    wake->fire();
    EXPECT_EQ(rotations.size(), 1u);
    finishRotation(false);
    wake->fire();
    EXPECT_EQ(rotations.size(), 2u);
}

TEST_F(Scheduler, OffOrNoScheduleNeverRotates) {
    for (auto value :
         {std::optional(WallpaperSchedule{RotationFrequency::off, {}, {}, {}}), std::optional<WallpaperSchedule>()}) {
        schedule = value;
        // Both values share one scheduler and one log, so the log is emptied, while rotations is
        // left to accumulate over both.
        log.clear();
        scheduler->start();
        interval->fire();
        wake->fire();
        activation->fire();
        scheduler->scheduleDidChange();
        EXPECT_TRUE(rotations.empty());
        // Off prefetches nothing; an absent schedule still prefetches.
        EXPECT_EQ(log, value ? std::vector<std::string>{} : std::vector<std::string>{"prefetch"});
    }
}

TEST_F(Scheduler, AScheduleChangePrefetchesBeforeItChecks) {
    schedule = WallpaperSchedule{RotationFrequency::off, {}, {}, {}};
    scheduler->start();
    schedule = WallpaperSchedule{RotationFrequency::daily, {}, {}, {}};
    scheduler->scheduleDidChange();
    // Starting with off logs nothing, so both entries come from scheduleDidChange().
    EXPECT_EQ(log, (std::vector<std::string>{"prefetch", "rotate"}));
}

TEST_F(Scheduler, StartingTwiceListensOnceAndCancelsTheRunningRotation) {
    scheduler->start();
    // Taken before the restart; it shares its state with the stored promise, so the cancellation
    // shows here.
    auto first = rotations.back()->future();
    scheduler->start();
    EXPECT_TRUE(first.isCanceled());
    EXPECT_EQ(rotations.size(), 2u);  // the restart checked again at once
    for (auto* trigger : {interval, wake, activation}) EXPECT_EQ(trigger->listeners, 1);
    EXPECT_TRUE(interval->active);
    // The cancelled rotation's end does not clear the new one.
    rotations.front()->finish();
    QCoreApplication::processEvents();
    EXPECT_TRUE(scheduler->isRotating());
    wake->fire();
    // The second rotation is still open, so the wake is ignored.
    EXPECT_EQ(rotations.size(), 2u);
}

TEST_F(Scheduler, TheDefaultIntervalIsFifteenMinutes) {
    IntervalTrigger trigger(RotationScheduler::checkIntervalMs);
    trigger.activate();
    EXPECT_TRUE(trigger.isRunning());
    // 15 × 60 × 1000 ms = 900'000.
    EXPECT_EQ(RotationScheduler::checkIntervalMs, 900'000);
    trigger.deactivate();
    EXPECT_FALSE(trigger.isRunning());
}

}  // namespace
}  // namespace ovra
