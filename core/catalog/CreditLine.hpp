#pragma once
// The two common shapes of an image credit ("Public domain, <holder>, via
// Wikimedia Commons" and its CC0 form), parsed so the line can be rebuilt in
// Japanese.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ovra {

struct CreditLine {
    enum class Rights { publicDomain, cc0 };

    Rights rights = Rights::publicDomain;
    std::optional<std::string> holder;
    bool viaWikimediaCommons = false;

    // Nothing when the text has neither recognised shape.
    static std::optional<CreditLine> parse(std::string_view attribution);

    // The Japanese credit, with each holder name passed through `holderName`.
    std::string japanese(const std::function<std::string(const std::string&)>& holderName) const;

    bool operator==(const CreditLine&) const = default;
};

}  // namespace ovra
