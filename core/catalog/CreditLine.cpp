#include "catalog/CreditLine.hpp"

#include <array>
#include <utility>

namespace ovra {

std::optional<CreditLine> CreditLine::parse(std::string_view attribution) {
    static constexpr std::array<std::pair<std::string_view, Rights>, 2> statements{{
        {"Public domain", Rights::publicDomain},
        {"CC0", Rights::cc0},
    }};
    static constexpr std::string_view separator = ", ";
    static constexpr std::string_view commons = "via Wikimedia Commons";
    static constexpr std::string_view commonsSuffix = ", via Wikimedia Commons";

    for (const auto& [statement, rights] : statements) {
        std::string_view rest;
        if (attribution == statement) {
            rest = {};
        } else if (attribution.starts_with(statement) && attribution.substr(statement.size()).starts_with(separator)) {
            rest = attribution.substr(statement.size() + separator.size());
        } else {
            continue;
        }
        CreditLine line;
        line.rights = rights;
        if (rest == commons) {
            line.viaWikimediaCommons = true;
            rest = {};
        } else if (rest.ends_with(commonsSuffix)) {
            line.viaWikimediaCommons = true;
            rest.remove_suffix(commonsSuffix.size());
        }
        if (!rest.empty()) line.holder = std::string(rest);
        return line;
    }
    return std::nullopt;
}

std::string CreditLine::japanese(const std::function<std::string(const std::string&)>& holderName) const {
    std::string text = rights == Rights::publicDomain ? "パブリックドメイン" : "CC0";
    std::string parts;
    if (holder) parts = holderName(*holder);
    if (viaWikimediaCommons) parts += (holder ? "、" : "") + std::string("Wikimedia Commons提供");
    if (!holder && !viaWikimediaCommons) return text;
    return text + "（" + parts + "）";
}

}  // namespace ovra
