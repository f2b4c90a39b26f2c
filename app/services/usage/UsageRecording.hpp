#pragma once
// Anonymous usage reporting as the application holds it.

#include <QFuture>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/Enum.hpp"

namespace ovra {

// The events the application records, sent by their text names.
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

struct UsageEvent {
    UsageEventName name;
    std::optional<std::string> detail;  // a short lower-case token
    bool operator==(const UsageEvent&) const = default;
};

class UsageRecording {
public:
    virtual ~UsageRecording() = default;
    // Returns at once; dropped while sharing is off.
    virtual void record(const UsageEvent& event) = 0;
    // Switching off empties the queue.
    virtual void setSharingEnabled(bool enabled) = 0;
    virtual QFuture<void> flush() = 0;
};

// Records nothing: the recorder of builds without a report endpoint.
class SilentUsageRecorder final : public UsageRecording {
public:
    void record(const UsageEvent&) override {}
    void setSharingEnabled(bool) override {}
    QFuture<void> flush() override;
};

}  // namespace ovra
