#pragma once
// The launch-at-login checkbox of the general settings: what it shows, the
// change still to be carried out, and the last refusal. Each click makes a
// newer request; only the newest request's result is shown, and a state read
// at start never overrides a click.

#include <cstdint>
#include <optional>
#include <string>

namespace ovra {

struct LaunchAtLoginRequest {
    std::int64_t id = 0;
    bool isEnabled = false;
    bool operator==(const LaunchAtLoginRequest&) const = default;
};

class LaunchAtLoginSwitch {
public:
    bool launchAtLogin() const { return launchAtLogin_; }
    bool userAdjusted() const { return userAdjusted_; }
    const std::optional<LaunchAtLoginRequest>& request() const { return request_; }
    const std::optional<std::string>& error() const { return error_; }

    // The system's state, read when the pane was shown.
    void initialStateRead(bool enabled);
    // A click on the checkbox: shows `enabled` at once, clears the error and
    // returns the request to carry out.
    LaunchAtLoginRequest click(bool enabled);
    // The service's answer for `run`. Returns false (and changes nothing)
    // when a newer request replaced it.
    bool finish(const LaunchAtLoginRequest& run, bool enabled, std::optional<std::string> error);

private:
    bool launchAtLogin_ = false;
    bool userAdjusted_ = false;
    std::optional<LaunchAtLoginRequest> request_;
    std::optional<std::string> error_;
};

}  // namespace ovra
