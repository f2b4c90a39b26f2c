#include "catalog/LanguagePreference.hpp"

namespace ovra {

AppLanguage resolved(LanguagePreference preference, const std::vector<std::string>& preferredLanguages) {
    switch (preference) {
    case LanguagePreference::english: return AppLanguage::english;
    case LanguagePreference::japanese: return AppLanguage::japanese;
    case LanguagePreference::system: break;
    }
    if (!preferredLanguages.empty() && preferredLanguages.front().starts_with("ja")) return AppLanguage::japanese;
    return AppLanguage::english;
}

std::string_view displayName(LanguagePreference preference, AppLanguage language) {
    switch (preference) {
    case LanguagePreference::system: return language == AppLanguage::japanese ? "システムに合わせる" : "Match System";
    case LanguagePreference::english: return "English";
    case LanguagePreference::japanese: return "日本語";
    }
    return {};
}

}  // namespace ovra
