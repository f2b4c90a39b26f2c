#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/Json.hpp"
#include "usage/UsageQueue.hpp"
#include "usage/UsageReport.hpp"

using namespace ovra;

namespace {

UsageEvent event(UsageEventName name, const char* detail = nullptr) {
    return UsageEvent{name, detail ? UsageEventDetail::make(detail) : std::nullopt};
}

UsageEvent numbered(int n) { return event(UsageEventName::tabOpened, ("e" + std::to_string(n)).c_str()); }

std::vector<UsageEvent> numberedEvents(int from, int to) {
    std::vector<UsageEvent> out;
    for (int i = from; i < to; ++i) out.push_back(numbered(i));
    return out;
}

const UsageContext linuxContext =
    UsageContext::make(UsagePlatform::linux_, "0.1.0", UsageDistribution::direct, "6.1", AppLanguage::english);

}  // namespace

TEST(UsageEventDetail, AcceptsOnlyShortLowerCaseTokens) {
    const std::pair<std::string, bool> cases[] = {
        {"rotation", true},           {"Rotation", false}, {"rot ation", false},
        {"r\xC3\xB6tation", false},   {"", false},         {std::string(33, 'a'), false},
        {std::string(32, 'a'), true}, {"a_b-9", true},     {"a.b", false},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(UsageEventDetail::isValid(text), valid) << text;
        EXPECT_EQ(UsageEventDetail::make(text).has_value(), valid) << text;
    }
}

TEST(UsageContext, VersionTokens) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"1.4.2", "1.4.2"},
        {"14", "14"},
        {"1.4.2-beta", "unknown"},
        {"v1.4", "unknown"},
        {".5", "unknown"},
        {"5.", "unknown"},
        {"1..2", "unknown"},
        {"", "unknown"},
        {std::nullopt, "unknown"},
        {std::string(33, '1'), "unknown"},
        {std::string(32, '1'), std::string(32, '1')},
        {"\xEF\xBC\x91.\xEF\xBC\x92", "unknown"},
        {"2.0.1 (45)", "unknown"},
    };
    for (const auto& [text, token] : cases)
        EXPECT_EQ(UsageContext::versionToken(text), token) << text.value_or("<none>");
    EXPECT_EQ(UsageContext::osVersionToken(15, 0), "15.0");
    EXPECT_EQ(UsageContext::osVersionToken(-1, 0), "0.0");
    EXPECT_EQ(UsageContext::make(UsagePlatform::linux_, "2.0.1 (45)", UsageDistribution::direct, "2.0.1",
                                 AppLanguage::japanese)
                  .appVersion,
              "unknown");
    EXPECT_EQ(usageDistribution(AppDistribution::appStore), UsageDistribution::appStore);
}

TEST(UsageQueue, KeepsTheNewestTwoHundred) {
    UsageQueue queue;
    for (int i = 0; i < 250; ++i) queue = queue.enqueuing(numbered(i));
    ASSERT_EQ(queue.count(), 200u);
    EXPECT_EQ(queue.events().front(), numbered(50));
    EXPECT_EQ(queue.events().back(), numbered(249));

    const auto [batch, rest] = UsageQueue(numberedEvents(0, 10)).takingBatch(4);
    EXPECT_EQ(batch, numberedEvents(0, 4));
    EXPECT_EQ(rest.events(), numberedEvents(4, 10));
    EXPECT_TRUE(UsageQueue(numberedEvents(0, 3)).takingBatch(-1).first.empty());
    EXPECT_EQ(UsageQueue(numberedEvents(0, 3)).takingBatch(500).first.size(), 3u);

    // Restoring a batch over the bound drops the oldest of the batch.
    const UsageQueue full = UsageQueue(numberedEvents(100, 290)).restoring(numberedEvents(0, 50));
    ASSERT_EQ(full.count(), 200u);
    EXPECT_EQ(full.events().front(), numbered(40));
    EXPECT_EQ(full.events()[10], numbered(100));
}

