#include "ui/model/HexColor.hpp"

namespace ovra {

std::optional<HexColor> parseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    unsigned n = 0;
    for (char ch : text) {
        unsigned digit;
        if (ch >= '0' && ch <= '9')
            digit = unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
            digit = unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
            digit = unsigned(ch - 'A' + 10);
        else
            return std::nullopt;
        n = n * 16 + digit;
    }
    return HexColor{((n >> 16) & 0xFF) / 255.0, ((n >> 8) & 0xFF) / 255.0, (n & 0xFF) / 255.0};
}

}  // namespace ovra
