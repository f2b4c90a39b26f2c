#pragma once
// Six-digit hexadecimal colour text ("#1E7B34" or "1e7b34") to sRGB.

#include <optional>
#include <string_view>

namespace ovra {

struct HexColor {
    double red = 0, green = 0, blue = 0;  // 0…1, opacity 1
    bool operator==(const HexColor&) const = default;
};

// Nothing unless, after one optional leading "#", exactly six ASCII hex
// digits remain.
std::optional<HexColor> parseHexColor(std::string_view text);

}  // namespace ovra
