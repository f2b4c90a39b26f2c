#pragma once
// Whether the application sits where it could replace itself, which update
// channels it may be offered, and which version runs.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace ovra {

enum class InstallLocationIssue { outsideApplications, readOnlyVolume, appTranslocation };

struct InstallLocationAssessment {
    std::set<InstallLocationIssue> issues;

    bool canEnableAutomaticUpdates() const { return issues.empty(); }
    friend bool operator==(const InstallLocationAssessment&, const InstallLocationAssessment&) = default;
};

namespace InstallLocationPolicy {
// The path is standardised ("." and ".." removed) before it is judged: inside
// "/Applications" or not, on a read-only volume or not, translocated (a
// "/AppTranslocation/" component) or not.
InstallLocationAssessment assess(std::string_view bundlePath, bool volumeIsReadOnly);
}  // namespace InstallLocationPolicy

enum class UpdateChannel { beta };

constexpr std::string_view channelText(UpdateChannel) { return "beta"; }
std::optional<UpdateChannel> updateChannel(std::string_view text);

namespace UpdateChannelPolicy {
std::set<UpdateChannel> allowedChannels(bool includesBeta);
}  // namespace UpdateChannelPolicy

// A value of the application's information map.
using InfoValue = std::variant<bool, std::int64_t, double, std::string>;

struct AppVersion {
    std::string shortVersion;
    std::string build;

    // "CFBundleShortVersionString" and "CFBundleVersion" when they hold text;
    // "—" for a missing or non-text value.
    static AppVersion from(const std::map<std::string, InfoValue>& infoDictionary);
    // The information map of this build (project version, build number).
    static std::map<std::string, InfoValue> buildInfoDictionary();

    friend bool operator==(const AppVersion&, const AppVersion&) = default;
};

}  // namespace ovra
