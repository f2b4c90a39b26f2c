#pragma once
// The suggestion list under the gallery search field: which suggestions
// show for the text, which one the keyboard or pointer highlights, and what
// Return, Escape and the arrow keys do.

#include <optional>
#include <string>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkSearchSuggestion.hpp"
#include "catalog/ArtworkSearchSuggestionSelection.hpp"

namespace ovra {

class GallerySuggestionsModel {
public:
    const std::vector<ArtworkSearchSuggestion>& suggestions() const { return suggestions_; }
    const ArtworkSearchSuggestionSelection& selection() const { return selection_; }
    const ArtworkSearchSuggestion* selectedSuggestion() const;
    bool isDismissed() const { return dismissed_; }
    bool isFocused() const { return focused_; }
    // Focused, not dismissed, and text that is not blank.
    bool showsSuggestions() const;

    // The text changed: the list opens again with these suggestions and the
    // highlight stays only while its suggestion is still listed.
    void setText(const std::string& text, std::vector<ArtworkSearchSuggestion> suggestions);
    void setFocused(bool focused);
    // Up (−1) or down (+1): false when the key is left to the text input.
    bool move(int offset);
    void hover(const std::string& id);
    // The list closes until the text changes (Return, a pick).
    void dismiss() { dismissed_ = true; }
    void undismiss() { dismissed_ = false; }

    enum class EscapeEffect { closeList, dropFocus };
    EscapeEffect escape();

    // "Title · <artist>", "Artist", "Museum" and their Japanese forms.
    static std::string subtitle(const ArtworkSearchSuggestion& suggestion, AppLanguage language);
    // Blanks here are spaces and tabs.
    static bool hasText(const std::string& text);

private:
    std::vector<std::string> ids() const;

    std::string text_;
    std::vector<ArtworkSearchSuggestion> suggestions_;
    ArtworkSearchSuggestionSelection selection_;
    bool dismissed_ = false;
    bool focused_ = false;
};

}  // namespace ovra
