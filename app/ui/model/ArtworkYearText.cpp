#include "ui/model/ArtworkYearText.hpp"

#include "catalog/DisplayYearPhrase.hpp"
#include "localization/UiText.hpp"

namespace ovra {

std::string artworkYearText(const std::string& displayYear, AppLanguage language) {
    if (language != AppLanguage::japanese) return displayYear;
    if (auto phrase = DisplayYearPhrase::japanese(displayYear)) return *phrase;
    return uiTextEntry(UiText::panelUnknownYear).japanese;
}

}  // namespace ovra
