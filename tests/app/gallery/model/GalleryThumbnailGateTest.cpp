// The thumbnail admission gate with a fake timer.
#include "gallery/model/GalleryThumbnailGate.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace ovra {
namespace {

struct FakeGateTimer final : GateTimer {
    struct Shared {
        int starts = 0;
        std::chrono::nanoseconds delay{0};
        std::function<void()> fire;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    void start(std::chrono::nanoseconds delay, std::function<void()> fire) override {
        ++shared->starts;
        shared->delay = delay;
        shared->fire = std::move(fire);
    }
};

struct GateFixture {
    std::shared_ptr<FakeGateTimer::Shared> timer;
    std::unique_ptr<GalleryThumbnailGate> gate;
    GateFixture() {
        auto fake = std::make_unique<FakeGateTimer>();
        timer = fake->shared;
        gate = std::make_unique<GalleryThumbnailGate>(std::move(fake));
    }
};

TEST(GalleryThumbnailGate, FifteenAdmissionsOpenAndResumeEveryWaiter) {
    GateFixture f;
    int resumed = 0;
    for (int i = 0; i < 3; ++i) EXPECT_NE(f.gate->awaitOpen([&] { ++resumed; }), 0u);
    for (int i = 0; i < 14; ++i) f.gate->noteForegroundAdmitted();
    EXPECT_FALSE(f.gate->isOpen());
    EXPECT_EQ(resumed, 0);
    f.gate->noteForegroundAdmitted();
    EXPECT_TRUE(f.gate->isOpen());
    EXPECT_EQ(resumed, 3);
    EXPECT_EQ(f.gate->waiterCount(), 0u);
    // Later callers pass at once; later admissions no longer count.
    EXPECT_EQ(f.gate->awaitOpen([&] { ++resumed; }), 0u);
    EXPECT_EQ(resumed, 4);
    f.gate->noteForegroundAdmitted();
    EXPECT_EQ(f.gate->reached(), 15);
    // The timeout firing afterwards changes nothing.
    f.timer->fire();
    EXPECT_EQ(resumed, 4);
}

TEST(GalleryThumbnailGate, TimeoutArmedOnceByTheFirstWaiterOpensTheGate) {
    GateFixture f;
    EXPECT_EQ(f.timer->starts, 0);  // admissions alone arm nothing
    f.gate->noteForegroundAdmitted();
    EXPECT_EQ(f.timer->starts, 0);
    int resumed = 0;
    f.gate->awaitOpen([&] { ++resumed; });
    f.gate->awaitOpen([&] { ++resumed; });
    f.gate->awaitOpen([&] { ++resumed; });
    EXPECT_EQ(f.timer->starts, 1);
    EXPECT_EQ(f.timer->delay, std::chrono::seconds(1));
    f.timer->fire();
    EXPECT_TRUE(f.gate->isOpen());
    EXPECT_EQ(resumed, 3);
}

TEST(GalleryThumbnailGate, CancelledWaiterIsNeverResumed) {
    GateFixture f;
    int kept = 0, cancelled = 0;
    const auto id = f.gate->awaitOpen([&] { ++cancelled; });
    f.gate->awaitOpen([&] { ++kept; });
    f.gate->cancel(id);
    f.gate->cancel(id);      // twice: harmless
    f.gate->cancel(999999);  // unknown: harmless
    EXPECT_EQ(f.gate->waiterCount(), 1u);
    f.timer->fire();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(GalleryThumbnailGate, OpenGateArmsNoTimeout) {
    GateFixture f;
    for (int i = 0; i < 15; ++i) f.gate->noteForegroundAdmitted();
    int resumed = 0;
    f.gate->awaitOpen([&] { ++resumed; });
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(f.timer->starts, 0);
}

TEST(GalleryThumbnailGate, AdmissionsPostedFromOtherThreadsArriveOnTheGatesThread) {
    GateFixture f;
    for (int i = 0; i < 15; ++i) f.gate->postForegroundAdmitted();
    EXPECT_FALSE(f.gate->isOpen());  // nothing counted before the event loop runs
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.gate->isOpen());
}

TEST(GalleryThumbnailGate, TimeoutAfterTheGateIsGoneDoesNothing) {
    // The same timeout on a live gate resumes its waiter once; on a gate that
    // is gone it must not touch the gate, so nothing is resumed.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gate gone" : "gate alive");
        GateFixture f;
        int resumed = 0;
        f.gate->awaitOpen([&] { ++resumed; });
        auto fire = f.timer->fire;
        if (gone) f.gate.reset();
        fire();
        EXPECT_EQ(resumed, gone ? 0 : 1);
    }
}

}  // namespace
}  // namespace ovra
