#include "settings/model/LaunchAtLoginSwitch.hpp"

namespace ovra {

void LaunchAtLoginSwitch::initialStateRead(bool enabled) {
    if (!userAdjusted_) launchAtLogin_ = enabled;
}

LaunchAtLoginRequest LaunchAtLoginSwitch::click(bool enabled) {
    launchAtLogin_ = enabled;
    error_.reset();
    userAdjusted_ = true;
    request_ = LaunchAtLoginRequest{request_ ? request_->id + 1 : 1, enabled};
    return *request_;
}

bool LaunchAtLoginSwitch::finish(const LaunchAtLoginRequest& run, bool enabled, std::optional<std::string> error) {
    if (request_ != run) return false;
    launchAtLogin_ = enabled;
    error_ = std::move(error);
    request_.reset();
    return true;
}

}  // namespace ovra
