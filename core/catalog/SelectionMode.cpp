#include "catalog/SelectionMode.hpp"

#include "support/Hasher.hpp"

namespace ovra {

SelectionMode SelectionMode::forMovement(Movement movement) {
    SelectionMode mode(Kind::movement);
    mode.movement_ = movement;
    return mode;
}

SelectionMode SelectionMode::forTheme(Theme theme) {
    SelectionMode mode(Kind::theme);
    mode.theme_ = theme;
    return mode;
}

SelectionMode SelectionMode::forArtist(std::string artistId) {
    SelectionMode mode(Kind::artist);
    mode.artistId_ = std::move(artistId);
    return mode;
}

std::optional<Movement> SelectionMode::movement() const {
    if (kind_ != Kind::movement) return std::nullopt;
    return movement_;
}

std::optional<Theme> SelectionMode::theme() const {
    if (kind_ != Kind::theme) return std::nullopt;
    return theme_;
}

std::optional<std::string> SelectionMode::artistId() const {
    if (kind_ != Kind::artist) return std::nullopt;
    return artistId_;
}

std::string SelectionMode::storedString() const {
    std::string out(rawValue(kind_));
    switch (kind_) {
    case Kind::movement: return out + ":" + std::string(rawValue(movement_));
    case Kind::theme: return out + ":" + std::string(rawValue(theme_));
    case Kind::artist: return out + ":" + artistId_;
    default: return out;
    }
}

bool operator==(const SelectionMode& a, const SelectionMode& b) {
    if (a.kind_ != b.kind_) return false;
    switch (a.kind_) {
    case SelectionMode::Kind::movement: return a.movement_ == b.movement_;
    case SelectionMode::Kind::theme: return a.theme_ == b.theme_;
    case SelectionMode::Kind::artist: return a.artistId_ == b.artistId_;
    default: return true;
    }
}

}  // namespace ovra

std::size_t std::hash<ovra::SelectionMode>::operator()(const ovra::SelectionMode& mode) const noexcept {
    ovra::Hasher hasher;
    hasher.combine(static_cast<int>(mode.kind()));
    if (auto m = mode.movement()) hasher.combine(*m);
    if (auto t = mode.theme()) hasher.combine(*t);
    if (auto a = mode.artistId()) hasher.combine(*a);
    return hasher.value();
}
