#pragma once
// How the looking experiences compare identifiers: as canonically equivalent
// text, case-sensitive, without trimming. Stored identifiers are NFC (every
// decoded string is), so a lookup normalises its argument and compares bytes.

#include <string>
#include <string_view>

#include "support/Text.hpp"

namespace ovra::looking {

inline std::string canonicalIdentifier(std::string_view identifier) {
    for (const char c : identifier) {
        if (static_cast<unsigned char>(c) >= 0x80) return text::nfc(identifier);
    }
    return std::string(identifier);
}

}  // namespace ovra::looking
