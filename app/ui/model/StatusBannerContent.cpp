#include "ui/model/StatusBannerContent.hpp"

namespace ovra {

std::optional<StatusBannerContent> StatusBannerContent::choose(bool showsConfirmation,
                                                               const std::optional<std::string>& confirmation,
                                                               const std::optional<std::string>& error) {
    if (showsConfirmation && confirmation)
        return StatusBannerContent{Kind::confirmation, *confirmation, "checkmark.circle.fill"};
    if (error) return StatusBannerContent{Kind::error, *error, "exclamationmark.triangle.fill"};
    return std::nullopt;
}

}  // namespace ovra
