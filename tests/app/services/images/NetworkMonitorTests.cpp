#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QNetworkInformation>

#include "FaultHttpServer.hpp"
#include "services/images/NetworkMonitor.hpp"

namespace ovra {
namespace {

class FakePathSource final : public NetworkPathSource {
public:
    bool available = true;
    NetworkPath path;
    bool start() override { return available; }
    NetworkPath current() const override { return path; }
    void emitChanges(int count) {
        for (int i = 0; i < count; ++i) emit changed();
    }
};

class FakePowerSaver final : public PowerSaverSource {
public:
    bool enabled = false;
    bool isEnabled() const override { return enabled; }
};

void settle() { QCoreApplication::processEvents(); }

TEST(NetworkMonitor, GateTruthTable) {
    const struct {
        const char* name;
        NetworkPath path;
        bool powerSaver;
        bool open;
    } cases[] = {
        {"usable", {true, false, false}, false, true},
        {"unsatisfied", {false, false, false}, false, false},
        {"constrained (captive portal)", {true, true, false}, false, false},
        {"expensive (metered)", {true, false, true}, false, false},
        {"saving power", {true, false, false}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_unique<FakePathSource>();
        source->path = c.path;
        auto power = std::make_shared<FakePowerSaver>();
        power->enabled = c.powerSaver;
        NetworkMonitor monitor(std::move(source), power);
        EXPECT_FALSE(monitor.allowsAggressivePrefetch());  // idle
        monitor.start({});
        EXPECT_FALSE(monitor.allowsAggressivePrefetch());  // no path yet
        settle();
        EXPECT_EQ(monitor.allowsAggressivePrefetch(), c.open);
        if (!c.path.satisfied) {
            EXPECT_TRUE(monitor.isConstrained());
        }
    }
}

TEST(NetworkMonitor, OneUpdatePerChangeStartOnceStopForGood) {
    auto owned = std::make_unique<FakePathSource>();
    FakePathSource* source = owned.get();
    source->path = {true, false, false};
    NetworkMonitor monitor(std::move(owned), std::make_shared<FakePowerSaver>());
    int first = 0;
    int second = 0;
    monitor.start([&] { ++first; });
    monitor.start([&] { ++second; });
    settle();
    EXPECT_EQ(first, 1);  // the update posted by start itself
    source->path = {false, false, false};
    source->emitChanges(3);  // reachability, portal and medium of one change
    settle();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(monitor.pathIsSatisfied(), false);

    monitor.stop();
    EXPECT_FALSE(monitor.pathIsSatisfied());
    source->path = {true, false, false};
    source->emitChanges(1);
    monitor.start([&] { ++second; });
    settle();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(monitor.allowsAggressivePrefetch());
}

TEST(NetworkMonitor, WithoutABackendTheGateStaysClosed) {
    auto source = std::make_unique<FakePathSource>();
    source->available = false;
    source->path = {true, false, false};
    NetworkMonitor monitor(std::move(source), std::make_shared<FakePowerSaver>());
    int updates = 0;
    monitor.start([&] { ++updates; });
    settle();
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(monitor.allowsAggressivePrefetch());
}

TEST(NetworkMonitor, LiveBackendReportsAPathWithoutAnyChange) {
    auto monitor = NetworkMonitor::makeDefault();
    int updates = 0;
    monitor->start([&] { ++updates; });
    if (!QNetworkInformation::instance()) GTEST_SKIP() << "no network information backend";
    EXPECT_TRUE(testsupport::FaultHttpServer::waitUntil([&] { return updates >= 1; }));
    EXPECT_TRUE(monitor->pathIsSatisfied().has_value());
}

}  // namespace
}  // namespace ovra
