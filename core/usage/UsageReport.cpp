#include "usage/UsageReport.hpp"

#include <nlohmann/json.hpp>

#include "support/Json.hpp"

namespace ovra {

namespace {

// A std::map-backed document: keys come out in byte order at every level.
using SortedJson = nlohmann::json;

SortedJson eventJson(const UsageEvent& event) {
    SortedJson out = SortedJson::object();
    if (event.detail) out["detail"] = event.detail->value();
    out["name"] = std::string(rawValue(event.name));
    return out;
}

UsageEvent decodeEvent(const json::Value& value) {
    const json::Object object = value.object();
    UsageEvent event{object.enumeration<UsageEventName>("name"), std::nullopt};
    event.detail = object.optDecode("detail", [](const json::Value& v) {
        const std::string text = v.string();
        auto detail = UsageEventDetail::make(text);
        if (!detail) throw json::JsonError({}, text + " is not a usage detail token");
        return *detail;
    });
    return event;
}

UsageContext decodeContext(const json::Value& value) {
    const json::Object object = value.object();
    return UsageContext{object.enumeration<UsagePlatform>("platform"), object.string("app_version"),
                        object.enumeration<UsageDistribution>("distribution"), object.string("os_version"),
                        object.enumeration<AppLanguage>("language")};
}

bool isWebAddress(const Url& url, bool allowPlainHttp) {
    const std::string scheme = url.lowercasedScheme();
    return url.hasHost() && (scheme == "https" || (allowPlainHttp && scheme == "http"));
}

}  // namespace

UsageReport UsageReport::make(UsageContext context, const std::vector<UsageEvent>& events) {
    UsageReport report{currentSchemaVersion, std::move(context), events};
    if (report.events.size() > maximumEvents) report.events.resize(maximumEvents);
    return report;
}

std::string UsageReport::encoded() const {
    SortedJson contextJson = SortedJson::object();
    contextJson["app_version"] = context.appVersion;
    contextJson["distribution"] = std::string(rawValue(context.distribution));
    contextJson["language"] = std::string(rawValue(context.language));
    contextJson["os_version"] = context.osVersion;
    contextJson["platform"] = std::string(rawValue(context.platform));
    SortedJson eventsJson = SortedJson::array();
    for (const UsageEvent& event : events) eventsJson.push_back(eventJson(event));
    SortedJson out = SortedJson::object();
    out["context"] = std::move(contextJson);
    out["events"] = std::move(eventsJson);
    out["schema_version"] = schemaVersion;
    return out.dump();
}

UsageReport UsageReport::decode(std::string_view bytes) {
    return json::decode(bytes, [](const json::Value& root) {
        const json::Object object = root.object();
        return UsageReport{object.int64("schema_version"), object.decode("context", decodeContext),
                           object.list("events", decodeEvent)};
    });
}

std::optional<Url> UsageReportEndpoint::resolve(const std::map<std::string, std::string>& environment,
                                                bool isDebugBuild, std::string_view production) {
    if (isDebugBuild) {
        const auto found = environment.find("OVRA_USAGE_ENDPOINT");
        if (found == environment.end() || found->second.empty()) return std::nullopt;
        auto url = Url::parse(found->second);
        if (!url || !isWebAddress(*url, true)) return std::nullopt;
        return url;
    }
    if (production.empty()) return std::nullopt;
    auto url = Url::parse(production);
    if (!url || !isWebAddress(*url, false)) return std::nullopt;
    return url;
}

}  // namespace ovra
