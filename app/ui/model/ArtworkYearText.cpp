#include "ui/model/ArtworkYearText.hpp"

#include <string_view>

#include "catalog/DisplayYearPhrase.hpp"
#include "localization/UiText.hpp"

namespace ovra {

std::string artworkYearText(const std::string& displayYear, AppLanguage language) {
    if (language != AppLanguage::japanese) return displayYear;
    if (auto phrase = DisplayYearPhrase::japanese(displayYear)) return *phrase;
    return bilingual(UiText::panelUnknownYear).japanese;
}

std::string unbrokenYearText(const std::string& yearText) {
    static constexpr std::string_view enDash = "\u2013";
    static constexpr std::string_view wordJoiner = "\u2060";
    static constexpr std::string_view noBreakSpace = "\u00A0";
    std::string out;
    out.reserve(yearText.size() + 8);
    for (std::size_t i = 0; i < yearText.size();) {
        const std::string_view rest = std::string_view(yearText).substr(i);
        if (rest.starts_with(enDash)) {
            out += wordJoiner;
            out += enDash;
            out += wordJoiner;
            i += enDash.size();
            continue;
        }
        // "c. " at the start or after a space or a dash.
        const bool wordStart = i == 0 || yearText[i - 1] == ' ' || out.ends_with(wordJoiner);
        if (wordStart && rest.starts_with("c. ")) {
            out += "c.";
            out += noBreakSpace;
            i += 3;
            continue;
        }
        out += yearText[i];
        ++i;
    }
    return out;
}

}  // namespace ovra
