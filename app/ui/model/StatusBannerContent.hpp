#pragma once
// What the status banner shows for the current error and confirmation.

#include <optional>
#include <string>

namespace ovra {

struct StatusBannerContent {
    enum class Kind { confirmation, error } kind = Kind::error;
    std::string message;
    std::string systemImage;

    bool operator==(const StatusBannerContent&) const = default;

    // A pending confirmation (when allowed) hides an error; nothing otherwise.
    static std::optional<StatusBannerContent> choose(bool showsConfirmation,
                                                     const std::optional<std::string>& confirmationMessage,
                                                     const std::optional<std::string>& lastErrorMessage);
};

constexpr int statusBannerLineLimit = 2;

}  // namespace ovra
