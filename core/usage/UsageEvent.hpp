#pragma once
// The anonymous usage vocabulary: event names, the short detail token, and
// the context of the installation that sends a report. Nothing here can carry
// free text: details and versions are short tokens of a fixed alphabet.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/AppLanguage.hpp"
#include "support/Enum.hpp"

namespace ovra {

enum class UsageEventName {
    appLaunched,
    wallpaperApplied,
    artworkSaved,
    artworkUnsaved,
    tabOpened,
    guidedLookCompleted,
    seeingPathSessionCompleted,
};

template <>
struct EnumTraits<UsageEventName> {
    using N = UsageEventName;
    static constexpr std::array<std::pair<N, std::string_view>, 7> cases{{
        {N::appLaunched, "app_launched"},
        {N::wallpaperApplied, "wallpaper_applied"},
        {N::artworkSaved, "artwork_saved"},
        {N::artworkUnsaved, "artwork_unsaved"},
        {N::tabOpened, "tab_opened"},
        {N::guidedLookCompleted, "guided_look_completed"},
        {N::seeingPathSessionCompleted, "seeing_path_session_completed"},
    }};
};

// 1 to 32 characters from a-z, 0-9, "_" and "-".
class UsageEventDetail {
public:
    static constexpr std::size_t maximumLength = 32;

    // Nothing is trimmed, lower-cased or shortened: an invalid text gives none.
    static std::optional<UsageEventDetail> make(std::string_view text);
    static bool isValid(std::string_view text);

    const std::string& value() const { return value_; }

    friend bool operator==(const UsageEventDetail&, const UsageEventDetail&) = default;

private:
    explicit UsageEventDetail(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

struct UsageEvent {
    UsageEventName name;
    std::optional<UsageEventDetail> detail;

    friend bool operator==(const UsageEvent&, const UsageEvent&) = default;
};

// "linux" is the value of this build; the others belong to the shared
// vocabulary of the report endpoint.
// `linux_` because a compiler in GNU mode defines `linux` as a macro.
enum class UsagePlatform { mac, ios, ipados, linux_ };

template <>
struct EnumTraits<UsagePlatform> {
    using P = UsagePlatform;
    static constexpr std::array<std::pair<P, std::string_view>, 4> cases{{
        {P::mac, "mac"},
        {P::ios, "ios"},
        {P::ipados, "ipados"},
        {P::linux_, "linux"},
    }};
};

// How the application itself was distributed.
enum class AppDistribution { direct, appStore };

enum class UsageDistribution { direct, appStore, testFlight, development };

template <>
struct EnumTraits<UsageDistribution> {
    using D = UsageDistribution;
    static constexpr std::array<std::pair<D, std::string_view>, 4> cases{{
        {D::direct, "direct"},
        {D::appStore, "app_store"},
        {D::testFlight, "test_flight"},
        {D::development, "development"},
    }};
};

constexpr UsageDistribution usageDistribution(AppDistribution distribution) {
    return distribution == AppDistribution::appStore ? UsageDistribution::appStore : UsageDistribution::direct;
}

struct UsageContext {
    static constexpr std::string_view unknownVersion = "unknown";
    static constexpr std::size_t maximumVersionLength = 32;

    UsagePlatform platform;
    std::string appVersion;
    UsageDistribution distribution;
    std::string osVersion;
    AppLanguage language;

    // Stores both versions through versionToken.
    static UsageContext make(UsagePlatform platform, std::optional<std::string_view> appVersion,
                             UsageDistribution distribution, std::optional<std::string_view> osVersion,
                             AppLanguage language);

    // The text when it is 1 to 32 characters of digits and dots, neither
    // starting nor ending with a dot and without "..", else "unknown".
    static std::string versionToken(std::optional<std::string_view> text);
    // "major.minor", each below 0 taken as 0.
    static std::string osVersionToken(std::int64_t major, std::int64_t minor);

    friend bool operator==(const UsageContext&, const UsageContext&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::UsageEventDetail> {
    std::size_t operator()(const ovra::UsageEventDetail& detail) const noexcept {
        return std::hash<std::string>{}(detail.value());
    }
};
