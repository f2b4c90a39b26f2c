#include "gallery/model/GallerySuggestionsModel.hpp"
#include "localization/AppText.hpp"

namespace ovra {

bool GallerySuggestionsModel::hasText(const std::string& text) {
    return text.find_first_not_of(" \t") != std::string::npos;
}

bool GallerySuggestionsModel::showsSuggestions() const { return focused_ && !dismissed_ && hasText(text_); }

std::vector<std::string> GallerySuggestionsModel::ids() const {
    std::vector<std::string> out;
    out.reserve(suggestions_.size());
    for (const auto& s : suggestions_) out.push_back(s.id);
    return out;
}

const ArtworkSearchSuggestion* GallerySuggestionsModel::selectedSuggestion() const {
    if (!selection_.selectedID) return nullptr;
    for (const auto& s : suggestions_)
        if (s.id == *selection_.selectedID) return &s;
    return nullptr;
}

void GallerySuggestionsModel::setText(const std::string& text, std::vector<ArtworkSearchSuggestion> suggestions) {
    if (text != text_) dismissed_ = false;
    text_ = text;
    suggestions_ = std::move(suggestions);
    selection_ = selection_.reconciling(ids());
}

void GallerySuggestionsModel::setFocused(bool focused) { focused_ = focused; }

bool GallerySuggestionsModel::move(int offset) {
    if (!showsSuggestions() || suggestions_.empty()) return false;
    selection_ = selection_.moving(offset, ids());
    return true;
}

void GallerySuggestionsModel::hover(const std::string& id) { selection_ = selection_.selecting(id, ids()); }

GallerySuggestionsModel::EscapeEffect GallerySuggestionsModel::escape() {
    if (showsSuggestions()) {
        dismissed_ = true;
        return EscapeEffect::closeList;
    }
    focused_ = false;
    return EscapeEffect::dropFocus;
}

std::string GallerySuggestionsModel::subtitle(const ArtworkSearchSuggestion& suggestion, AppLanguage language) {
    const bool ja = language == AppLanguage::japanese;
    switch (suggestion.kind) {
    case ArtworkSearchSuggestion::Kind::title: {
        std::string kind = localized(AppText::suggestionTitle, ja);
        if (suggestion.relatedName && !suggestion.relatedName->empty()) kind += " \u00B7 " + *suggestion.relatedName;
        return kind;
    }
    case ArtworkSearchSuggestion::Kind::artist: return localized(AppText::facetArtist, ja);
    case ArtworkSearchSuggestion::Kind::museum: return localized(AppText::suggestionMuseum, ja);
    }
    return {};
}

}  // namespace ovra
