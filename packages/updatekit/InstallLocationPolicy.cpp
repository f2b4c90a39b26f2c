#include "updatekit/InstallLocationPolicy.hpp"

#include <filesystem>
#include <optional>

namespace ovra {

InstallLocationAssessment InstallLocationPolicy::assess(std::string_view bundlePath, bool volumeIsReadOnly) {
    std::string path = std::filesystem::path(bundlePath).lexically_normal().generic_string();
    if (path.size() > 1 && path.back() == '/') path.pop_back();

    InstallLocationAssessment assessment;
    if (!(path == "/Applications" || path.starts_with("/Applications/"))) {
        assessment.issues.insert(InstallLocationIssue::outsideApplications);
    }
    if (volumeIsReadOnly) assessment.issues.insert(InstallLocationIssue::readOnlyVolume);
    if (path.find("/AppTranslocation/") != std::string::npos) {
        assessment.issues.insert(InstallLocationIssue::appTranslocation);
    }
    return assessment;
}

std::optional<UpdateChannel> updateChannel(std::string_view text) {
    if (text == "beta") return UpdateChannel::beta;
    return std::nullopt;
}

std::set<UpdateChannel> UpdateChannelPolicy::allowedChannels(bool includesBeta) {
    if (includesBeta) return {UpdateChannel::beta};
    return {};
}

AppVersion AppVersion::from(const std::map<std::string, InfoValue>& infoDictionary) {
    auto text = [&](const char* key) -> std::string {
        const auto found = infoDictionary.find(key);
        if (found == infoDictionary.end()) return "—";
        if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
        return "—";
    };
    return AppVersion{text("CFBundleShortVersionString"), text("CFBundleVersion")};
}

std::map<std::string, InfoValue> AppVersion::buildInfoDictionary() {
    return {{"CFBundleShortVersionString", std::string(OVRA_APPLICATION_VERSION)},
            {"CFBundleVersion", std::string(OVRA_BUILD_NUMBER)}};
}

}  // namespace ovra
