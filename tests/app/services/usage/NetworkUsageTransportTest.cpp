// The usage transport against a real server on 127.0.0.1.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include "FaultHttpServer.hpp"
#include "services/usage/UsageBuildSettings.hpp"
#include "services/usage/UsageReportTransport.hpp"
#include "services/usage/UsageReporter.hpp"
#include "services/preferences/PreferencesDatabase.hpp"
#include "services/preferences/PreferencesStore.hpp"

using namespace ovra;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;

namespace {

// Every field is fixed, so two calls encode to the same bytes. The body check below relies on
// this, as it compares what was sent with a newly built report.
UsageReport sampleReport() {
    return UsageReport::make(
        UsageContext::make(UsagePlatform::linux_, "0.1.0", UsageDistribution::direct, "6.1", AppLanguage::japanese),
        {UsageEvent{UsageEventName::wallpaperApplied, UsageEventDetail::make("manual")}});
}

// Sends one report and waits for the answer.
std::optional<bool> sendOnce(NetworkUsageTransport& transport, const FaultHttpServer& server,
                             const QString& path = QStringLiteral("/api/usage")) {
    // Three outcomes stay apart: true, false, and empty when no answer came. An empty answer
    // equals neither true nor false, so a transport that never calls back fails the test.
    std::optional<bool> answer;
    const Url endpoint = *Url::parse(server.url(path).toString().toStdString());
    // The callback writes to a local variable by reference, so this function has to wait for the
    // answer before it returns.
    transport.send(UsageReportRequest::make(endpoint, sampleReport()), [&](bool accepted) { answer = accepted; });
    FaultHttpServer::waitUntil([&] { return answer.has_value(); });
    return answer;
}

}  // namespace

TEST(NetworkUsageTransport, PostsTheReportWithPinnedHeadersAndNoCookies) {
    FaultHttpServer server;
    FaultResponse first = FaultResponse::withStatus(204);
    first.headers.push_back({"Set-Cookie", "session=abc; Path=/"});
    // Two answers for two sends: the first sets a cookie, and the second request is where that
    // cookie would come back. They also show that both 204 and 200 count as accepted.
    server.script("/api/usage", {first, FaultResponse::withStatus(200)});
    NetworkUsageTransport transport;

    EXPECT_EQ(sendOnce(transport, server), true);
    EXPECT_EQ(server.lastMethod("/api/usage"), "POST");
    EXPECT_EQ(server.lastBody("/api/usage"), QByteArray::fromStdString(sampleReport().encoded()));
    EXPECT_EQ(server.lastHeader("/api/usage", "content-type"), "application/json");
    EXPECT_TRUE(server.lastHeader("/api/usage", "authorization").isEmpty());

    EXPECT_EQ(sendOnce(transport, server), true);
    EXPECT_TRUE(server.lastHeader("/api/usage", "cookie").isEmpty()) << "a cookie set by the endpoint is not sent back";
}

TEST(NetworkUsageTransport, RedirectsErrorsAndTimeoutsAreFailures) {
    FaultHttpServer server;
    FaultResponse redirect = FaultResponse::withStatus(302);
    redirect.redirectTo = QStringLiteral("/elsewhere");
    server.script("/api/usage", {redirect});
    // The target would answer 200, so a transport that followed the redirect would report success.
    // The request count below confirms that it was never asked.
    server.script("/elsewhere", {FaultResponse::withStatus(200)});
    server.script("/error", {FaultResponse::withStatus(500)});
    FaultResponse stall = FaultResponse::withStatus(200);
    stall.stall = true;
    server.script("/stall", {stall});

    // One transport makes all three sends, so a failure must also leave it able to send the next
    // report.
    NetworkUsageTransport transport(nullptr, 300);
    EXPECT_EQ(sendOnce(transport, server), false) << "a redirected report is not accepted";
    EXPECT_EQ(server.requests("/elsewhere"), 0) << "the redirect is not followed";
    EXPECT_EQ(sendOnce(transport, server, "/error"), false);
    EXPECT_EQ(sendOnce(transport, server, "/stall"), false) << "a stalled endpoint times out";
}

TEST(UsageReporting, WithoutAnEndpointNothingConnects) {
    FaultHttpServer server;
    qputenv("OVRA_USAGE_ENDPOINT", "localhost:" + QByteArray::number(server.port()));
    QObject owner;
    QTemporaryDir folder;
    PreferencesStore preferences(std::make_shared<PreferencesDatabase>(folder.filePath("preferences.json")));
    auto recorder = UsageReporting::live(AppDistribution::direct, preferences, &owner);
    recorder->record(UsageEvent{UsageEventName::appLaunched, std::nullopt});
    // Must return even though nothing is sent, so the silent recorder has to hand back a future
    // that finishes.
    recorder->flush().waitForFinished();
    // Gives work queued on the event loop a chance to run, so a late connection would be counted
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_NE(dynamic_cast<SilentUsageRecorder*>(recorder.get()), nullptr);

    // Only a debug build reads the endpoint from the environment.
    if (!usage::isDebugBuild) {
        // The environment belongs to the whole process, so both ways out of the test remove the
        // variable before another test can see it.
        qunsetenv("OVRA_USAGE_ENDPOINT");
        return;
    }
    qputenv("OVRA_USAGE_ENDPOINT", server.url("/api/usage").toString().toUtf8());
    server.script("/api/usage", {FaultResponse::withStatus(204)});
    // The preferences file was never written, so sharing is at its default, which is on.
    auto live = UsageReporting::live(AppDistribution::direct, preferences, &owner);
    live->record(UsageEvent{UsageEventName::appLaunched, std::nullopt});
    live->flush();
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.requests("/api/usage") == 1; }));
    const UsageReport sent = UsageReport::decode(server.lastBody("/api/usage").toStdString());
    EXPECT_EQ(sent.context.platform, UsagePlatform::linux_);
    // Here the version comes from the running system, not from a fixed string, so its real kernel
    // release must parse.
    EXPECT_NE(sent.context.osVersion, "unknown");
    qunsetenv("OVRA_USAGE_ENDPOINT");
}
