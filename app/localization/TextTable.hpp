#pragma once
// The one shape of every fixed text the application shows: a table per area
// (AppText, UiText, TimelineText, GraphText, ViewerText, ProgramText), each
// row an id of the area's enumeration and its text in both languages, in the
// order of the enumeration. The order is checked when the table compiles, so
// a lookup is an index. A text that two areas show lives in one table only
// (AppText holds the shared ones). Plain C++: models read the tables as well
// as widgets.
//
// To add a text: add the id to the area's enumeration, add its row at the
// same place in the area's table (the compiler refuses a row out of place),
// and read it with localized(id, language), or L10n(language).text(id) for a
// QString.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"

namespace ovra {

// A text in both languages, UTF-8.
struct Bilingual {
    const char* english;
    const char* japanese;

    constexpr const char* in(AppLanguage language) const {
        return language == AppLanguage::japanese ? japanese : english;
    }
    constexpr const char* in(bool isJapanese) const { return isJapanese ? japanese : english; }
};

template <class Id>
struct TextRow {
    Id id;
    Bilingual text;
};

// Whether the rows hold every id from the first to `last` once, in order.
template <class Id, std::size_t N>
constexpr bool textRowsInOrder(const std::array<TextRow<Id>, N>& rows, Id last) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].id) != i) return false;
    }
    return N == static_cast<std::size_t>(last) + 1;
}

// Every row of an area's table, in the order of its enumeration; each area
// defines its own.
template <class Id>
std::span<const TextRow<Id>> textRows();

template <class Id>
const Bilingual& bilingual(Id id) {
    return textRows<Id>()[static_cast<std::size_t>(id)].text;
}

// The text in the language, UTF-8.
template <class Id>
const char* localized(Id id, AppLanguage language) {
    return bilingual(id).in(language);
}
template <class Id>
const char* localized(Id id, bool isJapanese) {
    return bilingual(id).in(isJapanese);
}

// A row of search words: its English words, then its Japanese ones ("|"
// separates the words in the table).
std::vector<std::string> textKeywords(const Bilingual& row);
template <class Id>
std::vector<std::string> textKeywords(Id id) {
    return textKeywords(bilingual(id));
}

}  // namespace ovra
