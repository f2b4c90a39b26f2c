#include "catalog/AppLanguage.hpp"

#include "support/Text.hpp"

namespace ovra {

std::string_view localeIdentifier(AppLanguage language) {
    return language == AppLanguage::japanese ? "ja_JP" : "en_US";
}

std::string_view listSeparator(AppLanguage language) { return language == AppLanguage::japanese ? "、" : ", "; }

std::optional<std::string> joiningList(AppLanguage language, const std::vector<std::optional<std::string>>& parts) {
    std::string joined;
    bool first = true;
    for (const auto& part : parts) {
        if (!part) continue;
        std::string trimmed = text::trimWhitespace(*part);
        if (trimmed.empty()) continue;
        if (!first) joined += listSeparator(language);
        joined += trimmed;
        first = false;
    }
    if (joined.empty()) return std::nullopt;
    return joined;
}

}  // namespace ovra
