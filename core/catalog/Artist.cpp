#include "catalog/Artist.hpp"

#include "support/Hasher.hpp"

namespace ovra {

std::optional<ClosedRange<std::int64_t>> Artist::lifespanYears() const {
    if (!birthDate || !deathDate || deathDate->year < birthDate->year) return std::nullopt;
    return ClosedRange<std::int64_t>{birthDate->year, deathDate->year};
}

std::string Artist::lifespan() const {
    if (birthDate && deathDate) {
        return std::to_string(birthDate->year) + " \u2013 " + std::to_string(deathDate->year);
    }
    if (birthDate) return "b. " + std::to_string(birthDate->year);
    if (deathDate) return "d. " + std::to_string(deathDate->year);
    return {};
}

}  // namespace ovra

std::size_t std::hash<ovra::Artist>::operator()(const ovra::Artist& a) const noexcept {
    return ovra::Hasher()
        .combine(a.id)
        .combine(a.name)
        .combine(a.wikidataID)
        .combine(a.nationality)
        .combine(a.birthDate)
        .combine(a.deathDate)
        .combine(a.bio)
        .combine(a.bioSourceURL)
        .value();
}
