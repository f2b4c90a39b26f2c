#pragma once
// One usage report document and where reports go.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/Url.hpp"
#include "usage/UsageEvent.hpp"

namespace ovra {

struct UsageReport {
    static constexpr std::int64_t currentSchemaVersion = 1;
    static constexpr std::size_t maximumEvents = 50;

    std::int64_t schemaVersion = currentSchemaVersion;
    UsageContext context;
    std::vector<UsageEvent> events;

    // Keeps the first 50 events.
    static UsageReport make(UsageContext context, const std::vector<UsageEvent>& events);

    // Compact UTF-8 with keys sorted at every level and "/" unescaped.
    std::string encoded() const;
    // Keeps the schema version and the events as they come.
    static UsageReport decode(std::string_view bytes);

    friend bool operator==(const UsageReport&, const UsageReport&) = default;
};

namespace UsageReportEndpoint {
// The endpoint for this run, or none. A debug build reads OVRA_USAGE_ENDPOINT
// from `environment` (an absolute http or https address with a host, nothing
// else) and reports nothing without it; every other build uses `production`
// when it is an absolute https address with a host, and nothing otherwise.
std::optional<Url> resolve(const std::map<std::string, std::string>& environment, bool isDebugBuild,
                           std::string_view production);
}  // namespace UsageReportEndpoint

}  // namespace ovra

namespace ovra {

// The POST that carries one report.
struct UsageReportRequest {
    static constexpr double timeoutSeconds = 15;

    Url endpoint;
    std::string body;  // the encoded report
    std::string contentType = "application/json";

    static UsageReportRequest make(const Url& endpoint, const UsageReport& report) {
        return UsageReportRequest{endpoint, report.encoded()};
    }
};

}  // namespace ovra
