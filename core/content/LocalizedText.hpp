#pragma once
// The bilingual text in which every curated record stores each of its texts.

#include <cstddef>
#include <functional>
#include <string>

#include "catalog/AppLanguage.hpp"

namespace ovra {

// One English and one Japanese string. Either may be empty; each content
// file's validator decides whether that is allowed.
struct LocalizedText {
    std::string en;
    std::string ja;

    // The string of `language`, with no fallback: an empty Japanese text
    // stays empty in Japanese.
    const std::string& resolved(AppLanguage language) const;

    friend bool operator==(const LocalizedText&, const LocalizedText&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::LocalizedText> {
    std::size_t operator()(const ovra::LocalizedText& text) const noexcept;
};
