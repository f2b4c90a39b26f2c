#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QNetworkInformation>

#include "FaultHttpServer.hpp"
#include "services/images/NetlinkNetworkPathSource.hpp"
#include "services/images/NetworkMonitor.hpp"

namespace ovra {
namespace {

class FakePathSource final : public NetworkPathSource {
public:
    bool available = true;
    bool reportsWhileStarting = false;
    int starts = 0;
    NetworkPath path;
    bool start() override {
        ++starts;
        if (available && reportsWhileStarting) emit changed();
        return available;
    }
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

void settleMonitor() { QCoreApplication::processEvents(); }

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
        settleMonitor();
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
    settleMonitor();
    EXPECT_EQ(first, 1);  // the update posted by start itself
    source->path = {false, false, false};
    source->emitChanges(3);  // reachability, portal and medium of one change
    settleMonitor();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(monitor.pathIsSatisfied(), false);

    monitor.stop();
    EXPECT_FALSE(monitor.pathIsSatisfied());
    source->path = {true, false, false};
    source->emitChanges(1);
    monitor.start([&] { ++second; });
    settleMonitor();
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
    settleMonitor();
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(monitor.allowsAggressivePrefetch());
}

TEST(NetworkMonitor, FallbackStartsOnlyWhenThePreferredSourceIsUnavailable) {
    for (const bool preferredAvailable : {true, false}) {
        SCOPED_TRACE(preferredAvailable ? "preferred available" : "preferred unavailable");
        auto preferred = std::make_unique<FakePathSource>();
        auto fallback = std::make_unique<FakePathSource>();
        FakePathSource* first = preferred.get();
        FakePathSource* second = fallback.get();
        first->available = preferredAvailable;
        first->path = {true, true, false};
        second->path = {true, false, false};
        second->reportsWhileStarting = true;
        FallbackNetworkPathSource source(std::move(preferred), std::move(fallback));
        int changes = 0;
        QObject::connect(&source, &NetworkPathSource::changed, [&] { ++changes; });
        EXPECT_FALSE(source.current().satisfied);
        ASSERT_TRUE(source.start());
        EXPECT_TRUE(source.start());  // started once
        EXPECT_EQ(first->starts, 1);
        EXPECT_EQ(second->starts, preferredAvailable ? 0 : 1);
        FakePathSource* active = preferredAvailable ? first : second;
        FakePathSource* idle = preferredAvailable ? second : first;
        EXPECT_EQ(source.current().constrained, active->path.constrained);
        EXPECT_EQ(changes, preferredAvailable ? 0 : 1);  // reported while starting
        active->emitChanges(2);
        idle->emitChanges(1);
        EXPECT_EQ(changes, preferredAvailable ? 2 : 3);
    }

    auto none = std::make_unique<FakePathSource>();
    none->available = false;
    auto alsoNone = std::make_unique<FakePathSource>();
    alsoNone->available = false;
    FallbackNetworkPathSource source(std::move(none), std::move(alsoNone));
    EXPECT_FALSE(source.start());
    EXPECT_FALSE(source.current().satisfied);
}

// This machine's view of its main routing table.
bool mainTableHasIPv4DefaultRoute() {
    QFile file(QStringLiteral("/proc/net/route"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.readLine();  // column names
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        // Destination and mask 0, flags with RTF_UP.
        if (fields.size() >= 8 && fields[1] == "00000000" && fields[7] == "00000000" &&
            (fields[3].toUInt(nullptr, 16) & 1))
            return true;
    }
    return false;
}

bool networkManagerOnSystemBus() {
    const QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.NetworkManager")).value();
}

TEST(NetlinkNetworkPathSource, KnowsTheDefaultRouteWhenStarted) {
    NetlinkNetworkPathSource source;
    EXPECT_FALSE(source.current().satisfied);
    int changes = 0;
    QObject::connect(&source, &NetworkPathSource::changed, [&] { ++changes; });
    ASSERT_TRUE(source.start());
    // Read before start() returns, without the event loop.
    const NetworkPath path = source.current();
    EXPECT_EQ(path.constrained, !path.satisfied);
    EXPECT_FALSE(path.expensive);
    EXPECT_EQ(changes, path.satisfied ? 1 : 0);
    if (mainTableHasIPv4DefaultRoute()) {
        EXPECT_TRUE(path.satisfied);
    }
    settleMonitor();
    EXPECT_EQ(source.current().satisfied, path.satisfied);
}

TEST(NetworkMonitor, LiveBackendReportsAPathWithoutAnyChange) {
    auto monitor = NetworkMonitor::makeDefault();
    int updates = 0;
    monitor->start([&] { ++updates; });
    EXPECT_TRUE(testsupport::FaultHttpServer::waitUntil([&] { return updates >= 1; }));
    EXPECT_TRUE(monitor->pathIsSatisfied().has_value());
    if (mainTableHasIPv4DefaultRoute()) {
        // The prefetch gate's path conditions hold from the first update.
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(monitor->pathIsSatisfied(), true);
        EXPECT_FALSE(monitor->isConstrained());
        EXPECT_FALSE(monitor->isExpensive());
    }
    if (!networkManagerOnSystemBus()) {
        // Without NetworkManager no network-information plugin is loaded.
        EXPECT_EQ(QNetworkInformation::instance(), nullptr);
        QFile maps(QStringLiteral("/proc/self/maps"));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        EXPECT_FALSE(maps.readAll().contains("/networkinformation/"));
    }
}

}  // namespace
}  // namespace ovra
