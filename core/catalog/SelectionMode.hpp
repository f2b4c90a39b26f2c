#pragma once
// The pool a wallpaper rotation draws from.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"
#include "support/Enum.hpp"

namespace ovra {

class SelectionMode {
public:
    // The cases in their fixed order; the order is part of hashing and coding.
    enum class Kind { recommended, movement, theme, artist, likes, entireCatalog };

    // recommended
    SelectionMode() = default;

    static SelectionMode recommended() { return SelectionMode(Kind::recommended); }
    static SelectionMode forMovement(Movement movement);
    static SelectionMode forTheme(Theme theme);
    static SelectionMode forArtist(std::string artistId);
    static SelectionMode likes() { return SelectionMode(Kind::likes); }
    static SelectionMode entireCatalog() { return SelectionMode(Kind::entireCatalog); }

    Kind kind() const { return kind_; }
    // The payload of the movement, theme and artist cases; nothing otherwise.
    std::optional<Movement> movement() const;
    std::optional<Theme> theme() const;
    std::optional<std::string> artistId() const;

    // The preferences string: "recommended", "movement:<raw>", "theme:<raw>",
    // "artist:<id>", "likes" or "entireCatalog".
    std::string storedString() const;

    friend bool operator==(const SelectionMode& a, const SelectionMode& b);

private:
    explicit SelectionMode(Kind kind) : kind_(kind) {}

    Kind kind_ = Kind::recommended;
    Movement movement_ = Movement::renaissance;
    Theme theme_ = Theme::abstract;
    std::string artistId_;
};

template <>
struct EnumTraits<SelectionMode::Kind> {
    static constexpr std::array<std::pair<SelectionMode::Kind, std::string_view>, 6> cases{{
        {SelectionMode::Kind::recommended, "recommended"},
        {SelectionMode::Kind::movement, "movement"},
        {SelectionMode::Kind::theme, "theme"},
        {SelectionMode::Kind::artist, "artist"},
        {SelectionMode::Kind::likes, "likes"},
        {SelectionMode::Kind::entireCatalog, "entireCatalog"},
    }};
};

}  // namespace ovra

template <>
struct std::hash<ovra::SelectionMode> {
    std::size_t operator()(const ovra::SelectionMode& mode) const noexcept;
};
