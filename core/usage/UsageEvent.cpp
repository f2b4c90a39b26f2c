#include "usage/UsageEvent.hpp"

#include <algorithm>

namespace ovra {

bool UsageEventDetail::isValid(std::string_view text) {
    if (text.empty() || text.size() > maximumLength) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
}

std::optional<UsageEventDetail> UsageEventDetail::make(std::string_view text) {
    if (!isValid(text)) return std::nullopt;
    return UsageEventDetail(std::string(text));
}

std::string UsageContext::versionToken(std::optional<std::string_view> text) {
    if (!text || text->empty() || text->size() > maximumVersionLength) return std::string(unknownVersion);
    const std::string_view t = *text;
    const bool digitsAndDots =
        std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
    if (!digitsAndDots || t.front() == '.' || t.back() == '.' || t.find("..") != std::string_view::npos) {
        return std::string(unknownVersion);
    }
    return std::string(t);
}

std::string UsageContext::osVersionToken(std::int64_t major, std::int64_t minor) {
    return std::to_string(std::max<std::int64_t>(major, 0)) + "." + std::to_string(std::max<std::int64_t>(minor, 0));
}

UsageContext UsageContext::make(UsagePlatform platform, std::optional<std::string_view> appVersion,
                                UsageDistribution distribution, std::optional<std::string_view> osVersion,
                                AppLanguage language) {
    return UsageContext{platform, versionToken(appVersion), distribution, versionToken(osVersion), language};
}

}  // namespace ovra
