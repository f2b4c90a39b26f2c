#pragma once
// How a title is set off in running text: 《title》 in Japanese, italics in
// English.

#include <string>

#include "catalog/AppLanguage.hpp"

namespace ovra {

struct ArtworkTitleLabel {
    enum class Emphasis { plain, italic };

    std::string title;
    std::string opening;
    std::string closing;
    Emphasis emphasis = Emphasis::plain;

    static ArtworkTitleLabel resolved(std::string title, AppLanguage language) {
        if (language == AppLanguage::japanese) return {std::move(title), "《", "》", Emphasis::plain};
        return {std::move(title), "", "", Emphasis::italic};
    }

    // The label without styling.
    std::string text() const { return opening + title + closing; }

    bool operator==(const ArtworkTitleLabel&) const = default;
};

}  // namespace ovra