TEST(UsageFlushPolicy, BacksOffUpToFifteenMinutes) {
    const UsageFlushPolicy policy = UsageFlushPolicy::standard();
    const std::pair<std::int64_t, double> delays[] = {
        {-3, 0},  {0, 0},   {1, 60},  {2, 120},  {3, 240},
        {4, 480}, {5, 900}, {6, 900}, {17, 900}, {std::numeric_limits<std::int64_t>::max(), 900},
    };
    for (const auto& [failures, delay] : delays) EXPECT_EQ(policy.retryDelay(failures), delay) << failures;
    EXPECT_FALSE(policy.shouldFlushImmediately(19));
    EXPECT_TRUE(policy.shouldFlushImmediately(20));
}

TEST(UsageReport, GoldenDocumentAndRoundTrip) {
    const UsageReport one = UsageReport::make(linuxContext, {event(UsageEventName::appLaunched)});
    EXPECT_EQ(one.encoded(),
              R"({"context":{"app_version":"0.1.0","distribution":"direct","language":"en","os_version":"6.1",)"
              R"("platform":"linux"},"events":[{"name":"app_launched"}],"schema_version":1})");
    const UsageReport two = UsageReport::make(
        linuxContext, {event(UsageEventName::wallpaperApplied, "rotation"), event(UsageEventName::artworkSaved)});
    EXPECT_NE(two.encoded().find(R"([{"detail":"rotation","name":"wallpaper_applied"},{"name":"artwork_saved"}])"),
              std::string::npos);
    EXPECT_EQ(UsageReport::decode(two.encoded()), two);

    EXPECT_EQ(UsageReport::make(linuxContext, numberedEvents(0, 60)).events, numberedEvents(0, 50));

    const std::string request = UsageReportRequest::make(*Url::parse("https://example.org/api/usage"), one).body;
    EXPECT_EQ(request, one.encoded());
}

TEST(UsageReport, DecodingRefusesUnknownWords) {
    const std::string valid = UsageReport::make(linuxContext, {event(UsageEventName::appLaunched, "x")}).encoded();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = valid;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        std::string json;
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {replaced("app_launched", "app_started"), "events[0].name", ""},
        {replaced("\"linux\"", "\"windows\""), "context.platform", ""},
        {replaced("\"direct\"", "\"store\""), "context.distribution", ""},
        {replaced("\"x\"", "\"Rotation\""), "events[0].detail", "Rotation is not a usage detail token"},
    };
    for (const Case& c : cases) {
        try {
            UsageReport::decode(c.json);
            ADD_FAILURE() << c.json;
        } catch (const json::JsonError& error) {
            EXPECT_EQ(error.path(), c.path);
            if (!c.reason.empty()) {
                EXPECT_EQ(error.reason(), c.reason);
            }
        }
    }
}

TEST(UsageReportEndpoint, ResolvesOnlyAbsoluteWebAddresses) {
    using Env = std::map<std::string, std::string>;
    const std::string production = "https://ovra.example/api/usage";
    EXPECT_EQ(UsageReportEndpoint::resolve({}, true, production), std::nullopt) << "debug builds need the variable";
    EXPECT_EQ(UsageReportEndpoint::resolve(Env{{"OVRA_USAGE_ENDPOINT", ""}}, true, production), std::nullopt);
    for (const char* bad : {"localhost:8080", "abc", "/api/usage", "ftp://h/api/usage", "http:///api/usage"}) {
        EXPECT_EQ(UsageReportEndpoint::resolve(Env{{"OVRA_USAGE_ENDPOINT", bad}}, true, production), std::nullopt)
            << bad;
    }
    EXPECT_EQ(
        UsageReportEndpoint::resolve(Env{{"OVRA_USAGE_ENDPOINT", "http://127.0.0.1:9/api/usage"}}, true, production)
            ->text(),
        "http://127.0.0.1:9/api/usage");
    EXPECT_EQ(
        UsageReportEndpoint::resolve(Env{{"OVRA_USAGE_ENDPOINT", "http://127.0.0.1:9/x"}}, false, production)->text(),
        production)
        << "other builds ignore the environment";
    EXPECT_EQ(UsageReportEndpoint::resolve({}, false, ""), std::nullopt);
    EXPECT_EQ(UsageReportEndpoint::resolve({}, false, "http://ovra.example/api/usage"), std::nullopt);
}
